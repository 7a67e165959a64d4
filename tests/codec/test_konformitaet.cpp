// SPDX-License-Identifier: GPL-3.0-or-later
// The third-party files of tests/fixtures, checked against the results listed
// in their README (what the system's libjpeg does with each), with the codec's own
// rules: arithmetic coding fails in the decode with #1, four components are
// converted, and a frame without a scan counts as no image (#51).
#include <fstream>
#include <regex>
#include <set>

#include "Hilfen.h"
#include "referenz/Codec.h"

namespace quendrix::test {
namespace {

struct Eintrag {
    std::string datei, aufbau, ergebnis, herkunft, lizenz;
};

std::vector<Eintrag> LiesTabelle(const std::filesystem::path& readme) {
    std::vector<Eintrag> e;
    std::ifstream f(readme);
    std::string zeile;
    while (std::getline(f, zeile)) {
        if (zeile.rfind("| `", 0) != 0) continue;
        std::vector<std::string> spalten;
        std::size_t pos = 1, bis;
        while ((bis = zeile.find(" |", pos)) != std::string::npos) {
            std::string s = zeile.substr(pos, bis - pos);
            s.erase(0, s.find_first_not_of(' '));
            spalten.push_back(s);
            pos = bis + 2;
        }
        if (spalten.size() < 4) continue;
        spalten.resize(7);
        const std::string& d = spalten[0];
        e.push_back({d.substr(d.find('`') + 1, d.rfind('`') - d.find('`') - 1), spalten[2], spalten[3],
                     spalten[5], spalten[6]});
    }
    return e;
}

// Every file of the folder has its row, with where it comes from and its
// licence; every row names a file that is there.
TEST(Konformitaet, JedeTestdateiMitHerkunftUndLizenz) {
    namespace fs = std::filesystem;
    const fs::path ordner = FixturesOrdner();
    ASSERT_TRUE(fs::is_directory(ordner)) << ordner;
    std::set<std::string> gelistet;
    for (const Eintrag& e : LiesTabelle(ordner / "README.md")) {
        SCOPED_TRACE(e.datei);
        EXPECT_TRUE(gelistet.insert(e.datei).second) << "zweimal gelistet";
        EXPECT_TRUE(fs::is_regular_file(ordner / e.datei)) << "fehlt";
        EXPECT_FALSE(e.herkunft.empty());
        EXPECT_FALSE(e.lizenz.empty());
    }
    std::size_t dateien = 0;
    for (const auto& eintrag : fs::recursive_directory_iterator(ordner)) {
        if (!eintrag.is_regular_file() || eintrag.path() == ordner / "README.md") continue;
        ++dateien;
        EXPECT_TRUE(gelistet.count(eintrag.path().lexically_relative(ordner).string()))
            << eintrag.path() << " steht nicht in der Tabelle";
    }
    EXPECT_EQ(dateien, gelistet.size());
}

TEST(Konformitaet, Testdateien) {
    const std::filesystem::path ordner = FixturesOrdner();
    ASSERT_TRUE(std::filesystem::is_directory(ordner)) << ordner;
    const auto tabelle = LiesTabelle(ordner / "README.md");
    ASSERT_FALSE(tabelle.empty());

    const std::regex dekodiert(R"(decodes OK, out (\d+)x(\d+)x(\d))");
    const std::regex fehler(R"(error # ?(\d+) in header)");
    for (const Eintrag& e : tabelle) {
        SCOPED_TRACE(e.datei);
        const std::string pfad = (ordner / e.datei).string();
        ASSERT_TRUE(std::filesystem::is_regular_file(pfad)) << "fehlt";
        std::smatch m;
        Jpegbild bild;
        if (std::regex_search(e.ergebnis, m, fehler)) {
            int erwartet = std::stoi(m[1]);
            if (erwartet == 59) erwartet = 51;  // frame header, then no scan
            EXPECT_EQ(JpegFehler([&] { bild = LoadJpeg(pfad); }), erwartet);
        } else if (std::regex_search(e.ergebnis, m, dekodiert)) {
            const int breite = std::stoi(m[1]), hoehe = std::stoi(m[2]), kanaele = std::stoi(m[3]);
            ASSERT_EQ(JpegFehler([&] { bild = LoadJpeg(pfad); }), 0);
            EXPECT_EQ(Pixelbreite(bild), breite);
            EXPECT_EQ(Pixelhoehe(bild), hoehe);
            EXPECT_EQ(bild.Daten().grau, kanaele == 1);
            const bool arithmetisch = e.aufbau.rfind("SOF9 ", 0) == 0 || e.aufbau.rfind("SOF10 ", 0) == 0;
            const int code = JpegFehler([&] { DekodierePixel(bild); });
            if (arithmetisch) {
                EXPECT_EQ(code, 1);
                continue;
            }
            ASSERT_EQ(code, 0);
            // Cut off right after its scan header: a photo of real size is
            // decoded all the same, grey, and told as damaged.
            if (e.datei == "corrupt/pillow_ultrahdr.jpg") {
                EXPECT_TRUE(bild.Daten().beschaedigt);
            }
            const Pixeldaten& p = bild.Pixel()->Daten();
            EXPECT_EQ(p.breite, breite);
            EXPECT_EQ(p.hoehe, hoehe);
            EXPECT_EQ(p.format, kanaele == 1 ? Pixelformat::Palette : Pixelformat::Echtfarbe);
            // Every decodable file also encodes.
            const auto bytes = Kodiert(bild, 70);
            ASSERT_GE(bytes.size(), 4u);
            EXPECT_EQ(bytes[3], 0xE0);
            EXPECT_EQ(bytes[bytes.size() - 1], 0xD9);
        } else if (e.ergebnis.find("0 bytes") != std::string::npos) {
            bild = LoadJpeg(pfad);
            EXPECT_EQ(Pixelbreite(bild), 0);
            EXPECT_EQ(JpegFehler([&] { DekodierePixel(bild); }), 42);
        } else {
            ADD_FAILURE() << "unbekanntes Ergebnis: " << e.ergebnis;
        }
    }
}

}  // namespace
}  // namespace quendrix::test
