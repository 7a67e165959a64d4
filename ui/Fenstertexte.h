// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts only the window shows; those it shares with the command are in
// platform/Texte.h.
#include <cstdint>
#include <string>

#include "platform/Texte.h"

namespace quendrix::texte {

// The status from the click on the stop sign until the run has taken the
// request up.
inline constexpr const char* kWirdAngehalten = "Wird angehalten ...";
// The status after a run ended by an error (the box says which).
inline constexpr const char* kMitFehlerBeendet = "Mit Fehler beendet";
// A rename that failed, with its reason.
inline std::string UmbenennenFehlgeschlagenWeil(const std::string& neu, const std::string& grund) {
    return UmbenennenFehlgeschlagen(neu) + ": " + grund;
}

// "Öffnen" on a file whose type the desktop has no program for: endung is
// the name's ending with its dot (".xyz"), empty when it has none.
inline std::string KeinProgrammZumOeffnen(const std::string& name, const std::string& endung) {
    if (endung.empty()) return "Für die Datei \"" + name + "\" ist kein Programm zum Öffnen eingestellt";
    return "Für Dateien vom Typ \"" + endung + "\" ist kein Programm zum Öffnen eingestellt";
}

// The main window's title, from the build's version.
inline std::string Fenstertitel(const std::string& version) { return "Quendrix Version " + version; }
// The captions of the main window's controls, and its status before a run.
inline constexpr const char* kStartknopf = "Erstelle komprimierte JPGs";
inline constexpr const char* kEndeknopf = "Ende";
inline constexpr const char* kInfoknopf =
    "Man kann keine Dateien auswählen. Alle JPG werden verkleinert. Weitere Infos  ...";
inline constexpr const char* kZielgroesseBeschriftung = "Zielgröße der Dateien (in kB)";
inline constexpr const char* kPixelBeschriftung = "Pixel - Bildgröße ";
inline constexpr const char* kStatusAnfang = "Status";
// The second button of the box at the end of a run: opens "Komprimiert" in
// the file manager.
inline constexpr const char* kOrdnerOeffnenKnopf = "&Ordner öffnen";
// No program showed that folder.
inline std::string OrdnerOeffnenFehlgeschlagen(const std::string& pfad) {
    return "Der Ordner \"" + pfad + "\" kann nicht geöffnet werden";
}

// The info window: its title and its text, line by line (lines 3 to 11,
// two paragraphs, are broken by hand; "\t" follows a step's number or dash).
inline constexpr const char* kInfofensterTitel = "Informationen zum Programm";
inline constexpr const char* kInfotext[] = {
    "Informationen zum JPG-Dateiformat",
    "",
    "JPG ist ein Bildformat, das im Internet weit verbreitet ist, weil es bei guter ",
    "Bildqualität verhältnismäßig wenig Speicherplatz braucht. JPG-Dateien sind ",
    "komprimierte Bilddateien und deshalb recht klein - anders als beim BMP-Format, bei ",
    "dem jeder einzelne Farbpunkt (Pixel) in einem oder mehreren Bytes gespeichert wird, ",
    "so dass solche Dateien schnell auf mehrere Megabyte anwachsen ...",
    "",
    "Die Kompressionsrate einer JPG-Datei lässt sich erhöhen, um noch kleinere Dateien zu ",
    "erhalten, allerdings auf Kosten der Bildqualität. Im Internet macht das meist wenig aus, ",
    "anders als bei einem Foto oder Ausdruck; lange Ladezeiten beim Surfen wären lästiger ...",
    "",
    "Was macht das aufgerufene Programm?",
    "",
    "Das Programm verkleinert - wenn nötig - JPG-Dateien auf eine vorgewählte Bild- und Dateigröße.",
    "-\tEin verkleinertes Foto wird aufrecht gedreht, seine Farben in sRGB gespeichert. Welche Metadaten "
    "(Aufnahmedatum, Kamera, Ort ...) es behält, wählt man im Fenster: „Keine Metadaten“ (voreingestellt), "
    "„Nur Aufnahmedatum (ohne Ort)“ oder „Alle außer dem Ort“.",
    "-\tEin Foto, das nicht größer als die Zielgröße ist, wird nur kopiert - auch in seiner Pixelgröße, "
    "wenn diese größer als die gewählte ist. Bei „Keine Metadaten“ ist die Kopie unverändert und behält alle "
    "Metadaten des Originals, auch den Ort; sonst behält sie nur die gewählten.",
    "",
    "Wie wird das Programm bedient?",
    "1.\tMan wählt einen Ordner, der JPG-Dateien enthält. Die Anzahl der JPG-Dateien wird angezeigt.",
    "2.\tMan klickt auf den Schalter 'Erstelle komprimierte JPGs'.",
    "3.\tDas Programm erzeugt nun im gewählten Ordner den Unterordner 'Komprimiert' und speichert ",
    "dort alle JPG-Dateien - eventuell verkleinert - unter fast demselben Namen - mit vorangestelltem 'klein_' ",
    "ab. ",
    "Das kann ein bisschen Zeit dauern ...",
    "4.\tFERTIG",
    "",
    "Außerdem:",
    "-\tAuch Dateien mit der Endung .jpeg oder .jpe zählen als JPG-Dateien.",
    "-\tDas Programm merkt sich für den nächsten Start den Ordner, die beiden Werte, die beiden Wahlen und das Fenster.",
    "-\tEinen Ordner oder ein Foto kann man aus dem Dateimanager auf das Fenster ziehen.",
    "-\tMit \"mit Unterordnern\" wird auch jeder Ordner darunter bearbeitet, jeder mit eigenem \"Komprimiert\"; "
    "unter \"Metadaten\" wählt man, ob die Fotos ihr Aufnahmedatum behalten.",
    "",
    "KEINE GARANTIE FÜR DIE KORREKTHEIT DES PROGRAMMS.",
};

// Names of the windows' controls for assistive technology: the controls
// without a caption of their own, and the two labels whose text changes
// (their name is the text they show; these describe what it is).
inline constexpr const char* kNameOrdnerauswahl = "Ordnerauswahl";
inline constexpr const char* kNameDateiliste = "Dateiliste";
inline constexpr const char* kNameStopp = "Stopp";
inline constexpr const char* kNamePixelgroesse = "Pixelgröße";
inline constexpr const char* kNameZielgroesse = "Zielgröße in kB";
inline constexpr const char* kNamePfeilknoepfe = "Wert erhöhen oder verringern";
inline constexpr const char* kNameFortschritt = "Fortschritt";
inline constexpr const char* kBeschreibungStatus = "Status";
inline constexpr const char* kBeschreibungAnzahl = "Anzahl der JPG-Dateien im gewählten Ordner";
inline constexpr const char* kNameInfotext = "Informationstext";

// The screenshot tool.
inline constexpr const char* kBildschirmfotoAufruf = "Aufruf: quendrix-bildschirmfoto ZIELORDNER BEISPIELORDNER";
inline constexpr const char* kBeispielordnerNichtAbsolut =
    "quendrix-bildschirmfoto: Der Beispielordner muss ein absoluter Pfad sein.";
inline std::string BildKannNichtGeschriebenWerden(const std::string& datei) {
    return "quendrix-bildschirmfoto: " + datei + " kann nicht geschrieben werden.";
}

// The preview of the selected photo: the button beside the folder chooser,
// the list's menu entry, and the dialog with its two halves.
inline constexpr const char* kVorschauknopf = "Vorschau";
inline constexpr const char* kMenueVorschau = "&Vorschau";
inline std::string VorschauTitel(const std::string& name) { return "Vorschau: " + name; }
inline constexpr const char* kVorschauOriginal = "Original";
inline constexpr const char* kVorschauAusgabe = "Ergebnis";
inline constexpr const char* kWirdBerechnet = "Wird berechnet ...";
inline constexpr const char* kWirdUnveraendertKopiert = "wird unverändert kopiert";
inline std::string Qualitaet(int qualitaet) { return "Qualität " + std::to_string(qualitaet); }
inline std::string Pixelmasse(int32_t breite, int32_t hoehe) {
    return std::to_string(breite) + " × " + std::to_string(hoehe) + " Pixel";
}
// The scale both halves are shown at: whole, or output pixels per screen pixel.
inline constexpr const char* kGanzesBild = "Ganzes Bild";
inline std::string Prozent(int prozent) { return std::to_string(prozent) + " %"; }
inline constexpr const char* kNameMassstab = "Maßstab";
inline constexpr const char* kSchliessen = "Schließen";
// The folder view's folder was removed from outside; the view has moved to
// the nearest folder above it that is still there.
inline std::string OrdnerNichtMehrVorhanden(const std::string& pfad) {
    return "Der Ordner " + pfad + " ist nicht mehr vorhanden";
}
// The strip under the folder chooser: what the outputs keep of the photos'
// metadata (the choices in the order of Metadatenwahl, each with one line
// on what it does to shrunk and to copied photos), and the run over every
// folder below the chosen one; the question when the chosen folder has no
// JPG file but its subfolders do.
inline constexpr const char* kMetadatenBeschriftung = "&Metadaten:";
inline constexpr const char* kMetadatenwahl[] = {"Keine Metadaten", "Nur Aufnahmedatum (ohne Ort)", "Alle außer dem Ort"};
inline constexpr const char* kMetadatenErklaerung[] = {
    "Verkleinerte Fotos ohne Metadaten; kleine Fotos werden unverändert kopiert und behalten alles, auch den Ort.",
    "Alle Fotos behalten nur Aufnahmezeit und Ausrichtung, keinen Ort; kleine Fotos werden nur umgeschrieben "
    "und behalten ihr Farbprofil.",
    "Alle Fotos behalten Kamera, Aufnahmewerte, Zeiten und Urheber; Ort, Seriennummern und freie Texte fallen weg.",
};
inline constexpr const char* kMitUnterordnern = "mit &Unterordnern";
inline constexpr const char* kNameMetadaten = "Metadaten";
inline std::string KeineJpgAberInUnterordnern(int64_t anzahl) {
    return "Keine JPG-Dateien in diesem Ordner; " + std::to_string(anzahl) +
           " in Unterordnern – mit Unterordnern verkleinern?";
}
// A run keeps to what it started with; the number fields.
inline constexpr const char* kLaufBeendenFrage = "Ein Lauf ist im Gange. Anhalten und das Programm beenden?";
inline std::string KeineGanzeZahl(const std::string& text) { return "„" + text + "“ ist keine ganze Zahl"; }
// The status at a first start, with no folder remembered or given.
inline constexpr const char* kOrdnerWaehlen = "Bitte oben einen Ordner wählen";

}  // namespace quendrix::texte
