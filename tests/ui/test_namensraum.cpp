// SPDX-License-Identifier: GPL-3.0-or-later
// The namespace of the folder view, without any widget: the root's entries,
// the computer folder, parsing and display names, the way for a path and the
// child path.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "Namensraum.h"
#include "Umwandlung.h"
#include "Testbilder.h"
#include "platform/Dateisystem.h"
#include "platform/Fehler.h"
#include "platform/Texte.h"

using namespace quendrix;
using namespace quendrix::ui;
namespace fs = std::filesystem;

namespace {

// A home folder of the test's own, so the root holds only what a test puts
// on its desktop.
class NamensraumTest : public ::testing::Test {
protected:
    // The old values are copied into std::string before the first setenv, because a pointer from
    // getenv may no longer be valid once the environment changes.
    NamensraumTest() {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME"}) {
            const char* wert = std::getenv(name);
            // An unset variable is kept as nullopt, apart from one that is set but empty, so the
            // destructor can tell which to unset again.
            vorher_.push_back({name, wert ? std::optional<std::string>(wert) : std::nullopt});
        }
        setenv("HOME", heim_.Str().c_str(), 1);
        // Without this a configuration directory inherited from the environment would still point
        // outside the temporary home.
        setenv("XDG_CONFIG_HOME", (heim_ / ".config").string().c_str(), 1);
    }
    // The body runs before the members are destroyed, so the environment stops naming the
    // temporary folder before heim_ goes away. The next test then starts from the values that
    // stood before.
    ~NamensraumTest() override {
        for (const auto& [name, wert] : vorher_) {
            if (wert)
                setenv(name, wert->c_str(), 1);
            else
                unsetenv(name);
        }
    }

    // Only builds the path. A test that needs the desktop has to create the folder itself, and
    // OhneSchreibtischordnerStehtDasHeimDahinter relies on it being absent.
    fs::path Schreibtisch() const { return heim_ / "Desktop"; }
    std::string Heim() const { return heim_.Str(); }

    test::TempOrdner heim_;

private:
    // The names are string literals, so the stored pointers stay valid until the destructor uses
    // them.
    std::vector<std::pair<const char*, std::optional<std::string>>> vorher_;
};

// The temporary stream is closed at the end of the statement, so the content is in the file when
// the function returns. The parent folder has to exist already.
void Datei(const fs::path& p, const std::string& inhalt = "x") { std::ofstream(p) << inhalt; }

// Keeps the order of the entries, so comparing the result checks the sorting as well as the
// content.
std::vector<std::string> Pfade(const std::vector<Eintrag>& eintraege) {
    std::vector<std::string> pfade;
    for (const Eintrag& e : eintraege) pfade.push_back(e.pfad);
    return pfade;
}

}  // namespace

TEST_F(NamensraumTest, WurzelZeigtComputerHeimUndDenSchreibtisch) {
    fs::create_directories(Schreibtisch() / "Projekt");
    Datei(Schreibtisch() / "liesmich.txt");
    Datei(Schreibtisch() / ".versteckt");
    // Lies in the home folder but not on the desktop, so it must not show up in the root. With the
    // hidden file left out as well, four entries remain.
    Datei(heim_ / "nur-im-heim.txt");

    EXPECT_EQ(Namensraum::Schreibtisch(), Schreibtisch().string());
    const std::vector<Eintrag> wurzel = Namensraum::Eintraege({});
    // Stops the test here if the count is wrong, so the indexing below stays within the vector.
    ASSERT_EQ(wurzel.size(), 4u);
    EXPECT_EQ(wurzel[0].pfad, texte::kComputer);
    EXPECT_EQ(wurzel[0].name, texte::kComputer);
    EXPECT_EQ(wurzel[0].art, Eintragsart::Computer);
    EXPECT_EQ(wurzel[1].pfad, Heim());
    EXPECT_EQ(wurzel[1].name, texte::kPersoenlicherOrdner);
    EXPECT_EQ(wurzel[1].art, Eintragsart::Heim);
    EXPECT_EQ(wurzel[2].pfad, (Schreibtisch() / "Projekt").string());
    EXPECT_EQ(wurzel[2].art, Eintragsart::Ordner);
    EXPECT_EQ(wurzel[3].pfad, (Schreibtisch() / "liesmich.txt").string());
    EXPECT_EQ(wurzel[3].art, Eintragsart::Datei);
    for (const Eintrag& e : wurzel) EXPECT_EQ(e.IstOrdner(), e.art != Eintragsart::Datei) << e.pfad;
    EXPECT_EQ(Namensraum::Pfad({}), Schreibtisch().string());
}

