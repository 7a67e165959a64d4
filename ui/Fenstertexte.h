// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts only the window shows; those it shares with the command are in
// platform/Texte.h.
#include <cstdint>
#include <string>

#include "platform/Sprache.h"
#include "platform/Texte.h"

namespace quendrix::texte {

// The status from the click on the stop sign until the run has taken the
// request up.
inline constexpr auto kWirdAngehalten = N_("Wird angehalten ...");
// The status after a run ended by an error (the box says which).
inline constexpr auto kMitFehlerBeendet = N_("Mit Fehler beendet");
// A rename that failed, with its reason.
inline std::string UmbenennenFehlgeschlagenWeil(const std::string& neu, const std::string& grund) {
    return UmbenennenFehlgeschlagen(neu) + ": " + grund;
}

// "Öffnen" on a file whose type the desktop has no program for: endung is
// the name's ending with its dot (".xyz"), empty when it has none.
inline std::string KeinProgrammZumOeffnen(const std::string& name, const std::string& endung) {
    if (endung.empty())
        return sprache::Setze(sprache::Uebersetze("Für die Datei \"{1}\" ist kein Programm zum Öffnen eingestellt"), {name});
    return sprache::Setze(sprache::Uebersetze("Für Dateien vom Typ \"{1}\" ist kein Programm zum Öffnen eingestellt"), {endung});
}

// The main window's title, from the build's version.
inline std::string Fenstertitel(const std::string& version) {
    return sprache::Setze(sprache::Uebersetze("Quendrix Version {1}"), {version});
}
// The captions of the main window's controls, and its status before a run.
inline constexpr auto kStartknopf = N_("Erstelle komprimierte JPGs");
inline constexpr auto kEndeknopf = N_("Ende");
inline constexpr auto kInfoknopf =
    N_("Man kann keine Dateien auswählen. Alle JPG werden verkleinert. Weitere Infos  ...");
inline constexpr auto kZielgroesseBeschriftung = N_("Zielgröße der Dateien (in kB)");
inline constexpr auto kPixelBeschriftung = N_("Pixel - Bildgröße ");
inline constexpr auto kStatusAnfang = N_("Status");
// The second button of the box at the end of a run: opens "Komprimiert" in
// the file manager.
inline constexpr auto kOrdnerOeffnenKnopf = N_("&Ordner öffnen");
// No program showed that folder.
inline std::string OrdnerOeffnenFehlgeschlagen(const std::string& pfad) {
    return sprache::Setze(sprache::Uebersetze("Der Ordner \"{1}\" kann nicht geöffnet werden"), {pfad});
}

// The info window: its title and its text, a block of lines each (the
// blocks apart by an empty line; the second and third, two paragraphs, are
// broken by hand; "\t" follows a step's number or dash).
inline constexpr auto kInfofensterTitel = N_("Informationen zum Programm");
inline constexpr sprache::Text kInfotext[] = {
    N_("Informationen zum JPG-Dateiformat"),
    N_("JPG ist ein Bildformat, das im Internet weit verbreitet ist, weil es bei guter \n"
       "Bildqualität verhältnismäßig wenig Speicherplatz braucht. JPG-Dateien sind \n"
       "komprimierte Bilddateien und deshalb recht klein - anders als beim BMP-Format, bei \n"
       "dem jeder einzelne Farbpunkt (Pixel) in einem oder mehreren Bytes gespeichert wird, \n"
       "so dass solche Dateien schnell auf mehrere Megabyte anwachsen ..."),
    N_("Die Kompressionsrate einer JPG-Datei lässt sich erhöhen, um noch kleinere Dateien zu \n"
       "erhalten, allerdings auf Kosten der Bildqualität. Im Internet macht das meist wenig aus, \n"
       "anders als bei einem Foto oder Ausdruck; lange Ladezeiten beim Surfen wären lästiger ..."),
    N_("Was macht das aufgerufene Programm?"),
    N_("Das Programm verkleinert - wenn nötig - JPG-Dateien auf eine vorgewählte Bild- und Dateigröße.\n"
       "-\tEin verkleinertes Foto wird aufrecht gedreht, seine Farben in sRGB gespeichert. Welche Metadaten "
       "(Aufnahmedatum, Kamera, Ort ...) es behält, wählt man im Fenster: „Keine Metadaten“ (voreingestellt), "
       "„Nur Aufnahmedatum (ohne Ort)“ oder „Alle außer dem Ort“.\n"
       "-\tEin Foto, das nicht größer als die Zielgröße ist, wird nur kopiert - auch in seiner Pixelgröße, "
       "wenn diese größer als die gewählte ist. Bei „Keine Metadaten“ ist die Kopie unverändert und behält alle "
       "Metadaten des Originals, auch den Ort; sonst behält sie nur die gewählten."),
    N_("Wie wird das Programm bedient?\n"
       "1.\tMan wählt einen Ordner, der JPG-Dateien enthält. Die Anzahl der JPG-Dateien wird angezeigt.\n"
       "2.\tMan klickt auf den Schalter 'Erstelle komprimierte JPGs'.\n"
       "3.\tDas Programm erzeugt nun im gewählten Ordner den Unterordner 'Komprimiert' und speichert \n"
       "dort alle JPG-Dateien - eventuell verkleinert - unter fast demselben Namen - mit vorangestelltem 'klein_' \n"
       "ab. \n"
       "Das kann ein bisschen Zeit dauern ...\n"
       "4.\tFERTIG"),
    N_("Außerdem:\n"
       "-\tAuch Dateien mit der Endung .jpeg oder .jpe zählen als JPG-Dateien.\n"
       "-\tDas Programm merkt sich für den nächsten Start den Ordner, die beiden Werte, die beiden Wahlen und das Fenster.\n"
       "-\tEinen Ordner oder ein Foto kann man aus dem Dateimanager auf das Fenster ziehen.\n"
       "-\tMit \"mit Unterordnern\" wird auch jeder Ordner darunter bearbeitet, jeder mit eigenem \"Komprimiert\"; "
       "unter \"Metadaten\" wählt man, ob die Fotos ihr Aufnahmedatum behalten."),
    N_("KEINE GARANTIE FÜR DIE KORREKTHEIT DES PROGRAMMS."),
};

// Names of the windows' controls for assistive technology: the controls
// without a caption of their own, and the two labels whose text changes
// (their name is the text they show; these describe what it is).
inline constexpr auto kNameOrdnerauswahl = N_("Ordnerauswahl");
inline constexpr auto kNameDateiliste = N_("Dateiliste");
inline constexpr auto kNameStopp = N_("Stopp");
inline constexpr auto kNamePixelgroesse = N_("Pixelgröße");
inline constexpr auto kNameZielgroesse = N_("Zielgröße in kB");
inline constexpr auto kNamePfeilknoepfe = N_("Wert erhöhen oder verringern");
inline constexpr auto kNameFortschritt = N_("Fortschritt");
inline constexpr auto kBeschreibungStatus = N_("Status");
inline constexpr auto kBeschreibungAnzahl = N_("Anzahl der JPG-Dateien im gewählten Ordner");
inline constexpr auto kNameInfotext = N_("Informationstext");

// The screenshot tool.
inline constexpr auto kBildschirmfotoAufruf = N_("Aufruf: quendrix-bildschirmfoto ZIELORDNER BEISPIELORDNER");
inline constexpr auto kBeispielordnerNichtAbsolut =
    N_("quendrix-bildschirmfoto: Der Beispielordner muss ein absoluter Pfad sein.");
inline std::string BildKannNichtGeschriebenWerden(const std::string& datei) {
    return sprache::Setze(sprache::Uebersetze("quendrix-bildschirmfoto: {1} kann nicht geschrieben werden."), {datei});
}

// The preview of the selected photo: the button beside the folder chooser,
// the list's menu entry, and the dialog with its two halves.
inline constexpr auto kVorschauknopf = N_("Vorschau");
inline constexpr auto kMenueVorschau = N_("&Vorschau");
inline std::string VorschauTitel(const std::string& name) {
    return sprache::Setze(sprache::Uebersetze("Vorschau: {1}"), {name});
}
inline constexpr auto kVorschauOriginal = N_("Original");
inline constexpr auto kVorschauAusgabe = N_("Ergebnis");
inline constexpr auto kWirdBerechnet = N_("Wird berechnet ...");
inline constexpr auto kWirdUnveraendertKopiert = N_("wird unverändert kopiert");
inline std::string Qualitaet(int qualitaet) {
    return sprache::Setze(sprache::Uebersetze("Qualität {1}"), {std::to_string(qualitaet)});
}
inline std::string Pixelmasse(int32_t breite, int32_t hoehe) {
    return sprache::Setze(sprache::Uebersetze("{1} × {2} Pixel"), {std::to_string(breite), std::to_string(hoehe)});
}
// The scale both halves are shown at: whole, or output pixels per screen pixel.
inline constexpr auto kGanzesBild = N_("Ganzes Bild");
inline std::string Prozent(int prozent) {
    return sprache::Setze(sprache::Uebersetze("{1} %"), {std::to_string(prozent)});
}
inline constexpr auto kNameMassstab = N_("Maßstab");
inline constexpr auto kSchliessen = N_("Schließen");
// The folder view's folder was removed from outside; the view has moved to
// the nearest folder above it that is still there.
inline std::string OrdnerNichtMehrVorhanden(const std::string& pfad) {
    return sprache::Setze(sprache::Uebersetze("Der Ordner {1} ist nicht mehr vorhanden"), {pfad});
}
// The strip under the folder chooser: what the outputs keep of the photos'
// metadata (the choices in the order of Metadatenwahl, each with one line
// on what it does to shrunk and to copied photos), and the run over every
// folder below the chosen one; the question when the chosen folder has no
// JPG file but its subfolders do.
inline constexpr auto kMetadatenBeschriftung = N_("&Metadaten:");
inline constexpr sprache::Text kMetadatenwahl[] = {N_("Keine Metadaten"), N_("Nur Aufnahmedatum (ohne Ort)"),
                                                   N_("Alle außer dem Ort")};
inline constexpr sprache::Text kMetadatenErklaerung[] = {
    N_("Verkleinerte Fotos ohne Metadaten; kleine Fotos werden unverändert kopiert und behalten alles, auch den Ort."),
    N_("Alle Fotos behalten nur Aufnahmezeit und Ausrichtung, keinen Ort; kleine Fotos werden nur umgeschrieben "
       "und behalten ihr Farbprofil."),
    N_("Alle Fotos behalten Kamera, Aufnahmewerte, Zeiten und Urheber; Ort, Seriennummern und freie Texte fallen weg."),
};
inline constexpr auto kMitUnterordnern = N_("mit &Unterordnern");
inline constexpr auto kNameMetadaten = N_("Metadaten");
inline std::string KeineJpgAberInUnterordnern(int64_t anzahl) {
    return sprache::Setze(sprache::Uebersetze("Keine JPG-Dateien in diesem Ordner; {1} in Unterordnern – mit "
                                              "Unterordnern verkleinern?"),
                          {std::to_string(anzahl)});
}
// A run keeps to what it started with; the number fields.
inline constexpr auto kLaufBeendenFrage = N_("Ein Lauf ist im Gange. Anhalten und das Programm beenden?");
inline std::string KeineGanzeZahl(const std::string& text) {
    return sprache::Setze(sprache::Uebersetze("„{1}“ ist keine ganze Zahl"), {text});
}
// The status at a first start, with no folder remembered or given.
inline constexpr auto kOrdnerWaehlen = N_("Bitte oben einen Ordner wählen");

}  // namespace quendrix::texte
