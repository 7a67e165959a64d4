// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every text the system shows, as the user reads it: the messages of its
// errors, the status texts and boxes of a run, the folder view's messages.
// Fixed texts are named constants; texts with parts are functions taking
// those parts. Callers and tests refer to these names, never to a copy.
#include <cerrno>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>

#include "platform/Auslassung.h"

namespace quendrix::texte {

// ---------------------------------------------------------------- file system
// The system's error table for the codes a file operation reports.
inline constexpr const char* kDateiNichtGefunden = "Datei nicht gefunden";
inline constexpr const char* kUngueltigerDateiname = "Ungültiger Dateiname";
inline constexpr const char* kZuVieleDateien = "Zu viele geöffnete Dateien";
inline constexpr const char* kZugriffVerweigert = "Dateizugriff verweigert";
// The system's German text for an error code; nothing for codes without one
// here (the system's own text is taken then). The codes of the table above
// read as there, so that one error has one wording in every message.
inline const char* Systemfehler(int code) {
    switch (code) {
    case EPERM: return kZugriffVerweigert;
    case ENOENT: return kDateiNichtGefunden;
    case EINTR: return "Unterbrechung während des Betriebssystemaufrufs";
    case EIO: return "Eingabe-/Ausgabefehler";
    case ENXIO: return "Kein solches Gerät oder keine solche Adresse";
    case EBADF: return "Ungültiger Dateideskriptor";
    case EAGAIN: return "Die Ressource ist zur Zeit nicht verfügbar";
    case ENOMEM: return "Nicht genügend Hauptspeicher verfügbar";
    case EACCES: return kZugriffVerweigert;
    case EBUSY: return "Das Gerät oder die Ressource ist belegt";
    case EEXIST: return "Die Datei existiert bereits";
    case EXDEV: return "Ungültiger Link über Gerätegrenzen hinweg";
    case ENODEV: return "Kein passendes Gerät gefunden";
    case ENOTDIR: return "Ist kein Verzeichnis";
    case EISDIR: return "Ist ein Verzeichnis";
    case EINVAL: return "Das Argument ist ungültig";
    case ENFILE: return kZuVieleDateien;
    case EMFILE: return kZuVieleDateien;
    case ETXTBSY: return "Das Programm kann nicht ausgeführt oder verändert werden (busy)";
    case EFBIG: return "Die Datei ist zu groß";
    case ENOSPC: return "Auf dem Gerät ist kein Speicherplatz mehr verfügbar";
    case EROFS: return "Das Dateisystem ist nur lesbar";
    case EMLINK: return "Zu viele Links";
    case ENAMETOOLONG: return "Der Dateiname ist zu lang";
    case ENOTEMPTY: return "Das Verzeichnis ist nicht leer";
    case ELOOP: return "Zu viele Ebenen aus symbolischen Links";
    case EOVERFLOW: return "Der Wert ist für den definierten Datentyp zu groß";
    case ENOTSUP: return "Die Operation wird nicht unterstützt";
#ifdef EDQUOT
    case EDQUOT: return "Der zugewiesene Plattenplatz (Quota) ist überschritten";
#endif
#ifdef ESTALE
    case ESTALE: return "Veraltete Dateizugriffsnummer (file handle)";
#endif
    // A network folder whose server or connection went away.
    case ENOTCONN: return "Der Netzwerkordner ist nicht mehr verbunden";
    case ETIMEDOUT: return "Die Verbindung hat zu lange nicht geantwortet";
    case ECONNRESET: return "Die Verbindung wurde von der Gegenseite zurückgesetzt";
    case ECONNREFUSED: return "Die Verbindung wurde abgelehnt";
    case ECONNABORTED: return "Die Verbindung wurde abgebrochen";
    case EHOSTDOWN: return "Der Rechner ist nicht erreichbar";
    case EHOSTUNREACH: return "Keine Route zum Rechner";
    case ENETDOWN: return "Das Netzwerk ist nicht verfügbar";
    case ENETUNREACH: return "Das Netzwerk ist nicht erreichbar";
    case ENOLCK: return "Keine Sperren verfügbar";
    case EDEADLK: return "Eine Verklemmung beim Sperren wurde vermieden";
#ifdef ENOMEDIUM
    case ENOMEDIUM: return "Kein Medium gefunden";
#endif
#ifdef EREMOTEIO
    case EREMOTEIO: return "Eingabe-/Ausgabefehler auf der Gegenseite";
#endif
    case EPIPE: return "Die Gegenseite hat die Verbindung geschlossen";
    case ESPIPE: return "Ungültige Positionierung in der Datei";

    default: return nullptr;
    }
}
// grund: the system's text for the code.
inline std::string EAFehler(int code, const std::string& grund) {
    return "E/A-Fehler " + std::to_string(code) + ": " + grund;
}

inline constexpr const char* kSchreibfehler = "Die Datei konnte nicht geschrieben werden";
// The same with the system's reason (a full disk, a quota).
inline std::string SchreibfehlerMitGrund(const std::string& grund) { return std::string(kSchreibfehler) + ": " + grund; }
inline constexpr const char* kLesefehler = "Die Datei konnte nicht gelesen werden";
// The same with the system's reason (a network folder gone).
inline std::string LesefehlerMitGrund(const std::string& grund) { return std::string(kLesefehler) + ": " + grund; }
// A file that ended before its size said: changed by someone while it was read.
inline constexpr const char* kKuerzerBeimLesen = "Die Datei wurde beim Lesen kürzer";
inline constexpr const char* kSpeichermangel = "Zu wenig Arbeitsspeicher";
inline constexpr const char* kStreamSpeichermangel =
    "Expandieren des Speicher-Stream wegen Speichermangel nicht möglich";
inline constexpr const char* kUnbekannterFehler = "Unbekannter Fehler";

// grund: the system's description of the reason.
inline std::string KannNichtErstellen(const std::string& pfad, const std::string& grund) {
    return "Datei \"" + pfad + "\" kann nicht erstellt werden. " + grund;
}
inline std::string KannNichtKopieren(const std::string& quelle, const std::string& ziel, const std::string& grund) {
    return "Datei \"" + quelle + "\" kann nicht nach \"" + ziel + "\" kopiert werden. " + grund;
}

// ---------------------------------------------------------------- codec
inline std::string JpegFehler(int code) { return "JPEG-Fehler #" + std::to_string(code); }
// The library's error with its reason: "JPEG-Fehler #1: arithmetisch kodiert, ...".
inline std::string JpegFehler(int code, const std::string& grund) { return JpegFehler(code) + ": " + grund; }
// Reasons of the library's errors, by kind.
inline constexpr const char* kJpegKeinJpeg = "der Inhalt ist kein JPEG-Bild";
inline constexpr const char* kJpegLeer = "die Datei ist leer";
inline constexpr const char* kJpegKeinBild = "die Datei enthält kein Bild";
inline constexpr const char* kJpegBildLeer = "das Bild ist 0 Pixel breit oder hoch";
inline constexpr const char* kJpegZuFrueh = "die Datei endet zu früh";
inline constexpr const char* kJpegArithmetisch = "arithmetisch kodiert, das wird nicht unterstützt";
inline constexpr const char* kJpegPraezision =
    "mehr als 8 Bit je Farbwert (etwa 12 Bit), das wird nicht unterstützt";
inline constexpr const char* kJpegVerfahren =
    "verlustfrei oder hierarchisch kodiert, das wird nicht unterstützt";
inline constexpr const char* kJpegZuGross = "das Bild ist breiter oder höher als 65500 Pixel";
inline constexpr const char* kJpegKomponenten = "das Bild hat zu viele Farbkomponenten";
inline constexpr const char* kJpegAbtastung = "die Abtastfaktoren der Farbkomponenten sind ungültig";
inline constexpr const char* kJpegFarbraum = "der Farbraum des Bildes wird nicht unterstützt";
inline constexpr const char* kJpegTabellen = "eine Huffman- oder Quantisierungstabelle fehlt oder ist ungültig";
inline constexpr const char* kJpegAufbau = "der Aufbau der Datei ist fehlerhaft";
inline constexpr const char* kJpegAbgelehnt = "die JPEG-Bibliothek lehnt die Datei ab";
// A file that claims more pixels than its data can hold.
inline std::string ZuWenigDaten(int64_t breite, int64_t hoehe, int64_t bytes) {
    return "Die Datei gibt " + std::to_string(breite) + " x " + std::to_string(hoehe) + " Pixel an, hat aber nur " +
           std::to_string(bytes) + " Bytes Bilddaten, zu wenig für so viele Pixel; sie wird nicht dekodiert";
}
// A progressive file whose scans would cost far more work than its data justify.
inline constexpr const char* kZuVielArbeit =
    "Die Scans der Datei gehen viel öfter über das Bild, als ihre Daten es rechtfertigen; "
    "sie wird nicht weiter dekodiert";
// The work on a file ended by a stop or by the end of the run; never shown as a file's error.
inline constexpr const char* kAbgebrochen = "Abgebrochen";

// ---------------------------------------------------------------- run
inline constexpr const char* kZielUnterordner = "Komprimiert";
inline constexpr const char* kAusgabePraefix = "klein_";
inline constexpr const char* kFertig = "Fertig!";
inline constexpr const char* kAbbruch = "ABBRUCH!";
inline constexpr const char* kKomprimiert = "Die Dateien wurden komprimiert.";
inline constexpr const char* kOrdnerProblem =
    "Es gab ein Problem beim Erstellen des Ordners für die neuen Bilddateien!";
// The problem's reason, on a line of its own below it.
inline std::string OrdnerProblemMitGrund(const std::string& grund) {
    return std::string(kOrdnerProblem) + "\n" + grund;
}
// Reasons the target folder cannot be used.
inline std::string ZielIstVerweis(const std::string& pfad) {
    return pfad + " ist ein symbolischer Link. In einen verlinkten Ordner wird nichts geschrieben, "
                  "damit keine Datei außerhalb des gewählten Ordners entsteht.";
}
inline std::string ZielIstKeinOrdner(const std::string& pfad) { return pfad + " ist eine Datei, kein Ordner."; }
inline std::string ZielNichtMoeglich(const std::string& pfad, const std::string& grund) {
    return pfad + ": " + grund;
}
inline constexpr const char* kKeinOrdnerImDateisystem = "Der gewählte Ort ist kein Ordner im Dateisystem.";
// Another run (of either program, here or on a machine sharing the folder)
// works on the chosen folder; this one touches nothing.
inline std::string OrdnerBelegt(const std::string& ordner) {
    return "Der Ordner " + ordner +
           " wird gerade von einem anderen Lauf bearbeitet. Dieser Lauf hat nichts verändert; bitte erst nach dem "
           "Ende des anderen erneut starten.";
}
// A run over a folder without JPG files: nothing made, not even "Komprimiert".
inline std::string KeineJpgImOrdner(const std::string& ordner) {
    return "In " + ordner + " gibt es keine JPG-Dateien.";
}
// After a run that went on after errors: the files it could not treat.
inline std::string NichtAlleKomprimiert(int64_t fehlgeschlagen, int64_t dateien) {
    return std::to_string(fehlgeschlagen) + " von " + std::to_string(dateien) +
           (dateien == 1 ? " Datei konnte" : " Dateien konnten") + " nicht komprimiert werden.";
}
// A subfolder that is a link: a run over a tree never enters one.
// A folder further down than a run over a tree goes.
inline std::string OrdnerZuTief(std::size_t ebenen) {
    return "Der Ordner liegt mehr als " + std::to_string(ebenen) +
           " Ebenen unter dem gewählten Ordner; er und alles darunter werden nicht bearbeitet";
}
inline constexpr const char* kOrdnerIstVerweis =
    "Der Ordner ist ein symbolischer Link; verlinkte Ordner werden nicht bearbeitet";

// "Bin am Arbeiten! (k/n)"
inline std::string Arbeitet(int64_t k, int32_t n) {
    return "Bin am Arbeiten! (" + std::to_string(k) + "/" + std::to_string(n) + ")";
}
// The clean-up question after a stop: it deletes the outputs this run put
// in place, and the folder when nothing else is left in it.
inline std::string LoeschFrage(const std::string& zielOrdner) {
    return "Sollen die Dateien, die dieser Lauf in " + zielOrdner +
           " abgelegt hat, gelöscht werden? Ist das Verzeichnis danach leer, wird es ebenfalls gelöscht.";
}
inline std::string UngueltigeZielgroesse(int32_t kB) {
    return "Die Zielgröße von " + std::to_string(kB) + " kB ist ungültig. Bitte mindestens 1 kB eingeben!";
}
inline std::string UngueltigePixelgroesse(int32_t pixel) {
    return "Die Pixelgröße von " + std::to_string(pixel) + " ist ungültig. Bitte mindestens 1 Pixel eingeben!";
}

// A file whose smallest encoding stayed above the target: one line each,
// after a heading in the window.
inline constexpr const char* kUeberZielKopf =
    "Diese Dateien sind auch mit der kleinsten Qualität nicht unter die Zielgröße gekommen:";
// A size in kB or MB (below, with the other texts of a run's end).
inline std::string Groesse(int64_t bytes);
inline std::string UeberZielZeile(const std::string& name, int64_t bytes, int32_t kB) {
    return name + ": " + Groesse(bytes) + ", Zielgröße " + Groesse(int64_t{kB} * 1000);
}
// Files left out, each with its reason: content that is no JPEG file,
// whatever its size; a link to a file outside the chosen folder (not read,
// so no photo from elsewhere goes out with the folder); a folder with a JPG
// name.
inline constexpr const char* kUebersprungenKopf = "Diese Dateien wurden übersprungen:";
inline std::string UebersprungenZeile(const std::string& name) { return name + ": übersprungen, keine JPEG-Datei"; }
inline constexpr const char* kVerweistNachAussen = "verweist auf eine Datei außerhalb des Ordners";
inline std::string AusserhalbZeile(const std::string& name) {
    return name + ": übersprungen, " + kVerweistNachAussen;
}
inline std::string OrdnerZeile(const std::string& name) { return name + ": übersprungen, ist ein Ordner"; }
inline std::string ZiellosZeile(const std::string& name) {
    return name + ": übersprungen, verweist auf keine vorhandene Datei";
}
// A pipe, a device or a socket under a JPG name is never opened for reading.
inline constexpr const char* kKeineGewoehnlicheDatei = "keine gewöhnliche Datei";
// Files the structure of their bytes refuses before they are decoded.
inline constexpr const char* kGrundZuWenigDaten = "gibt mehr Pixel an, als ihre Daten enthalten können";
inline constexpr const char* kGrundZuVieleScans = "hat mehr Scans, als ein echtes Foto je hat";
inline constexpr const char* kGrundZuVielArbeit =
    "ihre Scans gehen viel öfter über das Bild, als ihre Daten es rechtfertigen";
inline std::string GrundZuGross() {
    return "größer als " + std::to_string(kHoechstensBildbytes >> 30) +
           " GiB, so große Fotos liest das Programm nicht";
}
// The line for a file left out for that reason.
inline std::string UebersprungenZeile(const std::string& name, Auslassung grund) {
    const auto mit = [&](const std::string& text) { return name + ": übersprungen, " + text; };
    switch (grund) {
    case Auslassung::Ausserhalb: return AusserhalbZeile(name);
    case Auslassung::Ordner: return OrdnerZeile(name);
    case Auslassung::Ziellos: return ZiellosZeile(name);
    case Auslassung::KeineDatei: return mit(kKeineGewoehnlicheDatei);
    case Auslassung::ZuWenigDaten: return mit(kGrundZuWenigDaten);
    case Auslassung::ZuVieleScans: return mit(kGrundZuVieleScans);
    case Auslassung::ZuVielArbeit: return mit(kGrundZuVielArbeit);
    case Auslassung::ZuGross: return mit(GrundZuGross());
    default: return UebersprungenZeile(name);
    }
}
// Decoded with corrupt or missing data: written all the same.
inline constexpr const char* kBeschaedigtKopf =
    "Diese Dateien sind beschädigt oder unvollständig; ihre verkleinerten Bilder können Fehler zeigen:";
inline std::string BeschaedigtZeile(const std::string& name) { return name + ": beschädigt oder unvollständig"; }
// quendrix-batch --keep-going: after the run, the files it could not treat,
// one "name: Fehlertext" line each.
inline constexpr const char* kFehlgeschlagenKopf = "Diese Dateien konnten wegen eines Fehlers nicht verkleinert werden:";
// A file whose progressive scans pass the limit no real photo reaches.
inline std::string ZuVieleScans(int64_t hoechstens) {
    return "Die Datei hat mehr als " + std::to_string(hoechstens) +
           " Scans, so viele hat kein echtes Foto; sie wird nicht dekodiert";
}

// ---------------------------------------------------------------- JPG count
inline constexpr const char* kAnzahlAnfang = "Anzahl der JPG-Dateien:";
inline std::string JpgAnzahl(int32_t anzahl) { return "Anzahl der JPG-Dateien = " + std::to_string(anzahl); }

// ---------------------------------------------------------------- quendrix-batch
// The options with their help and man page texts are a list of their own,
// cli/Optionsliste.cpp; these are the texts of --help around them.
inline constexpr const char* kHilfeBeschreibung =
    "Verkleinert alle JPG-Dateien in ORDNER und legt sie als \"klein_\" + Name im\n"
    "Unterordner \"Komprimiert\" ab. Kleine Dateien werden kopiert, größere auf die\n"
    "Pixelgröße verkleinert und so lange stärker komprimiert, bis sie unter der\n"
    "Zielgröße liegen.\n";
inline constexpr const char* kHilfeWerte =
    "Ein Wert folgt als eigenes Argument oder nach einem Gleichheitszeichen:\n"
    "--kb 100 oder --kb=100.\n";
// The first sentence about Ctrl+C, the same in --help and on the man page.
inline constexpr const char* kHilfeAnhalten = "Strg+C hält den Lauf sofort an, auch mitten in einem großen Foto.";
inline constexpr const char* kHilfeAnhaltenMehr =
    "Dateien in Arbeit werden abgebrochen und nicht geschrieben, vorab Bearbeitetes\n"
    "wird verworfen; auf einem Terminal fragt quendrix-batch\n"
    "danach, ob die Ausgaben dieses Laufs in \"Komprimiert\" gelöscht werden sollen\n"
    "(Vorgabe: nein).\n"
    "SIGTERM und SIGHUP halten ebenso an, ohne zu fragen; ein zweites Signal beendet\n"
    "sofort.\n";
inline constexpr const char* kHilfeRueckgabewerte =
    "Rückgabewerte: 0 fertig, 1 Fehler, 2 falscher Aufruf, 130 mit Strg+C angehalten\n"
    "(143 mit SIGTERM, 129 mit SIGHUP).\n";
inline constexpr const char* kMehrMitHilfe = "Mehr mit --help.\n";
inline constexpr const char* kOrdnerFehlt = "Es fehlt der Ordner.";
inline constexpr const char* kNurEinOrdner = "Bitte nur einen Ordner angeben.";
inline std::string UnbekannteOption(const std::string& option) { return "Unbekannte Option: " + option; }
inline std::string OptionOhneWert(const std::string& option) { return "Der Option " + option + " fehlt ihr Wert."; }
inline std::string KeineGanzeZahl(const std::string& option, int64_t hoechstens, const std::string& wert) {
    return "Der Wert von " + option + " muss eine ganze Zahl von 1 bis " + std::to_string(hoechstens) +
           " sein: " + wert;
}
// A value outside a choice; its words as --help shows them
// ("keine|datum|alle"), named "keine, datum oder alle".
inline std::string KeineAuswahl(const std::string& option, const std::string& woerter, const std::string& wert) {
    std::string erlaubt;
    std::size_t anfang = 0;
    for (std::size_t strich; (strich = woerter.find('|', anfang)) != std::string::npos; anfang = strich + 1)
        erlaubt += (erlaubt.empty() ? "" : ", ") + woerter.substr(anfang, strich - anfang);
    erlaubt += (erlaubt.empty() ? "" : " oder ") + woerter.substr(anfang);
    return "Der Wert von " + option + " muss " + erlaubt + " sein: " + wert;
}
inline constexpr const char* kOrtNurMitAlle = "--mit-ort gilt nur zusammen mit --metadaten alle.";
inline std::string OrdnerExistiertNicht(const std::string& pfad) { return "Der Ordner " + pfad + " existiert nicht."; }
inline std::string KeinOrdner(const std::string& pfad) { return pfad + " ist kein Ordner."; }
inline constexpr const char* kOrdnerLeer = "Der Ordner ist leer angegeben (\"\").";
// quendrix-batch --rekursiv: the clean-up question, asked once for every
// folder of the run; the line after each folder's run; the end line with
// the number of folders treated, or that the tree holds no JPG file; the
// folders that could not be treated, after the end lines (--keep-going).
inline std::string LoeschFrageBaum(const std::string& ordner) {
    return "Sollen die Dateien, die dieser Lauf in den Verzeichnissen Komprimiert in " + ordner +
           " und seinen Unterordnern abgelegt hat, gelöscht werden? Leere Verzeichnisse Komprimiert werden "
           "ebenfalls gelöscht.";
}
inline std::string OrdnerKomprimiert(const std::string& ordner) { return ordner + ": " + kKomprimiert; }
inline std::string BaumKomprimiert(int64_t ordner) {
    return "Die Dateien in " + std::to_string(ordner) + (ordner == 1 ? " Ordner" : " Ordnern") +
           " wurden komprimiert.";
}
inline std::string KeineJpgImBaum(const std::string& ordner) {
    return "In " + ordner + " und seinen Unterordnern gibt es keine JPG-Dateien.";
}
inline constexpr const char* kOrdnerFehlgeschlagenKopf =
    "Diese Ordner konnten wegen eines Fehlers nicht bearbeitet werden:";
// Appended to the clean-up question on the terminal: no is the default.
inline constexpr const char* kJaNein = " [j/N]";
// --best-quality: the quality chosen for a file, or that it was copied.
inline std::string GewaehlteQualitaet(const std::string& name, int qualitaet) {
    return name + ": Qualität " + std::to_string(qualitaet);
}
inline std::string UnveraendertKopiert(const std::string& name) { return name + ": unverändert kopiert"; }
// A copy rewritten with the chosen metadata (quendrix-batch --metadaten).
inline std::string MitMetadatenKopiert(const std::string& name) {
    return name + ": kopiert, nur die Metadaten neu geschrieben";
}
// --timings: a heading, then one line per step with its time summed over the
// files (threads add up) and its share.
inline std::string ZeitanteileKopf(int64_t dateien, const std::string& sekunden) {
    return "Zeitanteile über " + std::to_string(dateien) + (dateien == 1 ? " Datei" : " Dateien") + ", zusammen " +
           sekunden + " s:";
}
inline constexpr const char* kSchrittDekodieren = "Dekodieren";
inline constexpr const char* kSchrittVerkleinern = "Verkleinern";
inline constexpr const char* kSchrittKodieren = "Kodieren";
inline constexpr const char* kSchrittEinAusgabe = "Ein-/Ausgabe";
// Time left on the progress line, "noch m:ss".
inline std::string Restzeit(long sekunden) {
    const long s = sekunden % 60;
    return "noch " + std::to_string(sekunden / 60) + ":" + (s < 10 ? "0" : "") + std::to_string(s);
}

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

// The namespace: the root, the virtual computer folder (its parsing name
// too, without any path delimiter), the home folder and the volumes.
inline constexpr const char* kSchreibtisch = "Schreibtisch";
inline constexpr const char* kComputer = "Computer";
inline constexpr const char* kPersoenlicherOrdner = "Persönlicher Ordner";
inline constexpr const char* kDateisystem = "Dateisystem";  // the volume mounted at "/"
inline std::string Laufwerksname(const std::string& name, const std::string& wurzel) {
    return name + " (" + wurzel + ")";
}

// Column headings of the entry list.
inline constexpr const char* kSpalteName = "Name";
inline constexpr const char* kSpalteGroesse = "Größe";
inline constexpr const char* kSpalteTyp = "Typ";
inline constexpr const char* kSpalteGeaendert = "Geändert";

// The entry list's context menu.
inline constexpr const char* kMenueOeffnen = "Ö&ffnen";
inline constexpr const char* kMenueUmbenennen = "&Umbenennen";
inline constexpr const char* kMenuePapierkorb = "In den &Papierkorb verschieben";
inline constexpr const char* kMenueEigenschaften = "&Eigenschaften";

// The properties box: its caption and one line per feature.
inline constexpr const char* kEigenschaften = "Eigenschaften";
inline constexpr const char* kMerkmalName = "Name";
inline constexpr const char* kMerkmalArt = "Art";
inline constexpr const char* kMerkmalOrt = "Ort";
inline constexpr const char* kMerkmalGroesse = "Größe";
inline constexpr const char* kMerkmalGeaendert = "Geändert";
inline constexpr const char* kMerkmalKapazitaet = "Kapazität";
inline constexpr const char* kMerkmalFrei = "Frei";
inline std::string Eigenschaftszeile(const std::string& merkmal, const std::string& wert) { return merkmal + ": " + wert; }
inline std::string Bytes(const std::string& zahl) { return zahl + " Bytes"; }
inline constexpr const char* kArtDatei = "Datei";
inline std::string DateiMitTyp(const std::string& typ) { return "Datei (" + typ + ")"; }
inline constexpr const char* kArtOrdner = "Ordner";
inline constexpr const char* kArtSystemordner = "Systemordner";
inline constexpr const char* kArtLaufwerk = "Laufwerk";

// ---------------------------------------------------------------- desktop program
// The program's name: the caption of its boxes (the executable is named in
// lower case, the title keeps the name).
inline constexpr const char* kProgrammname = "Quendrix";
// The boxes of the application object.
inline constexpr const char* kOk = "OK";
inline constexpr const char* kWarnung = "Warnung";
inline constexpr const char* kJa = "&Ja";
inline constexpr const char* kNein = "&Nein";
inline constexpr const char* kAnwendungsfehler = "Anwendungsfehler";
// First line of the box for an error while the windows are created.
inline std::string AnwendungsfehlerZeile(const std::string& klasse, const std::string& modul, const std::string& adresse) {
    return "Exception " + klasse + " in Modul " + modul + " bei " + adresse + ".";
}

// The error box for an error while a file is treated: the message, then
// the file's name on a line of its own.
inline std::string MitDateiname(const std::string& meldung, const std::string& name) { return meldung + "\n" + name; }

// quendrix --help and --version, printed without opening a window.
inline constexpr const char* kProgrammAufruf =
    "Aufruf: quendrix [--pixel N] [--kb N] [--metadaten keine|datum|alle] [-r] [ORDNER]\n";
inline constexpr const char* kProgrammHilfe =
    "Öffnet das Fenster, das alle JPG-Dateien eines Ordners verkleinert und als\n"
    "\"klein_\" + Name im Unterordner \"Komprimiert\" ablegt. Ein angegebener ORDNER\n"
    "wird beim Start gezeigt. Die Optionen von quendrix-batch, die das Fenster\n"
    "anbietet, stellen seine Felder beim Start ein (statt der gemerkten Werte):\n"
    "\n"
    "  --pixel N           Feld \"Pixel - Bildgröße\" (längere Bildseite in Pixeln)\n"
    "  --kb N              Feld \"Zielgröße der Dateien (in kB)\"\n"
    "  --metadaten keine|datum|alle\n"
    "                      Auswahl \"Metadaten\": keine, nur das Aufnahmedatum oder\n"
    "                      alle außer dem Ort\n"
    "  --rekursiv, -r      \"mit Unterordnern\" ankreuzen\n"
    "  --help              diese Hilfe zeigen\n"
    "  --version           die Version zeigen\n"
    "\n"
    "Ohne Fenster verkleinert der Befehl quendrix-batch die Fotos eines Ordners\n"
    "(mehr mit quendrix-batch --help).\n";
inline std::string ProgrammVersion(const std::string& version) { return "quendrix " + version + "\n"; }
// A line the program writes to stderr, such as why a folder given at start
// (OrdnerExistiertNicht, KeinOrdner, kOrdnerLeer) is not shown; the window
// opens all the same.
inline std::string Programmzeile(const std::string& meldung) { return "quendrix: " + meldung; }

// Started where no screen can be reached: the program ends with this line.
inline constexpr const char* kKeinBildschirm =
    "quendrix: Kein Bildschirm gefunden, das Programm braucht eine grafische Oberfläche (DISPLAY oder "
    "WAYLAND_DISPLAY). Ohne Bildschirm verkleinert der Befehl quendrix-batch die Fotos eines Ordners, "
    "zum Beispiel: quendrix-batch --pixel 600 --kb 60 ORDNER (mehr mit quendrix-batch --help).";

// ---------------------------------------------------------------- sizes and the end of a run
// A size as people read it, in kB, MB or GB of 1000 (as the target size):
// one decimal, with the decimal comma, below 100 of a unit ("60,4 kB",
// "9,2 MB"; ",0" left out), whole units from 100 on ("368 MB"); a unit that
// would reach 1000 goes to the next one.
inline std::string Groesse(int64_t bytes) {
    static const char* const kEinheiten[] = {" kB", " MB", " GB"};
    const int64_t wert = bytes < 0 ? 0 : bytes;
    int64_t teiler = 1000;
    for (std::size_t e = 0;; ++e, teiler *= 1000) {
        const bool letzte = e + 1 == std::size(kEinheiten);
        // Rounded half up, in tenths of the unit.
        const int64_t zehntel = (wert / teiler) * 10 + ((wert % teiler) * 10 + teiler / 2) / teiler;
        if (zehntel < 1000) {
            std::string text = std::to_string(zehntel / 10);
            if (zehntel % 10 != 0) text += "," + std::to_string(zehntel % 10);
            return text + kEinheiten[e];
        }
        const int64_t ganz = wert / teiler + (wert % teiler >= (teiler + 1) / 2 ? 1 : 0);
        if (ganz < 1000 || letzte) return std::to_string(ganz) + kEinheiten[e];
    }
}

// What a run did with its files, for the sentence at its end: the outputs
// made by shrinking and by copying, the files skipped, damaged, above the
// target and failed, and the bytes of the sources that gave outputs and of
// those outputs.
struct Laufzahlen {
    int64_t verkleinert = 0;
    int64_t kopiert = 0;
    int64_t uebersprungen = 0;
    int64_t beschaedigt = 0;
    int64_t ueberZiel = 0;
    int64_t fehlgeschlagen = 0;
    int64_t quellBytes = 0;
    int64_t ausgabeBytes = 0;
};
// "45 Fotos verkleinert, 2 kopiert, 1 übersprungen, 1 beschädigt – aus 368 MB
// wurden 9 MB": parts with 0 left out, the first part names the photos (in
// the singular for one), the sizes only when outputs were made.
inline std::string Zusammenfassung(const Laufzahlen& z) {
    const std::pair<int64_t, const char*> teile[] = {
        {z.verkleinert, "verkleinert"},  {z.kopiert, "kopiert"},
        {z.uebersprungen, "übersprungen"}, {z.beschaedigt, "beschädigt"},
        {z.ueberZiel, "über der Zielgröße"}, {z.fehlgeschlagen, "fehlgeschlagen"},
    };
    std::string satz;
    for (const auto& [anzahl, was] : teile) {
        if (anzahl == 0) continue;
        satz += satz.empty() ? std::to_string(anzahl) + (anzahl == 1 ? " Foto " : " Fotos ")
                             : ", " + std::to_string(anzahl) + " ";
        satz += was;
    }
    if (satz.empty()) return "Kein Foto verkleinert";
    if (z.verkleinert + z.kopiert > 0) satz += " – aus " + Groesse(z.quellBytes) + " wurden " + Groesse(z.ausgabeBytes);
    return satz;
}
// The box at the end of a run: its title by the worst that happened, and
// the line before the sentence after a stop.
inline constexpr const char* kTitelFertig = "Fertig";
inline constexpr const char* kTitelHinweise = "Fertig, mit Hinweisen";
inline constexpr const char* kTitelAngehalten = "Angehalten";
inline constexpr const char* kTitelFehler = "Mit Fehler beendet";
inline constexpr const char* kAngehalten = "Der Lauf wurde angehalten.";
inline constexpr const char* kAngehaltenGeloescht =
    "Der Lauf wurde angehalten; die Dateien, die er abgelegt hatte, wurden gelöscht.";

}  // namespace quendrix::texte