// Without a desktop folder the home folder stands behind the root.
TEST_F(NamensraumTest, OhneSchreibtischordnerStehtDasHeimDahinter) {
    // No desktop folder is created, so the root lists the two fixed entries and then the content
    // of the home folder itself.
    Datei(heim_ / "brief.txt");
    EXPECT_EQ(Namensraum::Schreibtisch(), Heim());
    const std::vector<std::string> pfade = Pfade(Namensraum::Eintraege({}));
    const std::vector<std::string> erwartet{texte::kComputer, Heim(), (heim_ / "brief.txt").string()};
    EXPECT_EQ(pfade, erwartet);
}

TEST_F(NamensraumTest, ComputerZeigtDasWurzeldateisystemZuerst) {
    const std::vector<Eintrag> laufwerke = Namensraum::Eintraege({texte::kComputer});
    ASSERT_FALSE(laufwerke.empty());
    EXPECT_EQ(laufwerke[0].pfad, std::string(1, kTrenner));
    EXPECT_EQ(laufwerke[0].name, texte::Laufwerksname(texte::kDateisystem, "/"));
    // Which volumes follow the first depends on the machine, so only what holds for each of them
    // is checked.
    for (const Eintrag& l : laufwerke) {
        EXPECT_EQ(l.art, Eintragsart::Laufwerk);
        // Like a drive root: the file-name part of the parsing name is empty.
        EXPECT_EQ(Dateiname(l.pfad), "") << l.pfad;
    }
    // The computer folder's parsing name is its plain name, without a delimiter.
    EXPECT_EQ(Namensraum::Pfad({texte::kComputer}), texte::kComputer);
}

TEST_F(NamensraumTest, OrdnerInListenreihenfolge) {
    const fs::path ordner = heim_ / "fotos";
    fs::create_directories(ordner / "unter");
    fs::create_directories(ordner / "Urlaub.jpg");
    // The names tell the sort rules apart: "A.JPG" comes before "b.jpg" despite its case, and
    // "bild2" before "bild10" because digits count as numbers. "Urlaub.jpg" above is a folder and
    // has to stay among the folders despite its ending.
    for (const char* n : {"b.jpg", "A.JPG", "bild10.jpg", "bild2.jpg", ".versteckt.jpg"}) Datei(ordner / n);
    // Twelve bytes but eleven characters, since "ö" takes two bytes in UTF-8. The size check below
    // therefore expects 12.
    Datei(ordner / "notiz.txt", "zwölf Bytes");

    const std::vector<Eintrag> eintraege = Namensraum::Eintraege({Heim(), ordner.string()});
    std::vector<std::string> namen;
    for (const Eintrag& e : eintraege) namen.push_back(e.name);
    const std::vector<std::string> erwartet{"unter", "Urlaub.jpg", "A.JPG", "b.jpg", "bild2.jpg", "bild10.jpg", "notiz.txt"};
    EXPECT_EQ(namen, erwartet);
    EXPECT_EQ(eintraege[1].art, Eintragsart::Ordner);
    EXPECT_EQ(eintraege.back().pfad, (ordner / "notiz.txt").string());
    EXPECT_EQ(eintraege.back().groesse, 12);
}

TEST_F(NamensraumTest, UnlesbarerOrdnerWirftEInOutError) {
    // A missing folder is reported by an exception and not as an empty result, so a caller can
    // tell the two apart.
    EXPECT_THROW(Namensraum::Eintraege({(heim_ / "gibt-es-nicht").string()}), Dateifehler);
}

TEST_F(NamensraumTest, Anzeigenamen) {
    // With the desktop present, the root and the home folder are two different places, each with
    // its own fixed name. Below them the last part of the path is the name, and "Bilder" need not
    // exist for that.
    fs::create_directories(Schreibtisch());
    EXPECT_EQ(Namensraum::Anzeigename({}), AlsText(texte::kSchreibtisch));
    EXPECT_EQ(Namensraum::Anzeigename({texte::kComputer}), AlsText(texte::kComputer));
    EXPECT_EQ(Namensraum::Anzeigename({Heim()}), AlsText(texte::kPersoenlicherOrdner));
    EXPECT_EQ(Namensraum::Anzeigename({texte::kComputer, "/"}),
              QString::fromUtf8(texte::Laufwerksname(texte::kDateisystem, "/")));
    EXPECT_EQ(Namensraum::Anzeigename({texte::kComputer, "/", "/usr"}), QStringLiteral("usr"));
    EXPECT_EQ(Namensraum::Anzeigename({Heim(), Heim() + "/Bilder"}), QStringLiteral("Bilder"));
}

