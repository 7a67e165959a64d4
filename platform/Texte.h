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
#include "platform/Sprache.h"

namespace quendrix::texte {

// ---------------------------------------------------------------- file system
// The system's error table for the codes a file operation reports.
inline constexpr auto kDateiNichtGefunden = N_("Datei nicht gefunden");
inline constexpr auto kUngueltigerDateiname = N_("Ungültiger Dateiname");
inline constexpr auto kZuVieleDateien = N_("Zu viele geöffnete Dateien");
inline constexpr auto kZugriffVerweigert = N_("Dateizugriff verweigert");
// The system's German text for an error code; nothing for codes without one
// here (the system's own text is taken then). The codes of the table above
// read as there, so that one error has one wording in every message.
inline const char* Systemfehler(int code) {
    switch (code) {
    case EPERM: return kZugriffVerweigert;
    case ENOENT: return kDateiNichtGefunden;
    case EINTR: return N_("Unterbrechung während des Betriebssystemaufrufs");
    case EIO: return N_("Eingabe-/Ausgabefehler");
    case ENXIO: return N_("Kein solches Gerät oder keine solche Adresse");
    case EBADF: return N_("Ungültiger Dateideskriptor");
    case EAGAIN: return N_("Die Ressource ist zur Zeit nicht verfügbar");
    case ENOMEM: return N_("Nicht genügend Hauptspeicher verfügbar");
    case EACCES: return kZugriffVerweigert;
    case EBUSY: return N_("Das Gerät oder die Ressource ist belegt");
    case EEXIST: return N_("Die Datei existiert bereits");
    case EXDEV: return N_("Ungültiger Link über Gerätegrenzen hinweg");
    case ENODEV: return N_("Kein passendes Gerät gefunden");
    case ENOTDIR: return N_("Ist kein Verzeichnis");
    case EISDIR: return N_("Ist ein Verzeichnis");
    case EINVAL: return N_("Das Argument ist ungültig");
    case ENFILE: return kZuVieleDateien;
    case EMFILE: return kZuVieleDateien;
    case ETXTBSY: return N_("Das Programm kann nicht ausgeführt oder verändert werden (busy)");
    case EFBIG: return N_("Die Datei ist zu groß");
    case ENOSPC: return N_("Auf dem Gerät ist kein Speicherplatz mehr verfügbar");
    case EROFS: return N_("Das Dateisystem ist nur lesbar");
    case EMLINK: return N_("Zu viele Links");
    case ENAMETOOLONG: return N_("Der Dateiname ist zu lang");
    case ENOTEMPTY: return N_("Das Verzeichnis ist nicht leer");
    case ELOOP: return N_("Zu viele Ebenen aus symbolischen Links");
    case EOVERFLOW: return N_("Der Wert ist für den definierten Datentyp zu groß");
    case ENOTSUP: return N_("Die Operation wird nicht unterstützt");
#ifdef EDQUOT
    case EDQUOT: return N_("Der zugewiesene Plattenplatz (Quota) ist überschritten");
#endif
#ifdef ESTALE
    case ESTALE: return N_("Veraltete Dateizugriffsnummer (file handle)");
#endif
    // A network folder whose server or connection went away.
    case ENOTCONN: return N_("Der Netzwerkordner ist nicht mehr verbunden");
    case ETIMEDOUT: return N_("Die Verbindung hat zu lange nicht geantwortet");
    case ECONNRESET: return N_("Die Verbindung wurde von der Gegenseite zurückgesetzt");
    case ECONNREFUSED: return N_("Die Verbindung wurde abgelehnt");
    case ECONNABORTED: return N_("Die Verbindung wurde abgebrochen");
    case EHOSTDOWN: return N_("Der Rechner ist nicht erreichbar");
    case EHOSTUNREACH: return N_("Keine Route zum Rechner");
    case ENETDOWN: return N_("Das Netzwerk ist nicht verfügbar");
    case ENETUNREACH: return N_("Das Netzwerk ist nicht erreichbar");
    case ENOLCK: return N_("Keine Sperren verfügbar");
    case EDEADLK: return N_("Eine Verklemmung beim Sperren wurde vermieden");
#ifdef ENOMEDIUM
    case ENOMEDIUM: return N_("Kein Medium gefunden");
#endif
#ifdef EREMOTEIO
    case EREMOTEIO: return N_("Eingabe-/Ausgabefehler auf der Gegenseite");
#endif
    case EPIPE: return N_("Die Gegenseite hat die Verbindung geschlossen");
    case ESPIPE: return N_("Ungültige Positionierung in der Datei");

    default: return nullptr;
    }
}
// grund: the system's text for the code.
inline std::string EAFehler(int code, const std::string& grund) {
    return sprache::Setze(sprache::Uebersetze("E/A-Fehler {1}: {2}"), {std::to_string(code), grund});
}

inline constexpr auto kSchreibfehler = N_("Die Datei konnte nicht geschrieben werden");
// The same with the system's reason (a full disk, a quota).
inline std::string SchreibfehlerMitGrund(const std::string& grund) {
    return sprache::Setze(sprache::Uebersetze("Die Datei konnte nicht geschrieben werden: {1}"), {grund});
}
inline constexpr auto kLesefehler = N_("Die Datei konnte nicht gelesen werden");
// The same with the system's reason (a network folder gone).
inline std::string LesefehlerMitGrund(const std::string& grund) {
    return sprache::Setze(sprache::Uebersetze("Die Datei konnte nicht gelesen werden: {1}"), {grund});
}
// A file that ended before its size said: changed by someone while it was read.
inline constexpr auto kKuerzerBeimLesen = N_("Die Datei wurde beim Lesen kürzer");
inline constexpr auto kSpeichermangel = N_("Zu wenig Arbeitsspeicher");
inline constexpr auto kStreamSpeichermangel = N_("Expandieren des Speicher-Stream wegen Speichermangel nicht möglich");
inline constexpr auto kUnbekannterFehler = N_("Unbekannter Fehler");

// grund: the system's description of the reason.
inline std::string KannNichtErstellen(const std::string& pfad, const std::string& grund) {
    return sprache::Setze(sprache::Uebersetze("Datei \"{1}\" kann nicht erstellt werden. {2}"), {pfad, grund});
}
inline std::string KannNichtKopieren(const std::string& quelle, const std::string& ziel, const std::string& grund) {
    return sprache::Setze(sprache::Uebersetze("Datei \"{1}\" kann nicht nach \"{2}\" kopiert werden. {3}"),
                          {quelle, ziel, grund});
}

// ---------------------------------------------------------------- codec
inline std::string JpegFehler(int code) {
    return sprache::Setze(sprache::Uebersetze("JPEG-Fehler #{1}"), {std::to_string(code)});
}
// The library's error with its reason: "JPEG-Fehler #1: arithmetisch kodiert, ...".
inline std::string JpegFehler(int code, const std::string& grund) {
    return sprache::Setze(sprache::Uebersetze("JPEG-Fehler #{1}: {2}"), {std::to_string(code), grund});
}
// Reasons of the library's errors, by kind.
inline constexpr auto kJpegKeinJpeg = N_("der Inhalt ist kein JPEG-Bild");
inline constexpr auto kJpegLeer = N_("die Datei ist leer");
inline constexpr auto kJpegKeinBild = N_("die Datei enthält kein Bild");
inline constexpr auto kJpegBildLeer = N_("das Bild ist 0 Pixel breit oder hoch");
inline constexpr auto kJpegZuFrueh = N_("die Datei endet zu früh");
inline constexpr auto kJpegArithmetisch = N_("arithmetisch kodiert, das wird nicht unterstützt");
inline constexpr auto kJpegPraezision = N_("mehr als 8 Bit je Farbwert (etwa 12 Bit), das wird nicht unterstützt");
inline constexpr auto kJpegVerfahren = N_("verlustfrei oder hierarchisch kodiert, das wird nicht unterstützt");
inline constexpr auto kJpegZuGross = N_("das Bild ist breiter oder höher als 65500 Pixel");
inline constexpr auto kJpegKomponenten = N_("das Bild hat zu viele Farbkomponenten");
inline constexpr auto kJpegAbtastung = N_("die Abtastfaktoren der Farbkomponenten sind ungültig");
inline constexpr auto kJpegFarbraum = N_("der Farbraum des Bildes wird nicht unterstützt");
inline constexpr auto kJpegTabellen = N_("eine Huffman- oder Quantisierungstabelle fehlt oder ist ungültig");
inline constexpr auto kJpegAufbau = N_("der Aufbau der Datei ist fehlerhaft");
inline constexpr auto kJpegAbgelehnt = N_("die JPEG-Bibliothek lehnt die Datei ab");
// A file that claims more pixels than its data can hold.
inline std::string ZuWenigDaten(int64_t breite, int64_t hoehe, int64_t bytes) {
    return sprache::Setze(sprache::Uebersetze("Die Datei gibt {1} x {2} Pixel an, hat aber nur {3} Bytes Bilddaten, zu "
                                              "wenig für so viele Pixel; sie wird nicht dekodiert"),
                          {std::to_string(breite), std::to_string(hoehe), std::to_string(bytes)});
}
// A progressive file whose scans would cost far more work than its data justify.
inline constexpr auto kZuVielArbeit = N_("Die Scans der Datei gehen viel öfter über das Bild, als ihre Daten es rechtfertigen; "
    "sie wird nicht weiter dekodiert");
// The work on a file ended by a stop or by the end of the run; never shown as a file's error.
inline constexpr auto kAbgebrochen = N_("Abgebrochen");

// ---------------------------------------------------------------- run
inline constexpr auto kFertig = N_("Fertig!");
inline constexpr auto kAbbruch = N_("ABBRUCH!");
inline constexpr auto kKomprimiert = N_("Die Dateien wurden komprimiert.");
inline constexpr auto kOrdnerProblem = N_("Es gab ein Problem beim Erstellen des Ordners für die neuen Bilddateien!");
// The problem's reason, on a line of its own below it.
inline std::string OrdnerProblemMitGrund(const std::string& grund) {
    return kOrdnerProblem + ("\n" + grund);
}
// Reasons the target folder cannot be used.
inline std::string ZielIstVerweis(const std::string& pfad) {
    return sprache::Setze(sprache::Uebersetze("{1} ist ein symbolischer Link. In einen verlinkten Ordner wird nichts "
                                              "geschrieben, damit keine Datei außerhalb des gewählten Ordners entsteht."),
                          {pfad});
}
inline std::string ZielIstKeinOrdner(const std::string& pfad) {
    return sprache::Setze(sprache::Uebersetze("{1} ist eine Datei, kein Ordner."), {pfad});
}
inline std::string ZielNichtMoeglich(const std::string& pfad, const std::string& grund) {
    return pfad + ": " + grund;
}
inline constexpr auto kKeinOrdnerImDateisystem = N_("Der gewählte Ort ist kein Ordner im Dateisystem.");
// Another run (of either program, here or on a machine sharing the folder)
// works on the chosen folder; this one touches nothing.
inline std::string OrdnerBelegt(const std::string& ordner) {
    return sprache::Setze(sprache::Uebersetze("Der Ordner {1} wird gerade von einem anderen Lauf bearbeitet. Dieser Lauf "
                                              "hat nichts verändert; bitte erst nach dem Ende des anderen erneut starten."),
                          {ordner});
}
// A run over a folder without JPG files: nothing made, not even "Komprimiert".
inline std::string KeineJpgImOrdner(const std::string& ordner) {
    return sprache::Setze(sprache::Uebersetze("In {1} gibt es keine JPG-Dateien."), {ordner});
}
// After a run that went on after errors: the files it could not treat.
inline std::string NichtAlleKomprimiert(int64_t fehlgeschlagen, int64_t dateien) {
    return sprache::Setze(sprache::Mehrzahl("{1} von {2} Datei konnte nicht komprimiert werden.",
                                            "{1} von {2} Dateien konnten nicht komprimiert werden.",
                                            static_cast<uint64_t>(dateien)),
                          {std::to_string(fehlgeschlagen), std::to_string(dateien)});
}
// A subfolder that is a link: a run over a tree never enters one.
// A folder further down than a run over a tree goes.
inline std::string OrdnerZuTief(std::size_t ebenen) {
    return sprache::Setze(sprache::Uebersetze("Der Ordner liegt mehr als {1} Ebenen unter dem gewählten Ordner; er und "
                                              "alles darunter werden nicht bearbeitet"),
                          {std::to_string(ebenen)});
}
inline constexpr auto kOrdnerIstVerweis = N_("Der Ordner ist ein symbolischer Link; verlinkte Ordner werden nicht bearbeitet");

// "Bin am Arbeiten! (k/n)"
inline std::string Arbeitet(int64_t k, int32_t n) {
    return sprache::Setze(sprache::Uebersetze("Bin am Arbeiten! ({1}/{2})"), {std::to_string(k), std::to_string(n)});
}
// The clean-up question after a stop: it deletes the outputs this run put
// in place, and the folder when nothing else is left in it.
inline std::string LoeschFrage(const std::string& zielOrdner) {
    return sprache::Setze(sprache::Uebersetze("Sollen die Dateien, die dieser Lauf in {1} abgelegt hat, gelöscht werden? "
                                              "Ist das Verzeichnis danach leer, wird es ebenfalls gelöscht."),
                          {zielOrdner});
}
inline std::string UngueltigeZielgroesse(int32_t kB) {
    return sprache::Setze(sprache::Uebersetze("Die Zielgröße von {1} kB ist ungültig. Bitte mindestens 1 kB eingeben!"),
                          {std::to_string(kB)});
}
inline std::string UngueltigePixelgroesse(int32_t pixel) {
    return sprache::Setze(sprache::Uebersetze("Die Pixelgröße von {1} ist ungültig. Bitte mindestens 1 Pixel eingeben!"),
                          {std::to_string(pixel)});
}

// A file whose smallest encoding stayed above the target: one line each,
// after a heading in the window.
inline constexpr auto kUeberZielKopf = N_("Diese Dateien sind auch mit der kleinsten Qualität nicht unter die Zielgröße gekommen:");
// A size in kB or MB (below, with the other texts of a run's end).
inline std::string Groesse(int64_t bytes);
inline std::string UeberZielZeile(const std::string& name, int64_t bytes, int32_t kB) {
    return sprache::Setze(sprache::Uebersetze("{1}: {2}, Zielgröße {3}"), {name, Groesse(bytes), Groesse(int64_t{kB} * 1000)});
}
// Files left out, each with its reason: content that is no JPEG file,
// whatever its size; a link to a file outside the chosen folder (not read,
// so no photo from elsewhere goes out with the folder); a folder with a JPG
// name.
inline constexpr auto kUebersprungenKopf = N_("Diese Dateien wurden übersprungen:");
inline std::string UebersprungenZeile(const std::string& name) {
    return sprache::Setze(sprache::Uebersetze("{1}: übersprungen, keine JPEG-Datei"), {name});
}
inline constexpr auto kVerweistNachAussen = N_("verweist auf eine Datei außerhalb des Ordners");
inline std::string AusserhalbZeile(const std::string& name) {
    return sprache::Setze(sprache::Uebersetze("{1}: übersprungen, {2}"), {name, kVerweistNachAussen.c_str()});
}
inline std::string OrdnerZeile(const std::string& name) {
    return sprache::Setze(sprache::Uebersetze("{1}: übersprungen, ist ein Ordner"), {name});
}
inline std::string ZiellosZeile(const std::string& name) {
    return sprache::Setze(sprache::Uebersetze("{1}: übersprungen, verweist auf keine vorhandene Datei"), {name});
}
// A pipe, a device or a socket under a JPG name is never opened for reading.
inline constexpr auto kKeineGewoehnlicheDatei = N_("keine gewöhnliche Datei");
// Files the structure of their bytes refuses before they are decoded.
inline constexpr auto kGrundZuWenigDaten = N_("gibt mehr Pixel an, als ihre Daten enthalten können");
inline constexpr auto kGrundZuVieleScans = N_("hat mehr Scans, als ein echtes Foto je hat");
inline constexpr auto kGrundZuVielArbeit = N_("ihre Scans gehen viel öfter über das Bild, als ihre Daten es rechtfertigen");
inline std::string GrundZuGross() {
    return sprache::Setze(sprache::Uebersetze("größer als {1} GiB, so große Fotos liest das Programm nicht"),
                          {std::to_string(kHoechstensBildbytes >> 30)});
}
// The line for a file left out for that reason.
inline std::string UebersprungenZeile(const std::string& name, Auslassung grund) {
    const auto mit = [&](const std::string& text) {
        return sprache::Setze(sprache::Uebersetze("{1}: übersprungen, {2}"), {name, text});
    };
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
inline constexpr auto kBeschaedigtKopf = N_("Diese Dateien sind beschädigt oder unvollständig; ihre verkleinerten Bilder können Fehler zeigen:");
inline std::string BeschaedigtZeile(const std::string& name) {
    return sprache::Setze(sprache::Uebersetze("{1}: beschädigt oder unvollständig"), {name});
}
// quendrix-batch --keep-going: after the run, the files it could not treat,
// one "name: Fehlertext" line each.
inline constexpr auto kFehlgeschlagenKopf = N_("Diese Dateien konnten wegen eines Fehlers nicht verkleinert werden:");
// A file whose progressive scans pass the limit no real photo reaches.
inline std::string ZuVieleScans(int64_t hoechstens) {
    return sprache::Setze(
        sprache::Uebersetze("Die Datei hat mehr als {1} Scans, so viele hat kein echtes Foto; sie wird nicht dekodiert"),
        {std::to_string(hoechstens)});
}

// ---------------------------------------------------------------- JPG count
inline constexpr auto kAnzahlAnfang = N_("Anzahl der JPG-Dateien:");
inline std::string JpgAnzahl(int32_t anzahl) {
    return sprache::Setze(sprache::Uebersetze("Anzahl der JPG-Dateien = {1}"), {std::to_string(anzahl)});
}

// ---------------------------------------------------------------- quendrix-batch
// The options with their help and man page texts are a list of their own,
// cli/Optionsliste.cpp; these are the texts of --help around them.
inline constexpr auto kHilfeBeschreibung = N_("Verkleinert alle JPG-Dateien in ORDNER und legt sie als \"klein_\" + Name im\n"
    "Unterordner \"Komprimiert\" ab. Kleine Dateien werden kopiert, größere auf die\n"
    "Pixelgröße verkleinert und so lange stärker komprimiert, bis sie unter der\n"
    "Zielgröße liegen.\n");
inline constexpr auto kHilfeWerte = N_("Ein Wert folgt als eigenes Argument oder nach einem Gleichheitszeichen:\n"
    "--kb 100 oder --kb=100.\n");
// The first sentence about Ctrl+C, the same in --help and on the man page.
inline constexpr auto kHilfeAnhalten = N_("Strg+C hält den Lauf sofort an, auch mitten in einem großen Foto.");
inline constexpr auto kHilfeAnhaltenMehr = N_("Dateien in Arbeit werden abgebrochen und nicht geschrieben, vorab Bearbeitetes\n"
    "wird verworfen; auf einem Terminal fragt quendrix-batch\n"
    "danach, ob die Ausgaben dieses Laufs in \"Komprimiert\" gelöscht werden sollen\n"
    "(Vorgabe: nein).\n"
    "SIGTERM und SIGHUP halten ebenso an, ohne zu fragen; ein zweites Signal beendet\n"
    "sofort.\n");
inline constexpr auto kHilfeRueckgabewerte = N_("Rückgabewerte: 0 fertig, 1 Fehler, 2 falscher Aufruf, 130 mit Strg+C angehalten\n"
    "(143 mit SIGTERM, 129 mit SIGHUP).\n");
inline constexpr auto kMehrMitHilfe = N_("Mehr mit --help.\n");
inline constexpr auto kOrdnerFehlt = N_("Es fehlt der Ordner.");
inline constexpr auto kNurEinOrdner = N_("Bitte nur einen Ordner angeben.");
inline std::string UnbekannteOption(const std::string& option) {
    return sprache::Setze(sprache::Uebersetze("Unbekannte Option: {1}"), {option});
}
inline std::string OptionOhneWert(const std::string& option) {
    return sprache::Setze(sprache::Uebersetze("Der Option {1} fehlt ihr Wert."), {option});
}
inline std::string KeineGanzeZahl(const std::string& option, int64_t hoechstens, const std::string& wert) {
    return sprache::Setze(sprache::Uebersetze("Der Wert von {1} muss eine ganze Zahl von 1 bis {2} sein: {3}"),
                          {option, std::to_string(hoechstens), wert});
}
// A value outside a choice; its words as --help shows them
// ("keine|datum|alle"), named "keine, datum oder alle".
inline std::string KeineAuswahl(const std::string& option, const std::string& woerter, const std::string& wert) {
    std::string erlaubt;
    std::size_t anfang = 0;
    for (std::size_t strich; (strich = woerter.find('|', anfang)) != std::string::npos; anfang = strich + 1)
        erlaubt += (erlaubt.empty() ? "" : ", ") + woerter.substr(anfang, strich - anfang);
    const std::string letztes = woerter.substr(anfang);
    if (!erlaubt.empty()) erlaubt = sprache::Setze(sprache::Uebersetze("{1} oder {2}"), {erlaubt, letztes});
    else erlaubt = letztes;
    return sprache::Setze(sprache::Uebersetze("Der Wert von {1} muss {2} sein: {3}"), {option, erlaubt, wert});
}
inline constexpr auto kOrtNurMitAlle = N_("--mit-ort gilt nur zusammen mit --metadaten alle.");
inline std::string OrdnerExistiertNicht(const std::string& pfad) {
    return sprache::Setze(sprache::Uebersetze("Der Ordner {1} existiert nicht."), {pfad});
}
inline std::string KeinOrdner(const std::string& pfad) {
    return sprache::Setze(sprache::Uebersetze("{1} ist kein Ordner."), {pfad});
}
inline constexpr auto kOrdnerLeer = N_("Der Ordner ist leer angegeben (\"\").");
// quendrix-batch --rekursiv: the clean-up question, asked once for every
// folder of the run; the line after each folder's run; the end line with
// the number of folders treated, or that the tree holds no JPG file; the
// folders that could not be treated, after the end lines (--keep-going).
inline std::string LoeschFrageBaum(const std::string& ordner) {
    return sprache::Setze(sprache::Uebersetze("Sollen die Dateien, die dieser Lauf in den Verzeichnissen Komprimiert in {1} "
                                              "und seinen Unterordnern abgelegt hat, gelöscht werden? Leere Verzeichnisse "
                                              "Komprimiert werden ebenfalls gelöscht."),
                          {ordner});
}
inline std::string OrdnerKomprimiert(const std::string& ordner) {
    return sprache::Setze(sprache::Uebersetze("{1}: Die Dateien wurden komprimiert."), {ordner});
}
inline std::string BaumKomprimiert(int64_t ordner) {
    return sprache::Setze(sprache::Mehrzahl("Die Dateien in {1} Ordner wurden komprimiert.",
                                            "Die Dateien in {1} Ordnern wurden komprimiert.", static_cast<uint64_t>(ordner)),
                          {std::to_string(ordner)});
}
inline std::string KeineJpgImBaum(const std::string& ordner) {
    return sprache::Setze(sprache::Uebersetze("In {1} und seinen Unterordnern gibt es keine JPG-Dateien."), {ordner});
}
inline constexpr auto kOrdnerFehlgeschlagenKopf = N_("Diese Ordner konnten wegen eines Fehlers nicht bearbeitet werden:");
// Appended to the clean-up question on the terminal: no is the default.
inline constexpr auto kJaNein = N_(" [j/N]");
// The answers that say yes to it: the letter of kJaNein and the word, each
// also with a capital ("j", "J", "ja", "Ja"); anything else is no.
inline bool IstJa(const std::string& antwort) {
    // The language's letter for yes, as kJaNein shows it, and its word.
    for (std::string ja : {std::string(sprache::Uebersetze("j")), std::string(sprache::Uebersetze("ja"))}) {
        if (antwort == ja) return true;
        if (!ja.empty() && ja[0] >= 'a' && ja[0] <= 'z') ja[0] = static_cast<char>(ja[0] - 'a' + 'A');
        if (antwort == ja) return true;
    }
    return false;
}
// --best-quality: the quality chosen for a file, or that it was copied.
inline std::string GewaehlteQualitaet(const std::string& name, int qualitaet) {
    return sprache::Setze(sprache::Uebersetze("{1}: Qualität {2}"), {name, std::to_string(qualitaet)});
}
inline std::string UnveraendertKopiert(const std::string& name) {
    return sprache::Setze(sprache::Uebersetze("{1}: unverändert kopiert"), {name});
}
// A copy rewritten with the chosen metadata (quendrix-batch --metadaten).
inline std::string MitMetadatenKopiert(const std::string& name) {
    return sprache::Setze(sprache::Uebersetze("{1}: kopiert, nur die Metadaten neu geschrieben"), {name});
}
// --timings: a heading, then one line per step with its time summed over the
// files (threads add up) and its share.
inline std::string ZeitanteileKopf(int64_t dateien, const std::string& sekunden) {
    return sprache::Setze(sprache::Mehrzahl("Zeitanteile über {1} Datei, zusammen {2} s:",
                                            "Zeitanteile über {1} Dateien, zusammen {2} s:", static_cast<uint64_t>(dateien)),
                          {std::to_string(dateien), sekunden});
}
inline constexpr auto kSchrittDekodieren = N_("Dekodieren");
inline constexpr auto kSchrittVerkleinern = N_("Verkleinern");
inline constexpr auto kSchrittKodieren = N_("Kodieren");
inline constexpr auto kSchrittEinAusgabe = N_("Ein-/Ausgabe");
// Time left on the progress line, "noch m:ss".
inline std::string Restzeit(long sekunden) {
    const long s = sekunden % 60;
    return sprache::Setze(sprache::Uebersetze("noch {1}:{2}"),
                          {std::to_string(sekunden / 60), (s < 10 ? "0" : "") + std::to_string(s)});
}

// ---------------------------------------------------------------- folder view
inline std::string UmbenennenFehlgeschlagen(const std::string& neu) {
    return sprache::Setze(sprache::Uebersetze("Umbenennen nach {1} ist fehlgeschlagen"), {neu});
}
inline std::string OeffnenFehlgeschlagen(const std::string& pfad) {
    return sprache::Setze(sprache::Uebersetze("Die Datei \"{1}\" kann nicht geöffnet werden"), {pfad});
}
inline std::string PapierkorbFehlgeschlagen(const std::string& name) {
    return sprache::Setze(sprache::Uebersetze("\"{1}\" konnte nicht in den Papierkorb verschoben werden"), {name});
}

// The namespace: the root, the virtual computer folder (its parsing name
// too, without any path delimiter), the home folder and the volumes.
inline constexpr auto kSchreibtisch = N_("Schreibtisch");
inline constexpr auto kComputer = N_("Computer");
inline constexpr auto kPersoenlicherOrdner = N_("Persönlicher Ordner");
inline constexpr auto kDateisystem = N_("Dateisystem");  // the volume mounted at "/"
inline std::string Laufwerksname(const std::string& name, const std::string& wurzel) {
    return name + " (" + wurzel + ")";
}

// Column headings of the entry list.
inline constexpr auto kSpalteName = N_("Name");
inline constexpr auto kSpalteGroesse = N_("Größe");
inline constexpr auto kSpalteTyp = N_("Typ");
inline constexpr auto kSpalteGeaendert = N_("Geändert");

// The entry list's context menu.
inline constexpr auto kMenueOeffnen = N_("Ö&ffnen");
inline constexpr auto kMenueUmbenennen = N_("&Umbenennen");
inline constexpr auto kMenuePapierkorb = N_("In den &Papierkorb verschieben");
inline constexpr auto kMenueEigenschaften = N_("&Eigenschaften");

// The properties box: its caption and one line per feature.
inline constexpr auto kEigenschaften = N_("Eigenschaften");
inline constexpr auto kMerkmalName = N_("Name");
inline constexpr auto kMerkmalArt = N_("Art");
inline constexpr auto kMerkmalOrt = N_("Ort");
inline constexpr auto kMerkmalGroesse = N_("Größe");
inline constexpr auto kMerkmalGeaendert = N_("Geändert");
inline constexpr auto kMerkmalKapazitaet = N_("Kapazität");
inline constexpr auto kMerkmalFrei = N_("Frei");
inline std::string Eigenschaftszeile(const std::string& merkmal, const std::string& wert) { return merkmal + ": " + wert; }
// A count of bytes, grouped as the language groups digits ("16.376.668 Bytes").
inline std::string Bytes(int64_t bytes) {
    return sprache::Setze(sprache::Uebersetze("{1} Bytes"), {sprache::Zahl(bytes)});
}
inline constexpr auto kArtDatei = N_("Datei");
inline std::string DateiMitTyp(const std::string& typ) {
    return sprache::Setze(sprache::Uebersetze("Datei ({1})"), {typ});
}
inline constexpr auto kArtOrdner = N_("Ordner");
inline constexpr auto kArtSystemordner = N_("Systemordner");
inline constexpr auto kArtLaufwerk = N_("Laufwerk");

// ---------------------------------------------------------------- desktop program
// The program's name: the caption of its boxes (the executable is named in
// lower case, the title keeps the name).
inline constexpr auto kProgrammname = N_("Quendrix");
// The boxes of the application object.
inline constexpr auto kOk = N_("OK");
inline constexpr auto kWarnung = N_("Warnung");
inline constexpr auto kJa = N_("&Ja");
inline constexpr auto kNein = N_("&Nein");
inline constexpr auto kAnwendungsfehler = N_("Anwendungsfehler");
// First line of the box for an error while the windows are created.
inline std::string AnwendungsfehlerZeile(const std::string& klasse, const std::string& modul, const std::string& adresse) {
    return sprache::Setze(sprache::Uebersetze("Exception {1} in Modul {2} bei {3}."), {klasse, modul, adresse});
}

// The error box for an error while a file is treated: the message, then
// the file's name on a line of its own.
inline std::string MitDateiname(const std::string& meldung, const std::string& name) { return meldung + "\n" + name; }

// quendrix --help and --version, printed without opening a window.
inline constexpr auto kProgrammAufruf = N_("Aufruf: quendrix [--pixel N] [--kb N] [--metadaten keine|datum|alle] [-r] [ORDNER]\n");
inline constexpr auto kProgrammHilfe = N_("Öffnet das Fenster, das alle JPG-Dateien eines Ordners verkleinert und als\n"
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
    "(mehr mit quendrix-batch --help).\n");
inline std::string ProgrammVersion(const std::string& version) { return "quendrix " + version + "\n"; }
// A line the program writes to stderr, such as why a folder given at start
// (OrdnerExistiertNicht, KeinOrdner, kOrdnerLeer) is not shown; the window
// opens all the same.
inline std::string Programmzeile(const std::string& meldung) { return "quendrix: " + meldung; }

// Started where no screen can be reached: the program ends with this line.
inline constexpr auto kKeinBildschirm = N_("quendrix: Kein Bildschirm gefunden, das Programm braucht eine grafische Oberfläche (DISPLAY oder "
    "WAYLAND_DISPLAY). Ohne Bildschirm verkleinert der Befehl quendrix-batch die Fotos eines Ordners, "
    "zum Beispiel: quendrix-batch --pixel 600 --kb 60 ORDNER (mehr mit quendrix-batch --help).");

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
            if (zehntel % 10 != 0) text += sprache::Dezimalzeichen() + std::to_string(zehntel % 10);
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
    using sprache::Mehrzahl, sprache::Uebersetze;
    const auto n = [](int64_t anzahl) { return static_cast<uint64_t>(anzahl); };
    // Each part as the first (naming the photos) and as a later one.
    const struct {
        int64_t anzahl;
        const char* erstes;
        const char* weiteres;
    } teile[] = {
        {z.verkleinert, Mehrzahl("{1} Foto verkleinert", "{1} Fotos verkleinert", n(z.verkleinert)),
         Uebersetze("{1} verkleinert")},
        {z.kopiert, Mehrzahl("{1} Foto kopiert", "{1} Fotos kopiert", n(z.kopiert)), Uebersetze("{1} kopiert")},
        {z.uebersprungen, Mehrzahl("{1} Foto übersprungen", "{1} Fotos übersprungen", n(z.uebersprungen)),
         Uebersetze("{1} übersprungen")},
        {z.beschaedigt, Mehrzahl("{1} Foto beschädigt", "{1} Fotos beschädigt", n(z.beschaedigt)),
         Uebersetze("{1} beschädigt")},
        {z.ueberZiel, Mehrzahl("{1} Foto über der Zielgröße", "{1} Fotos über der Zielgröße", n(z.ueberZiel)),
         Uebersetze("{1} über der Zielgröße")},
        {z.fehlgeschlagen, Mehrzahl("{1} Foto fehlgeschlagen", "{1} Fotos fehlgeschlagen", n(z.fehlgeschlagen)),
         Uebersetze("{1} fehlgeschlagen")},
    };
    std::string satz;
    for (const auto& t : teile) {
        if (t.anzahl == 0) continue;
        satz += (satz.empty() ? "" : ", ") + sprache::Setze(satz.empty() ? t.erstes : t.weiteres, {std::to_string(t.anzahl)});
    }
    if (satz.empty()) return Uebersetze("Kein Foto verkleinert");
    if (z.verkleinert + z.kopiert > 0)
        satz = sprache::Setze(Uebersetze("{1} – aus {2} wurden {3}"), {satz, Groesse(z.quellBytes), Groesse(z.ausgabeBytes)});
    return satz;
}
// The box at the end of a run: its title by the worst that happened, and
// the line before the sentence after a stop.
inline constexpr auto kTitelFertig = N_("Fertig");
inline constexpr auto kTitelHinweise = N_("Fertig, mit Hinweisen");
inline constexpr auto kTitelAngehalten = N_("Angehalten");
inline constexpr auto kTitelFehler = N_("Mit Fehler beendet");
inline constexpr auto kAngehalten = N_("Der Lauf wurde angehalten.");
inline constexpr auto kAngehaltenGeloescht = N_("Der Lauf wurde angehalten; die Dateien, die er abgelegt hatte, wurden gelöscht.");

}  // namespace quendrix::texte
