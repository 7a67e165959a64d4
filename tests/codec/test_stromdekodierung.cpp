// SPDX-License-Identifier: GPL-3.0-or-later
// The streamed decode against the step-by-step one: decoding straight into
// the reduction gives the bytes of the whole decode followed by the halftone
// stretch, for every kind of source, and buffers kept from picture to
// picture change nothing.
#include <filesystem>

#include "Hilfen.h"
#include "image/VerkleinerndeDekodierung.h"
#include "referenz/Codec.h"

namespace quendrix::test {
namespace {

namespace fs = std::filesystem;

// One generated source and the size it is reduced to. The source's own size sits in o, while
// breite and hoehe are the target.
struct Fall {
    const char* name;
    JpegOptionen o;
    int32_t breite, hoehe;  // target
    bool achtBit = false;   // the 8-bit decode
};

// No target exceeds its source in either direction, so each case is a reduction or keeps a side.
// 96 x 64 to 24 x 16 is exactly 4 to 1, 33 x 17 to 11 x 5 divides evenly only across (3 and 3.4),
// and 203 to 201 leaves a ratio just above 1.
std::vector<Fall> Faelle() {
    return {
        {"Spalte1xN", {.breite = 1, .hoehe = 37}, 1, 5},
        {"ZeileNx1", {.breite = 61, .hoehe = 1}, 7, 1},
        {"UngeradeGroessen", {.breite = 33, .hoehe = 17, .muster = Muster::Rauschen}, 11, 5},
        {"GenauesVielfaches", {.breite = 96, .hoehe = 64}, 24, 16},
        {"Verhaeltnis1_01", {.breite = 203, .hoehe = 101, .muster = Muster::Rauschen}, 201, 100},
        {"Verhaeltnis50", {.breite = 500, .hoehe = 350, .muster = Muster::Rauschen}, 10, 7},
        {"EineSeiteUnveraendert", {.breite = 64, .hoehe = 48}, 64, 10},
        {"AufEinPixel", {.breite = 45, .hoehe = 29, .muster = Muster::Rauschen}, 1, 1},
        {"Grau", {.breite = 77, .hoehe = 51, .komponenten = 1, .muster = Muster::Rauschen}, 20, 13},
        {"Abtastung422", {.breite = 75, .hoehe = 53, .muster = Muster::Rauschen, .abtastung = 422}, 30, 21},
        {"Abtastung444", {.breite = 75, .hoehe = 53, .muster = Muster::Rauschen, .abtastung = 444}, 30, 21},
        {"Progressiv", {.breite = 91, .hoehe = 67, .progressiv = true, .muster = Muster::Rauschen}, 40, 29},
        {"GrauProgressiv", {.breite = 91, .hoehe = 67, .komponenten = 1, .progressiv = true}, 13, 9},
        {"Restart", {.breite = 130, .hoehe = 70, .restartZeilen = 1, .muster = Muster::Rauschen}, 33, 17},
        {"Cmyk", {.breite = 50, .hoehe = 38, .komponenten = 4, .muster = Muster::Rauschen}, 19, 14},
        {"AchtBitVorgabe", {.breite = 83, .hoehe = 59, .muster = Muster::Rauschen}, 31, 22, true},
        {"AchtBitVorgabeProgressiv", {.breite = 83, .hoehe = 59, .progressiv = true}, 8, 6, true},
        {"Gross", {.breite = 1203, .hoehe = 807, .muster = Muster::Rauschen}, 600, 402},
    };
}

// The reference: the whole picture is decoded first, then its finished pixels are averaged down,
// so no reused buffer takes part.
Pixeldaten Schrittweise(const std::vector<uint8_t>& bytes, int32_t breite, int32_t hoehe, bool achtBit = false) {
    const Jpegbild bild = Dekodiert(bytes, achtBit);
    return SkaliereMitFlaechenmittel(*bild.Pixel(), breite, hoehe).Daten();
}

// The buffers belong to the caller and outlive the decoder made here, which lets a test hand the
// same ones to picture after picture. The timings are needed for the call and dropped.
Pixeldaten Gestroemt(const std::vector<uint8_t>& bytes, int32_t breite, int32_t hoehe, Dekodierspeicher& speicher,
                     bool achtBit = false) {
    VerkleinerndeDekodierung dekodierung(bytes, speicher, achtBit);
    Zeitanteile zeiten;
    return dekodierung.Verkleinere(breite, hoehe, zeiten).Daten();
}

// The format is checked on the streamed result alone, so grey and CMYK sources have to arrive as
// Echtfarbe too. A failed ASSERT leaves only this helper, and the calling test carries on. The
// mean difference is worked out only when the bytes differ.
void ErwarteGleich(const Pixeldaten& ist, const Pixeldaten& soll) {
    EXPECT_EQ(ist.format, Pixelformat::Echtfarbe);
    ASSERT_EQ(ist.breite, soll.breite);
    ASSERT_EQ(ist.hoehe, soll.hoehe);
    EXPECT_TRUE(ist.daten == soll.daten) << "mittlerer Unterschied " << MittlererUnterschied(ist, soll);
}

// One set of buffers for every picture, largest in the middle: what a
// worker sees over a run.
TEST(Stromdekodierung, GleicheBytesWieSchrittweise) {
    Dekodierspeicher speicher;
    std::vector<Fall> faelle = Faelle();
    // A separate copy, because inserting a vector's own range into itself would use iterators that
    // the growth invalidates. The 18 cases become 36 pictures, and "Gross" runs twice in a row at
    // the turn.
    const std::vector<Fall> rueckwaerts(faelle.rbegin(), faelle.rend());
    faelle.insert(faelle.end(), rueckwaerts.begin(), rueckwaerts.end());
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const auto bytes = ErzeugeJpeg(f.o);
        ErwarteGleich(Gestroemt(bytes, f.breite, f.hoehe, speicher, f.achtBit),
                      Schrittweise(bytes, f.breite, f.hoehe, f.achtBit));
    }
}

TEST(Stromdekodierung, KopfWieBeimGanzenDekodieren) {
    Dekodierspeicher speicher;
    const auto bytes = ErzeugeJpeg({.breite = 70, .hoehe = 30, .orientierung = 6});
    const Jpegbild ganz = Dekodiert(bytes);
    const VerkleinerndeDekodierung dekodierung(bytes, speicher, false);
    // Orientation 6 asks a viewer for a quarter turn, yet the size stays as stored: 70 x 30, not
    // 30 x 70.
    EXPECT_EQ(dekodierung.Breite(), 70);
    EXPECT_EQ(dekodierung.Hoehe(), 30);
    // Without this check, two empty blocks would pass the comparison below.
    EXPECT_FALSE(dekodierung.Exif().empty());
    EXPECT_EQ(dekodierung.Exif(), ganz.Daten().exif);
}

// Data that ends early decodes with grey in both ways; a file the codec
// does not take fails with the same error in both.
TEST(Stromdekodierung, FehlerWieSchrittweise) {
    Dekodierspeicher speicher;
    auto abgeschnitten = ErzeugeJpeg({.breite = 120, .hoehe = 90, .muster = Muster::Rauschen});
    abgeschnitten.resize(abgeschnitten.size() / 2);
    ErwarteGleich(Gestroemt(abgeschnitten, 31, 23, speicher), Schrittweise(abgeschnitten, 31, 23));

    const auto arithmetisch = ErzeugeJpeg({.arithmetisch = true});
    const int code = JpegFehler([&] { Dekodiert(arithmetisch); });
    // Keeps the next comparison from passing because both ways report 0.
    EXPECT_NE(code, 0);
    EXPECT_EQ(JpegFehler([&] { Gestroemt(arithmetisch, 10, 10, speicher); }), code);
    // Only the constructor runs here, so the code compared comes from before any call of
    // Verkleinere.
    EXPECT_EQ(JpegFehler([&] { VerkleinerndeDekodierung(std::vector<uint8_t>{1, 2, 3}, speicher, false); }),
              JpegFehler([&] { Dekodiert({1, 2, 3}); }));
}

// The third-party files, each reduced to a few sizes: the same pixels, or
// the same error, in both ways.
TEST(Stromdekodierung, FixturesGleichWieSchrittweise) {
    const fs::path ordner = FixturesOrdner();
    // Has to end the test, since the directory iterator throws on a missing folder.
    ASSERT_TRUE(fs::is_directory(ordner)) << ordner;
    Dekodierspeicher speicher;
    int verglichen = 0;
    for (const auto& eintrag : fs::recursive_directory_iterator(ordner)) {
        const std::string endung = eintrag.path().extension().string();
        // The comparison is case-sensitive: a file ending in ".JPG" is passed over.
        if (!eintrag.is_regular_file() || (endung != ".jpg" && endung != ".jpeg")) continue;
        SCOPED_TRACE(eintrag.path().string());
        const auto bytes = LeseBytes(eintrag.path());
        // Stays null when the whole decode fails, which the loop below uses to tell the two
        // outcomes apart.
        std::unique_ptr<Jpegbild> ganz;
        std::string fehlerGanz;
        try {
            ganz = std::make_unique<Jpegbild>(Dekodiert(bytes));
        } catch (const Fehler& e) {
            // Class and text are joined so that both must match. Exceptions of other types are not
            // caught and fail the test.
            fehlerGanz = std::string(e.Klasse()) + ": " + e.what();
        }
        for (const int teiler : {2, 7}) {
            std::string fehlerStrom;
            Pixeldaten strom;
            // A side of 5 divided by 7 gives 0, hence the lower bound of 1. With no whole picture
            // there is no size to divide, and 5 merely lets the streamed call run to its error.
            const int32_t b = ganz ? std::max(1, Pixelbreite(*ganz) / teiler) : 5;
            const int32_t h = ganz ? std::max(1, Pixelhoehe(*ganz) / teiler) : 5;
            try {
                strom = Gestroemt(bytes, b, h, speicher);
            } catch (const Fehler& e) {
                fehlerStrom = std::string(e.Klasse()) + ": " + e.what();
            }
            // Success leaves the text empty, so a file that fails in only one of the two ways is
            // caught here as well.
            EXPECT_EQ(fehlerStrom, fehlerGanz);
            if (ganz && fehlerStrom.empty()) {
                ErwarteGleich(strom, SkaliereMitFlaechenmittel(*ganz->Pixel(), b, h).Daten());
                ++verglichen;
            }
        }
    }
    // A folder without a decodable JPEG would otherwise pass with nothing compared. Each file adds
    // up to two.
    EXPECT_GT(verglichen, 0);
}

}  // namespace
}  // namespace quendrix::test
