#pragma once
// Every text the system shows, as the user reads it: the messages of its
// errors, the status texts and boxes of a run, the folder view's messages.
// Fixed texts are named constants; texts with parts are functions taking
// those parts. Callers and tests refer to these names, never to a copy.
#include <cstdint>
#include <string>

namespace quendrix::texte {

// ---------------------------------------------------------------- file system
// The system's error table for the codes a file operation reports.
inline constexpr const char* kDateiNichtGefunden = "Datei nicht gefunden";
inline constexpr const char* kUngueltigerDateiname = "Ungültiger Dateiname";
inline constexpr const char* kZuVieleDateien = "Zu viele geöffnete Dateien";
inline constexpr const char* kZugriffVerweigert = "Dateizugriff verweigert";
inline std::string EAFehler(int code) { return "E/A-Fehler " + std::to_string(code); }

inline constexpr const char* kSchreibfehler = "Stream-Schreibfehler";
inline constexpr const char* kLesefehler = "Stream-Lesefehler";
inline constexpr const char* kSpeichermangel = "Zu wenig Arbeitsspeicher";
inline constexpr const char* kStreamSpeichermangel =
    "Expandieren des Speicher-Stream wegen Speichermangel nicht möglich";
inline constexpr const char* kUnbekannterFehler = "Unbekannter Fehler";

// grund: the system's description of the reason.
inline std::string KannNichtErstellen(const std::string& pfad, const std::string& grund) {
    return "Datei \"" + pfad + "\" kann nicht erstellt werden. " + grund;
}
inline std::string KannNichtOeffnen(const std::string& pfad, const std::string& grund) {
    return "Datei " + pfad + " kann nicht geöffnet werden. " + grund;
}
inline std::string KannNichtKopieren(const std::string& quelle, const std::string& ziel, const std::string& grund) {
    return "Datei \"" + quelle + "\" kann nicht nach \"" + ziel + "\" kopiert werden. " + grund;
}

// ---------------------------------------------------------------- codec
inline std::string JpegFehler(int code) { return "JPEG-Fehler #" + std::to_string(code); }

// ---------------------------------------------------------------- run
inline constexpr const char* kZielUnterordner = "Komprimiert";
inline constexpr const char* kAusgabePraefix = "klein_";
inline constexpr const char* kFertig = "Fertig!";
inline constexpr const char* kAbbruch = "ABBRUCH!";
inline constexpr const char* kKomprimiert = "Die Dateien wurden komprimiert.";
inline constexpr const char* kOrdnerProblem =
    "Es gab ein Problem beim Erstellen des Ordners für die neuen Bilddateien!";

// "Bin am Arbeiten! (k/n)"
inline std::string Arbeitet(int64_t k, int32_t n) {
    return "Bin am Arbeiten! (" + std::to_string(k) + "/" + std::to_string(n) + ")";
}
// The clean-up question after a stop.
inline std::string LoeschFrage(const std::string& zielOrdner) {
    return "Soll das Verzeichnis " + zielOrdner + " samt Dateien gelöscht werden?";
}
inline std::string UngueltigeZielgroesse(int32_t kB) {
    return "Die Zielgröße von " + std::to_string(kB) + " kB ist ungültig. Bitte mindestens 1 kB eingeben!";
}
inline std::string UngueltigePixelgroesse(int32_t pixel) {
    return "Die Pixelgröße von " + std::to_string(pixel) + " ist ungültig. Bitte mindestens 1 Pixel eingeben!";
}

// ---------------------------------------------------------------- JPG count
inline constexpr const char* kAnzahlAnfang = "Anzahl der JPG-Dateien:";
inline std::string JpgAnzahl(int32_t anzahl) { return "Anzahl der JPG-Dateien = " + std::to_string(anzahl); }

// ---------------------------------------------------------------- folder view
inline std::string UmbenennenFehlgeschlagen(const std::string& neu) {
    return "Umbenennen nach " + neu + " ist fehlgeschlagen";
}
inline std::string OeffnenFehlgeschlagen(const std::string& pfad) {
    return "Die Datei \"" + pfad + "\" kann nicht geöffnet werden";
}
inline std::string PapierkorbFehlgeschlagen(const std::string& name) {
    return "\"" + name + "\" konnte nicht in den Papierkorb verschoben werden";
}

}  // namespace quendrix::texte
