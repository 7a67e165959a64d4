// SPDX-License-Identifier: GPL-3.0-or-later
// The choice of the language and the catalogue reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <map>
#include <string>

#include "platform/Sprache.h"

using namespace quendrix::sprache;
namespace fs = std::filesystem;

namespace {

// The catalogue folder the build made for these tests (po file beside this one).
const std::string kProbeordner = QUENDRIX_PROBEKATALOG;

// Keeping the variables in a map leaves the real process environment untouched, and an absent name
// stays distinct from one set to an empty value.
struct Umgebung {
    std::map<std::string, std::string> werte;
};
// Lies takes only a name, so its map has to come through this pointer. It must be set before Lies
// runs and is usable only while the pointed-to table lives.
const Umgebung* aktuelle = nullptr;
// Answers as getenv does: nullptr for an unset name, "" for an empty value. The pointer leads into
// the map's own string, so nothing is copied.
const char* Lies(const char* name) {
    const auto it = aktuelle->werte.find(name);
    return it == aktuelle->werte.end() ? nullptr : it->second.c_str();
}

class Sprachwahl : public ::testing::Test {
protected:
    // The chosen language outlasts a test, so each one hands German back; the broken-catalogue
    // test, for one, ends with English chosen.
    void TearDown() override { WaehleSprache(Sprache::Deutsch, ""); }
};

}  // namespace

TEST_F(Sprachwahl, NachDerUmgebung) {
    // With LANGUAGE "fr:de:en", fr is passed over and de wins. If the list holds nothing usable,
    // as "fr" alone, LANG decides again: de_DE gives German, not the English that a French LANG
    // gives.
    const struct {
        Umgebung umgebung;
        Sprache erwartet;
    } faelle[] = {
        {{}, Sprache::Deutsch},
        {{{{"LANG", "C"}}}, Sprache::Deutsch},
        {{{{"LANG", "POSIX"}}}, Sprache::Deutsch},
        {{{{"LANG", "C.UTF-8"}}}, Sprache::Deutsch},
        {{{{"LANG", "de_DE.UTF-8"}}}, Sprache::Deutsch},
        {{{{"LANG", "de_AT@euro"}}}, Sprache::Deutsch},
        {{{{"LANG", "en_US.UTF-8"}}}, Sprache::Englisch},
        {{{{"LANG", "en_GB.UTF-8"}}}, Sprache::Englisch},
        // A language without a catalogue reads English.
        {{{{"LANG", "fr_FR.UTF-8"}}}, Sprache::Englisch},
        // LC_ALL before LC_MESSAGES before LANG.
        {{{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}}}, Sprache::Englisch},
        {{{{"LC_ALL", "de_DE.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}}}, Sprache::Deutsch},
        {{{{"LC_ALL", "C"}, {"LANG", "en_US.UTF-8"}}}, Sprache::Deutsch},
        {{{{"LC_ALL", ""}, {"LANG", "en_US.UTF-8"}}}, Sprache::Englisch},
        // LANGUAGE: the first language spoken here, ignored under C.
        {{{{"LANG", "fr_FR.UTF-8"}, {"LANGUAGE", "fr:de:en"}}}, Sprache::Deutsch},
        {{{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "en_GB:de"}}}, Sprache::Englisch},
        {{{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "fr"}}}, Sprache::Deutsch},
        {{{{"LANG", "C"}, {"LANGUAGE", "en"}}}, Sprache::Deutsch},
    };
    for (const auto& fall : faelle) {
        // Must come before SpracheDerUmgebung, which reads the case through Lies. The loop
        // variable is a reference, so the pointer leads to the table's own element.
        aktuelle = &fall.umgebung;
        std::string beschreibung;
        for (const auto& [name, wert] : fall.umgebung.werte) beschreibung += name + "=" + wert + " ";
        EXPECT_EQ(SpracheDerUmgebung(Lies), fall.erwartet) << beschreibung;
    }
}

TEST_F(Sprachwahl, KatalogUebersetztMitSeinerPluralregel) {
    // The probe catalogue stands under "en", the folder the English one uses.
    WaehleSprache(Sprache::Englisch, kProbeordner);
    EXPECT_STREQ(Uebersetze("Fertig!"), "Gotowe!");
    EXPECT_EQ(N_("Fertig!").str(), "Gotowe!");
    // Unknown and empty translations keep the German text.
    EXPECT_STREQ(Uebersetze("Unbekannt"), "Unbekannt");
    EXPECT_STREQ(Uebersetze("Übersetzt ohne Text"), "Übersetzt ohne Text");
    // The translation swaps the order, yet each value follows its number: {1} is 3 and {2} is 40,
    // giving "40: 3".
    EXPECT_EQ(Setze(Uebersetze("{1} von {2}"), {"3", "40"}), "40: 3");
    // Polish needs three forms: 1 alone, then endings 2 to 4 except 12 to 14, then the rest. So 22
    // takes "pliki", while 12 and 112 take "plików" although they also end in 2.
    const struct {
        uint64_t n;
        const char* form;
    } formen[] = {{1, "{1} plik"}, {2, "{1} pliki"}, {4, "{1} pliki"}, {5, "{1} plików"},
                  {12, "{1} plików"}, {22, "{1} pliki"}, {0, "{1} plików"}, {112, "{1} plików"}};
    // Mehrzahl only picks the form; {1} is still in the result and has to be filled in separately.
    for (const auto& f : formen) EXPECT_STREQ(Mehrzahl("{1} Datei", "{1} Dateien", f.n), f.form) << f.n;

    // The same folder is passed again, showing that German ignores the catalogue and uses its own
    // rule: singular for 1, plural for 0.
    WaehleSprache(Sprache::Deutsch, kProbeordner);
    EXPECT_STREQ(Uebersetze("Fertig!"), "Fertig!");
    EXPECT_STREQ(Mehrzahl("{1} Datei", "{1} Dateien", 1), "{1} Datei");
    EXPECT_STREQ(Mehrzahl("{1} Datei", "{1} Dateien", 0), "{1} Dateien");
}

TEST_F(Sprachwahl, KaputterKatalogLaesstDeutsch) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path ordner = fs::temp_directory_path() / ("quendrix-sprache-" + std::to_string(::getpid()));
    const fs::path mo = ordner / "en/LC_MESSAGES/quendrix.mo";
    fs::create_directories(mo.parent_path());
    std::ifstream probe(kProbeordner + "/en/LC_MESSAGES/quendrix.mo", std::ios::binary);
    // The extra parentheses around the first argument stop this from being parsed as a function
    // declaration.
    const std::string ganz((std::istreambuf_iterator<char>(probe)), std::istreambuf_iterator<char>());
    // Stops here if the catalogue could not be read, since the write to byte 13 and the size minus
    // 3 below need a file of real length.
    ASSERT_GT(ganz.size(), 100u);
    // Cut at several points, and with an offset pointing past the end.
    std::string weit = ganz;
    // In the MO format bytes 12 to 15 hold the offset of the table of original strings. With the
    // low byte first, 0x7f in byte 13 makes it at least 32512.
    weit[13] = '\x7f';
    // 20 bytes end inside the 28-byte header, 40 end shortly after it, and three missing bytes
    // hurt only the tail. The 64 zero bytes lack the magic number.
    for (const std::string& inhalt : {ganz.substr(0, 20), ganz.substr(0, 40), ganz.substr(0, ganz.size() - 3), weit,
                                      std::string(64, '\0')}) {
        // The temporary stream closes at the end of this statement, so the content is on file
        // before WaehleSprache looks for it.
        std::ofstream(mo, std::ios::binary | std::ios::trunc) << inhalt;
        WaehleSprache(Sprache::Englisch, ordner.string());
        EXPECT_STREQ(Uebersetze("Fertig!"), "Fertig!") << inhalt.size();
    }
    fs::remove_all(ordner);
}

