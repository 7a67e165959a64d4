// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Optionsliste.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <sstream>

#include "cli/Optionen.h"
#include "platform/Texte.h"

namespace quendrix {

namespace {

// A whole number above 0 that fits in 32 bits, or nothing.
std::optional<int32_t> PositiveZahl(const std::string& text) {
    // Ten characters are enough for 2147483647 and keep the sum at or below 9999999999, so the
    // 64-bit arithmetic below cannot overflow. The limit counts characters, not value:
    // "00000000005" has eleven and is refused, while "0600" is read as 600.
    if (text.empty() || text.size() > 10) return std::nullopt;
    int64_t wert = 0;
    for (char c : text) {
        // A single foreign character refuses the whole text, so "+5", "-5", " 5", "1e3" and "60kB"
        // all give nothing instead of a partly read number.
        if (c < '0' || c > '9') return std::nullopt;
        // Shifts the digits read so far one decimal place: "600" runs through 6, 60 and 600.
        wert = wert * 10 + (c - '0');
    }
    // Catches what the length test lets through: "0" and "000" at the lower end, 2147483648 to
    // 9999999999 at the upper. The cast after it therefore loses nothing.
    if (wert < 1 || wert > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(wert);
}

// In the order of Metadatenwahl.
constexpr const char* kMetadatenarten[] = {"keine", "datum", "alle", nullptr};

// In the order --help and the man page show them. The man page texts are
// troff: "\-" is a hyphen of an option, ".TP" and friends are macros.
const std::array kOptionen{
    Option{"--rekursiv", "-r", "",
           N_("auch jeden Ordner unter ORDNER bearbeiten, jeden für sich mit eigenem \"Komprimiert\"; "
           "\"Komprimiert\"-Ordner und verlinkte Ordner werden übergangen"),
           N_("Auch jeden Ordner unter\n"
           ".I ORDNER\n"
           "bearbeiten, bis zu 64 Ebenen tief, jeden so, wie\n"
           ".I ORDNER\n"
           "allein bearbeitet würde: mit seinem eigenen Unterordner\n"
           ".BR Komprimiert ,\n"
           "in der Reihenfolge seiner Dateiliste.\n"
           "Die Ordner folgen in der Reihenfolge der Ordneransicht: ein Ordner, dann\n"
           "jeder seiner Unterordner mit allem darunter.\n"
           "Ordner namens\n"
           ".BR Komprimiert ,\n"
           "versteckte Ordner und symbolische Links auf Ordner werden nicht betreten; so\n"
           "gibt es keine Schleife, und nichts außerhalb von\n"
           ".I ORDNER\n"
           "wird gelesen.\n"
           "Ein Ordner ohne JPG\\-Dateien bekommt kein\n"
           ".B Komprimiert\n"
           "und wird nicht erwähnt.\n"
           "Zähler, Fortschrittsbalken und Restzeit laufen über alle Dateien aller\n"
           "Ordner; die Namen stehen mit ihrem Ordner relativ zu\n"
           ".I ORDNER\n"
           "davor, und nach jedem Ordner folgt eine Zeile\n"
           ".RI ( Ordner \": Die Dateien wurden komprimiert.\")\n"
           "mit seinen Listen.\n"
           "Ein Ordner, der sich nicht lesen lässt oder mehr als 64 Ebenen tief liegt, ist ein Fehler\n"
           "dieses Ordners: der Lauf endet dort, mit\n"
           ".B \\-\\-keep\\-going\n"
           "geht er mit den übrigen Ordnern weiter, und sie werden am Ende noch einmal\n"
           "genannt.\n"
           "Der Rückgabewert ist der des schlechtesten Ordners.\n"
           "Nach Strg+C wird einmal gefragt; ein Ja löscht die Ausgaben des Laufs in\n"
           "allen seinen Ordnern."),
           [](Optionen& o, int32_t) { o.rekursiv = true; }, nullptr, true},
    Option{"--pixel", "", "N", N_("längere Bildseite in Pixeln (Vorgabe 600)"),
           N_("Längere Bildseite der verkleinerten Bilder in Pixeln.\n"
           "Vorgabe: 600."),
           [](Optionen& o, int32_t n) { o.vorgaben.pixel = n; }, nullptr, true},
    Option{"--kb", "", "N", N_("Zielgröße je Datei in kB, 1 kB = 1000 Bytes (Vorgabe 60)"),
           N_("Zielgröße der Dateien in kB, 1 kB = 1000 Bytes.\n"
           "Vorgabe: 60."),
           [](Optionen& o, int32_t n) { o.vorgaben.kB = n; }, nullptr, true},
    Option{"--jobs", "", "N", N_("so viele Dateien gleichzeitig bearbeiten (Vorgabe: Anzahl der Kerne, höchstens 64)"),
           N_("Bis zu\n"
           ".I N\n"
           "Dateien gleichzeitig bearbeiten.\n"
           "Vorgabe: die Anzahl der Prozessorkerne, höchstens 64, und nicht mehr, als\n"
           "die Grenze für offene Dateien erlaubt (je Thread vier: Quelle und Ausgabe in\n"
           "Arbeit und zwei vorab fertige Ausgaben, die bis zu ihrer Reihe gesperrt offen\n"
           "bleiben; und Platz für die Datei, die der Lauf selbst bearbeitet, wenn sie\n"
           "noch niemand begonnen hat).\n"
           "Alle gleichzeitigen Dekodierungen teilen sich einen Arbeitsspeicher von\n"
           "2 GiB: eine Datei, deren Anteil gerade nicht hineinpasst, wartet, bis andere\n"
           "fertig sind.\n"
           "Die Ausgaben sind dabei Byte für Byte dieselben wie bei einer Datei nach der\n"
           "anderen.\n"
           "Die Dateien werden in der Reihenfolge der Liste fertig und gemeldet: die\n"
           "nächsten (zwei je Thread) werden vorab in temporäre Dateien bearbeitet, die\n"
           "größte zuerst, und erhalten ihren Namen erst, wenn sie an der Reihe sind."),
           [](Optionen& o, int32_t n) { o.jobs = std::min(n, kHoechstensJobs); }},
    Option{"--keep-going", "-k", "",
           N_("nach einer Datei, die sich nicht bearbeiten lässt, mit den anderen weitermachen; die Fehler am "
           "Ende auflisten, Rückgabewert 1"),
           N_("Nach einer Datei, die sich nicht bearbeiten lässt, mit den anderen Dateien\n"
           "weitermachen.\n"
           "Jede solche Datei steht sofort auf der Fehlerausgabe\n"
           ".RI ( Name \": \" Fehlertext ),\n"
           "und nach den übrigen Zeilen am Ende des Laufs folgen sie alle noch einmal\n"
           "unter einer Überschrift; der Rückgabewert ist dann 1.\n"
           "Ohne diese Option endet der Lauf bei der ersten solchen Datei."),
           [](Optionen& o, int32_t) { o.weiterNachFehler = true; }},
    Option{"--best-quality", "", "",
           N_("die höchste Qualität suchen, die unter der Zielgröße bleibt, statt in Stufen von 100 abwärts, und "
           "sie je Datei ausgeben"),
           N_("Statt die Qualität in Stufen von 100 abwärts zu senken, die höchste Qualität\n"
           "suchen, deren Kodierung unter der Zielgröße bleibt, und sie je Datei ausgeben.\n"
           "Die Dateien nutzen die Zielgröße so meist besser aus."),
           [](Optionen& o, int32_t) { o.vorgaben.suche = Suchweise::BesteQualitaet; }},
    Option{"--metadaten", "", "keine|datum|alle",
           N_("was die Ausgaben von den Metadaten der Fotos behalten: keine (Vorgabe; Kopien bleiben dabei "
           "unverändert und behalten alles, auch den Aufnahmeort), datum (Aufnahmezeit und Ausrichtung) oder "
           "alle (Kamera, Aufnahmewerte, Objektiv, Zeiten, Urheber und Rechte aus den EXIF-Daten, Farbprofil; "
           "nichts, was einen Ort oder ein Gerät nennt); kopierte Dateien werden dann ohne neue Kodierung "
           "umgeschrieben und behalten ihr Farbprofil"),
           N_("Was die Ausgaben von den Metadaten ihrer Fotos behalten.\n"
           ".B keine\n"
           "(Vorgabe): Verkleinerte Fotos enthalten nur das Bild; kleine Fotos werden\n"
           "Byte für Byte kopiert und behalten alles, auch die GPS\\-Position.\n"
           ".B datum\n"
           "behält nur die Aufnahmezeit (DateTimeOriginal, OffsetTimeOriginal,\n"
           "SubSecTimeOriginal) und die Ausrichtung.\n"
           ".B alle\n"
           "behält das Farbprofil (nicht, wenn die Farben nach sRGB umgerechnet wurden)\n"
           "und aus den EXIF\\-Daten nur diese Felder:\n"
           "Kamera (Make, Model, Software), Aufnahmewerte (ExposureTime, FNumber,\n"
           "ExposureProgram, ISOSpeedRatings, SensitivityType, StandardOutputSensitivity,\n"
           "RecommendedExposureIndex, ISOSpeed, ShutterSpeedValue, ApertureValue,\n"
           "BrightnessValue, ExposureBiasValue, MaxApertureValue, SubjectDistance,\n"
           "MeteringMode, LightSource, Flash, FocalLength, FocalLengthIn35mmFilm,\n"
           "ExposureIndex, SensingMethod, FileSource, SceneType, CustomRendered,\n"
           "ExposureMode, WhiteBalance, DigitalZoomRatio, SceneCaptureType, GainControl,\n"
           "Contrast, Saturation, Sharpness, SubjectDistanceRange), Objektiv\n"
           "(LensSpecification, LensMake, LensModel), Zeiten (DateTime, DateTimeOriginal,\n"
           "DateTimeDigitized, OffsetTime, OffsetTimeOriginal, OffsetTimeDigitized,\n"
           "SubSecTime, SubSecTimeOriginal, SubSecTimeDigitized), Urheber und Rechte\n"
           "(Artist, Copyright), Bildwerte (Orientation, XResolution, YResolution,\n"
           "ResolutionUnit, FocalPlaneXResolution, FocalPlaneYResolution,\n"
           "FocalPlaneResolutionUnit, ColorSpace, ExifVersion, FlashpixVersion und bei\n"
           "kopierten Fotos PixelXDimension, PixelYDimension).\n"
           "Alles andere fällt weg, weil es einen Ort oder ein Gerät nennen kann:\n"
           "GPS\\-Position, Seriennummern, Besitzer, freie Texte wie Bildbeschreibung und\n"
           "Benutzerkommentar, die Herstellerdaten (MakerNote), in EXIF gespeicherte\n"
           "XMP\\-, IPTC\\- und Photoshop\\-Daten, XMP\\-Daten, das Vorschaubild und jedes\n"
           "nicht genannte Feld; all das bleibt nur mit\n"
           ".BR \\-\\-mit\\-ort .\n"
           "Mit\n"
           ".B datum\n"
           "oder\n"
           ".B alle\n"
           "werden kleine Fotos nicht mehr Byte für Byte kopiert, sondern mit denselben\n"
           "Bilddaten und nur den gewählten Metadaten neu geschrieben; ihr Farbprofil\n"
           "behalten sie dabei immer, da ihre Pixel unverändert bleiben.\n"
           "Die Metadaten zählen zur Zielgröße."),
           [](Optionen& o, int32_t n) { o.vorgaben.metadaten = static_cast<Metadatenwahl>(n); }, kMetadatenarten,
           true},
    Option{"--mit-ort", "", "",
           N_("mit --metadaten alle auch die GPS-Position, die XMP-Daten und die übrigen EXIF-Daten (ohne "
           "Vorschaubild) behalten"),
           N_("Nur mit\n"
           ".B \\-\\-metadaten alle\n"
           "auch die GPS\\-Position, die XMP\\-Daten (samt ihrer Fortsetzung in weiteren\n"
           "Segmenten) und alle übrigen EXIF\\-Daten behalten, auch Seriennummern,\n"
           "Herstellerdaten und in EXIF gespeicherte XMP\\- und IPTC\\-Daten; nur das\n"
           "Vorschaubild fällt weiter weg."),
           [](Optionen& o, int32_t) { o.vorgaben.mitOrt = true; }},
    Option{"--timings", "", "",
           N_("am Ende die Anteile von Dekodieren, Verkleinern, Kodieren und Ein-/Ausgabe an der Arbeitszeit "
           "ausgeben (auf die Fehlerausgabe)"),
           N_("Am Ende auf der Fehlerausgabe angeben, welcher Anteil der Arbeitszeit auf\n"
           "Dekodieren, Verkleinern, Kodieren und Ein\\-/Ausgabe fiel."),
           [](Optionen& o, int32_t) { o.zeitanteile = true; }},
    Option{"--links-folgen", "", "",
           N_("auch symbolische Links auf Dateien außerhalb von ORDNER lesen; ohne diese Option werden sie "
           "übersprungen und am Ende genannt, damit kein fremdes Foto (etwa aus einem entpackten Archiv) in "
           "\"Komprimiert\" landet"),
           N_("Auch symbolische Links auf Dateien außerhalb von\n"
           ".I ORDNER\n"
           "lesen, für einen Ordner, der mit Absicht Links auf Fotos anderswo enthält.\n"
           "Ohne diese Option werden sie übersprungen und genannt (siehe oben): wer einen\n"
           "fremden Ordner verkleinert, soll kein eigenes Foto darin finden."),
           [](Optionen& o, int32_t) { o.alleLinksFolgen = true; }},
    Option{"--quiet", "-q", "", N_("nur Fehler ausgeben"), N_("Nur Fehler ausgeben."),
           [](Optionen& o, int32_t) { o.leise = true; }},
    Option{"--help", "-h", "", N_("diese Hilfe zeigen"), N_("Eine kurze Hilfe zeigen und beenden."), nullptr, nullptr, true},
    Option{"--version", "", "", N_("die Version zeigen"), N_("Die Version zeigen und beenden."), nullptr, nullptr, true},
    Option{"--", "", "", N_("jedes weitere Argument ist der Ordner, auch wenn es mit \"-\" beginnt"),
           N_("Jedes weitere Argument ist der Ordner, auch wenn es mit einem Bindestrich\n"
           "beginnt."),
           nullptr, nullptr, true},
};

constexpr std::size_t kBreite = 79;   // of a terminal line, less one
// Hilfetext pads short labels to this column and indents continuation lines by the same amount;
// both must use the one constant or the text column would no longer line up.
constexpr std::size_t kEinzug = 22;   // where the texts of the options begin

// Characters on screen: UTF-8 continuation bytes take no column.
std::size_t Spalten(const std::string& s) {
    // A continuation byte has the form 10xxxxxx, so masking with 0xC0 leaves 0x80. "für" has four
    // bytes but counts as three columns. Every code point counts as one column, whatever width the
    // terminal gives it.
    return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// TEXT broken into lines of at most kBreite columns, the first after
// ANFANG, the others indented by EINZUG spaces.
std::string Umbrochen(const std::string& anfang, const std::string& text, std::size_t einzug) {
    std::string aus = anfang, wort;
    // Counted from the last line break: a long name puts its text on a line of its own.
    const std::size_t umbruch = anfang.rfind('\n');
    // When the start contains a line break, only the part behind the last one takes up room on the
    // current line. For a long label from Hilfetext that part is just the indent, so counting
    // begins at 22 and not at the label's length.
    std::size_t spalte = Spalten(umbruch == std::string::npos ? anfang : anfang.substr(umbruch + 1));
    // Reading word by word drops the original white space: line breaks and double spaces in the
    // text do not survive. Text that needs a fixed layout must not pass through here.
    std::istringstream woerter(text);
    // The first word follows the start without a space, so the start has to bring its own gap.
    bool ersteImZeile = true;
    while (woerter >> wort) {
        const std::size_t breite = Spalten(wort);
        // The 1 is the space before the word. At column 70 a word of 8 columns still fits (70 + 1
        // + 8 = 79), one of 9 goes to the next line. The first word of a line is never moved, so a
        // word wider than the line sticks out instead of leaving an empty line before it.
        if (!ersteImZeile && spalte + 1 + breite > kBreite) {
            aus += "\n" + std::string(einzug, ' ');
            spalte = einzug;
            ersteImZeile = true;
        }
        if (!ersteImZeile) {
            aus += ' ';
            ++spalte;
        }
        aus += wort;
        spalte += breite;
        ersteImZeile = false;
    }
    // Even an empty text yields the start and a line break, so callers can append the results
    // directly to each other.
    return aus + "\n";
}

// The label used in --help: "--pixel N" or "--rekursiv, -r". It tests the first character of the
// value and short form, so an entry without them must hold "" and never nullptr.
std::string Bezeichnung(const Option& o) {
    std::string b = o.name;
    if (*o.wert) b += std::string(" ") + o.wert;
    if (*o.kurz) b += std::string(", ") + o.kurz;
    return b;
}

// Tells the options that belong to a normal run from the two that are answered at once. The usage
// line leaves those two out, and the man page synopsis gives them call lines of their own. "--"
// counts as a normal option here. The conversion to std::string makes this compare contents, not
// pointers.
bool IstRegel(const Option& o) { return std::string(o.name) != "--help" && std::string(o.name) != "--version"; }

// Plain text for troff: backslashes kept as such, hyphens as hyphens.
std::string Troff(const std::string& text) {
    // One pass over the characters, so a backslash inserted for a hyphen is not escaped a second
    // time, as it would be with two replacements in a row. "--kb" becomes "\-\-kb".
    std::string aus;
    for (char c : text) {
        if (c == '\\') aus += "\\e";
        else if (c == '-') aus += "\\-";
        else aus += c;
    }
    return aus;
}

// Goes through the list twice: first the bracketed options of the normal call, which ends with the
// folder, then one separate call for each of --help and --version.
std::string HandbuchUebersicht() {
    std::string aus = ".B quendrix\\-batch\n";
    for (const Option& o : kOptionen) {
        if (!IstRegel(o)) continue;
        // RB alternates roman and bold, IR italic and roman: the brackets stay roman, the name is
        // bold and the value italic. The value needs a macro line of its own and is inserted
        // unescaped, so it must not contain characters that troff treats specially.
        if (*o.wert) aus += ".RB [ " + Troff(o.name) + "\n.IR " + o.wert + " ]\n";
        else aus += ".RB [ " + Troff(o.name) + " ]\n";
    }
    aus += std::string(".I ") + sprache::Uebersetze("ORDNER") + "\n";
    // The .br starts a new output line; without it troff would run these calls on behind the first
    // one.
    for (const Option& o : kOptionen)
        if (!IstRegel(o)) aus += ".br\n.B quendrix\\-batch " + Troff(o.name) + "\n";
    return aus;
}

std::string HandbuchOptionen() {
    std::string aus;
    for (const Option& o : kOptionen) {
        aus += ".TP\n";
        // BI joins its arguments without a gap, hence the quoted argument that begins with a
        // space: .BI \-\-pixel " N". The value is tested before the short form, so an option with
        // both would show only its value here; no entry has both at present.
        if (*o.wert) aus += ".BI " + Troff(o.name) + " \" " + o.wert + "\"\n";
        else if (*o.kurz) aus += ".BR " + Troff(o.name) + " \", \" " + Troff(o.kurz) + "\n";
        else aus += ".B " + Troff(o.name) + "\n";
        // Goes in as it stands because the list already holds troff. Passing it through Troff
        // would turn its macros and escapes into visible text.
        aus += o.handbuch.str() + "\n";
    }
    return aus;
}

// Replaces only the first occurrence, and leaves the text unchanged without any message when the
// marker does not occur.
void Ersetze(std::string& text, const std::string& marke, const std::string& durch) {
    const std::size_t stelle = text.find(marke);
    if (stelle != std::string::npos) text.replace(stelle, marke.size(), durch);
}

}  // namespace

// A view, not a copy: the array has static storage, so the entries and pointers to them stay valid
// until the program ends.
std::span<const Option> Optionsliste() { return kOptionen; }

// Compares whole words, so neither "--pix" for "--pixel" nor the bundled "-kq" is found. The test
// for a non-empty short form keeps an empty name from matching the options that have none.
const Option* FindeOption(const std::string& name) {
    for (const Option& o : kOptionen)
        if (name == o.name || (*o.kurz && name == o.kurz)) return &o;
    return nullptr;
}

// Meant for options that take a value; LiesOptionen calls setze itself for the others. The setter
// runs only after the word has been accepted, so a thrown Nutzungsfehler leaves optionen as it
// was.
void SetzeWert(const Option& option, const std::string& wert, Optionen& optionen) {
    if (option.auswahl) {
        // Stops at the matching word or at the closing nullptr, which the next line takes as no
        // match. For --metadaten "datum" gives 1, and the setter casts that to Metadatenwahl, so
        // the order of the words is part of their meaning.
        int32_t index = 0;
        while (option.auswahl[index] && wert != option.auswahl[index]) ++index;
        if (!option.auswahl[index]) throw Nutzungsfehler{texte::KeineAuswahl(option.name, option.wert, wert)};
        option.setze(optionen, index);
        return;
    }
    const auto zahl = PositiveZahl(wert);
    if (!zahl) throw Nutzungsfehler{texte::KeineGanzeZahl(option.name, INT32_MAX, wert)};
    // The setter may narrow the number further: --jobs 100 passes the check here but is stored as
    // 64, and LiesOptionen can lower it again to suit the limit on open files.
    option.setze(optionen, *zahl);
}

// Changes i only when the value is the next word. The caller's loop then steps past it: for
// "--jobs 4" at 1 and 2, i comes back as 2 and the loop goes on at 3.
Optionswort LiesOptionswort(int argc, char** argv, int& i) {
    const std::string arg = argv[i];
    std::string name = arg, wert;
    bool mitWert = false;
    // Splits at the first "=" and only in words that begin with "--". "--pixel=800" gives
    // "--pixel" and "800", while "-k=1" stays whole and is then an unknown option.
    if (auto gleich = arg.find('='); gleich != std::string::npos && arg.rfind("--", 0) == 0) {
        name = arg.substr(0, gleich);
        wert = arg.substr(gleich + 1);
        // Kept apart from the value itself because "--pixel=" has a value that is empty. It must
        // not fetch the next word; SetzeWert refuses the empty text instead.
        mitWert = true;
    }
    const Option* option = FindeOption(name);
    // The null test comes first since the second half reads through the pointer. "--quiet=1" ends
    // here as well, and the message shows the word as typed, including the part from "=" on.
    if (!option || (mitWert && !*option->wert)) throw Nutzungsfehler{texte::UnbekannteOption(arg)};
    if (*option->wert && !mitWert) {
        if (i + 1 >= argc) throw Nutzungsfehler{texte::OptionOhneWert(name)};
        // Takes the next word whatever it looks like: in "--pixel --quiet" the second word is the
        // value, which SetzeWert then rejects as no number.
        wert = argv[++i];
    }
    // The pointer is never null at this point, and LiesOptionen relies on that when it reads the
    // name without a test.
    return {option, wert};
}

std::string Aufrufzeile() {
    std::string regeln;
    for (const Option& o : kOptionen) {
        if (!IstRegel(o)) continue;
        regeln += std::string(regeln.empty() ? "" : " ") + "[" + o.name + (*o.wert ? std::string(" ") + o.wert : "") + "]";
    }
    // Measured after translation, so continuation lines begin below the first option in any
    // language. With "Aufruf:" that is 7 + 16 = 23 columns. The space at the end is the gap before
    // the first option.
    const std::string anfang = sprache::Uebersetze("Aufruf:") + std::string(" quendrix-batch ");
    return Umbrochen(anfang, regeln + " " + sprache::Uebersetze("ORDNER"), Spalten(anfang));
}

std::string Hilfetext() {
    std::string aus = Aufrufzeile() + "\n" + texte::kHilfeBeschreibung + "\n";
    for (const Option& o : kOptionen) {
        std::string anfang = "  " + Bezeichnung(o);
        // At least two spaces must separate label and text. "  --pixel N" has 11 columns and gets
        // 11 more to reach 22. "  --metadaten keine|datum|alle" has 30, so its text begins on the
        // next line, at the same column.
        if (Spalten(anfang) + 2 > kEinzug) anfang += "\n" + std::string(kEinzug, ' ');
        else anfang += std::string(kEinzug - Spalten(anfang), ' ');
        aus += Umbrochen(anfang, o.hilfe.str(), kEinzug);
    }
    aus += std::string("\n") + texte::kHilfeWerte + "\n";
    // Only the first of these texts is wrapped, without indent; the other two are appended as they
    // are and must bring their own line breaks.
    aus += Umbrochen("", std::string(texte::kHilfeAnhalten), 0) + texte::kHilfeAnhaltenMehr + texte::kHilfeRueckgabewerte;
    return aus;
}

std::string Handbuchseite(const std::string& vorlage) {
    std::string seite = vorlage;
    // The markers are troff comment lines, so one that is not replaced does not show on the page.
    // Each marker includes its line break, and each replacement ends with one, so the following
    // line of the template still begins at its start, where troff looks for macros.
    Ersetze(seite, ".\\\" {{UEBERSICHT}}\n", HandbuchUebersicht());
    Ersetze(seite, ".\\\" {{OPTIONEN}}\n", HandbuchOptionen());
    // This text is shared with --help and is plain, so it needs escaping here, unlike the two
    // blocks above, which are finished troff.
    Ersetze(seite, ".\\\" {{ANHALTEN}}\n", Troff(texte::kHilfeAnhalten) + "\n");
    return seite;
}

// Collects three pieces in one pass: all names and short forms to offer, the names followed by a
// number, and a case branch for each option with fixed words.
std::string BashVervollstaendigung() {
    std::string alle, mitWert, auswahlen;
    for (const Option& o : kOptionen) {
        alle += std::string(alle.empty() ? "" : " ") + o.name;
        if (*o.kurz) alle += std::string(" ") + o.kurz;
        if (o.auswahl) {
            std::string woerter;
            for (const char* const* w = o.auswahl; *w; ++w) woerter += std::string(woerter.empty() ? "" : " ") + *w;
            // Builds a branch such as "--metadaten)" that offers keine, datum and alle. The words
            // stand in single quotes in the script, so none of them may contain one.
            auswahlen += std::string("        ") + o.name +
                         ")\n            mapfile -t COMPREPLY < <(compgen -W '" + woerter +
                         "' -- \"$cur\")\n            return ;;\n";
        } else if (*o.wert) {
            // Joined with "|" into a single case pattern, "--pixel|--kb|--jobs". The pattern must
            // not be empty, so the list has to keep at least one option that takes a number.
            mitWert += std::string(mitWert.empty() ? "" : "|") + o.name;
        }
    }
    // The order in the script matters: the word before the cursor is checked first, so a value is
    // not completed as a folder. Then a "--" further left switches option names off, and what
    // remains is completed with folders only. The "=" branch is there because bash by default
    // splits words at "=", so that after "--pixel=" the previous word is "=" itself.
    return "# bash completion for quendrix-batch, made from its list of options\n"
           "# (cli/Optionsliste.cpp) by make texte; not to be edited by hand.\n"
           "_quendrix_batch() {\n"
           "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]} i\n"
           "    # A number follows these; nothing to offer. A choice offers its words.\n"
           "    case $prev in\n"
           "        " + mitWert + ") return ;;\n" + auswahlen +
           "        =) return ;;\n"
           "    esac\n"
           "    local nurOrdner=0\n"
           "    for ((i = 1; i < COMP_CWORD; i++)); do\n"
           "        [[ ${COMP_WORDS[i]} == -- ]] && nurOrdner=1\n"
           "    done\n"
           "    if [[ $nurOrdner == 0 && $cur == -* ]]; then\n"
           "        mapfile -t COMPREPLY < <(compgen -W '" + alle + "' -- \"$cur\")\n"
           "        return\n"
           "    fi\n"
           "    compopt -o filenames 2>/dev/null\n"
           "    mapfile -t COMPREPLY < <(compgen -d -- \"$cur\")\n"
           "}\n"
           "complete -F _quendrix_batch quendrix-batch\n";
}

}  // namespace quendrix