TEST_F(NamensraumTest, WegFuerPfadeUnterSchreibtischUndHeim) {
    // Needed so that the desktop counts as the root. Its own way is then empty, and paths below it
    // start directly with their first folder, without a level for the home.
    fs::create_directories(Schreibtisch());
    const std::string s = Schreibtisch().string();
    const std::string h = Heim();
    struct Fall {
        std::string eingabe;
        Ordnerweg weg;
    };
    // Doubled and trailing delimiters, "." and ".." are resolved without the folders existing:
    // "/Bilder/../Fotos\xFF/." below the home gives just the home and "Fotos\xFF".
    const std::vector<Fall> faelle{
        {s, {}},
        {s + "/", {}},
        {s + "/a/b", {s + "/a", s + "/a/b"}},
        {s + "//a/./b/", {s + "/a", s + "/a/b"}},
        {h, {h}},
        {h + "/Bilder/2024", {h, h + "/Bilder", h + "/Bilder/2024"}},
        // A name that only begins like the desktop is no level of it.
        {s + "X/c", {h, s + "X", s + "X/c"}},
        // Names are bytes: one that is no UTF-8 stays as it is.
        {s + "/Fotos \xE4lter/2024", {s + "/Fotos \xE4lter", s + "/Fotos \xE4lter/2024"}},
        {h + "/Bilder/../Fotos\xFF/.", {h, h + "/Fotos\xFF"}},
        {texte::kComputer, {texte::kComputer}},
    };
    for (const Fall& f : faelle) {
        const std::optional<Ordnerweg> weg = Namensraum::WegFuer(f.eingabe);
        ASSERT_TRUE(weg.has_value()) << f.eingabe;
        EXPECT_EQ(*weg, f.weg) << f.eingabe;
        // The way back: Pfad returns the last level of a way, and the desktop's path for the empty
        // one.
        EXPECT_EQ(Namensraum::Pfad(*weg), f.weg.empty() ? s : f.weg.back()) << f.eingabe;
    }
    // Empty and relative texts name no place. "Computer" alone is accepted above, but it is no
    // prefix for a path.
    for (const std::string eingabe : {"", "fotos", "fotos/2024", "Computer/x"})
        EXPECT_FALSE(Namensraum::WegFuer(eingabe).has_value()) << eingabe;
}

// A path outside desktop and home goes through the computer folder and the
// volume that holds it, one level per folder.
TEST_F(NamensraumTest, WegFuerPfadeDurchDenComputer) {
    const std::optional<Ordnerweg> weg = Namensraum::WegFuer("/usr//lib/./");
    ASSERT_TRUE(weg.has_value());
    // With "/" as the volume the way is "Computer", "/", "/usr", "/usr/lib". If "/usr" is a volume
    // of its own there are only three levels, so just the minimum is required.
    ASSERT_GE(weg->size(), 3u);
    EXPECT_EQ((*weg)[0], texte::kComputer);
    bool istLaufwerk = false;
    for (const Eintrag& l : Namensraum::Laufwerke()) istLaufwerk = istLaufwerk || l.pfad == (*weg)[1];
    EXPECT_TRUE(istLaufwerk) << (*weg)[1];
    EXPECT_EQ(weg->back(), "/usr/lib");
    // Starts at the fourth level, where both the level and its parent are folders below the
    // volume. For "/usr/lib" on "/" that is one step: "/usr" joined with "lib".
    for (std::size_t k = 3; k < weg->size(); ++k)
        EXPECT_EQ((*weg)[k], Namensraum::KindPfad((*weg)[k - 1], Dateiname((*weg)[k])));
}

TEST(KindPfad, EinTrennerZwischenOrdnerUndName) {
    const std::string t(1, kTrenner);
    EXPECT_EQ(Namensraum::KindPfad(t, "usr"), t + "usr");
    EXPECT_EQ(Namensraum::KindPfad(t + "usr", "lib"), Verbinde(t + "usr", "lib"));
    // A folder that already ends in a delimiter, as a volume's path may, gets no second one:
    // "/mnt/stick/" and "fotos" give "/mnt/stick/fotos".
    EXPECT_EQ(Namensraum::KindPfad(t + "mnt" + t + "stick" + t, "fotos"), t + "mnt" + t + "stick" + t + "fotos");
}