TEST_F(Sprachwahl, SetzeUndZahl) {
    EXPECT_EQ(Setze("{1} von {2}", {"a", "b"}), "a von b");
    EXPECT_EQ(Setze("{2}{1}{2}", {"a", "b"}), "bab");
    // Unknown numbers, other braces and "{{" stay text.
    EXPECT_EQ(Setze("{3} {x} {} {{1} {", {"a"}), "{3} {x} {} {1} {");
    // An inserted value is not searched for placeholders again; otherwise the result would be "b".
    EXPECT_EQ(Setze("{1}", {"{2}", "b"}), "{2}");

    // Groups of three count from the right and the sign is not a digit: 999 stays whole, 1000 gets
    // the first separator.
    const struct {
        Sprache sprache;
        int64_t wert;
        const char* text;
    } zahlen[] = {{Sprache::Deutsch, 16376668, "16.376.668"}, {Sprache::Englisch, 16376668, "16,376,668"},
                  {Sprache::Deutsch, 999, "999"},           {Sprache::Deutsch, 1000, "1.000"},
                  {Sprache::Deutsch, -1234567, "-1.234.567"}, {Sprache::Englisch, 0, "0"}};
    for (const auto& z : zahlen) {
        // The separators follow the language, not the catalogue: the probe texts are Polish, yet
        // English still groups with commas.
        WaehleSprache(z.sprache, kProbeordner);
        EXPECT_EQ(Zahl(z.wert), z.text);
    }
    WaehleSprache(Sprache::Englisch, kProbeordner);
    EXPECT_EQ(Dezimalzeichen(), '.');
    WaehleSprache(Sprache::Deutsch, kProbeordner);
    EXPECT_EQ(Dezimalzeichen(), ',');
}
