// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding and encoding with generated fixtures.
#include "Hilfen.h"
#include "image/Ausrichtung.h"
#include "image/Kodierung.h"
#include "referenz/Codec.h"

namespace quendrix::test {
namespace {

// ------------------------------------------------------------------ decoding

struct DekodierFall {
    // Becomes the last part of the test's name through the generator at the end of the
    // instantiation, so it must be unique there and hold only letters, digits and underscores.
    const char* name;
    JpegOptionen o;
};

// GoogleTest finds this by argument lookup and prints the case's name in its messages; without it
// the parameter would appear as a dump of its bytes.
void PrintTo(const DekodierFall& f, std::ostream* os) { *os << f.name; }

// The plain TESTs below share this suite name but do not derive from the class. The parameterised
// cases register under the prefix "Erzeugt/", which keeps the two groups apart.
class Dekodieren : public ::testing::TestWithParam<DekodierFall> {};

// Goes through the two stages of a decode. Loading alone must already give size and greyness from
// the header, and DekodierePixel then supplies the pixels, which are compared with the generated
// pattern within a tolerance, since JPEG is lossy.
TEST_P(Dekodieren, GibtDasMusterInVollerGroesse) {
    const JpegOptionen& o = GetParam().o;
    Jpegbild bild = LadeJpegAusSpeicher(ErzeugeJpeg(o));
    const bool grau = o.komponenten == 1;
    EXPECT_EQ(Pixelbreite(bild), o.breite);
    EXPECT_EQ(Pixelhoehe(bild), o.hoehe);
    EXPECT_EQ(bild.Daten().grau, grau);

    DekodierePixel(bild);
    const Pixeldaten& p = bild.Pixel()->Daten();
    ASSERT_EQ(p.breite, o.breite);
    ASSERT_EQ(p.hoehe, o.hoehe);
    // An assertion rather than an expectation, because the error measure at the end reads the
    // pixels and needs the buffer complete.
    ASSERT_EQ(p.daten.size(), p.Zeilenlaenge() * p.hoehe);
    if (grau) {
        ASSERT_EQ(p.format, Pixelformat::Palette);
        // Grey pictures come out as palette indices, so the palette has to consist of greys and
        // stay within the same limit of 236 entries as a quantised colour picture.
        EXPECT_LE(p.palette.size(), 236u);
        for (const Palettenfarbe& f : p.palette) EXPECT_TRUE(f.r == f.g && f.g == f.b);
    } else {
        EXPECT_EQ(p.format, Pixelformat::Echtfarbe);
    }
    // Hard edges (quadrants) lose a little more to chroma sampling.
    EXPECT_LT(MittlererFehler(p, o.muster, grau), o.muster == Muster::Quadranten ? 6.0 : 4.0);
}

// Options not named in a case keep their defaults. Designated initialisers must follow the order
// in which JpegOptionen declares its members, so a new option goes at its declared place, not at
// the end.
INSTANTIATE_TEST_SUITE_P(
    Erzeugt, Dekodieren,
    ::testing::Values(DekodierFall{"Baseline", {.qualitaet = 95}},
                      DekodierFall{"Progressiv", {.progressiv = true, .qualitaet = 95}},
                      DekodierFall{"Restart", {.restartZeilen = 1, .qualitaet = 95}},
                      DekodierFall{"Grau", {.komponenten = 1, .qualitaet = 95}},
                      DekodierFall{"GrauProgressiv", {.komponenten = 1, .progressiv = true, .qualitaet = 95}},
                      DekodierFall{"Cmyk", {.komponenten = 4, .qualitaet = 95}},
                      DekodierFall{"EinPixelHoch", {.breite = 50, .hoehe = 1, .qualitaet = 95}},
                      DekodierFall{"EinPixel", {.breite = 1, .hoehe = 1, .qualitaet = 95}},
                      DekodierFall{"UngeradeGroesse", {.breite = 17, .hoehe = 13, .qualitaet = 95}},
                      DekodierFall{"Quadranten", {.breite = 32, .hoehe = 32, .qualitaet = 95,
                                                  .muster = Muster::Quadranten}},
                      DekodierFall{"GrossUeberViele4096erBloecke",
                                   {.breite = 400, .hoehe = 300, .qualitaet = 95}}),
    [](const auto& p) { return std::string(p.param.name); });

// The average error cannot say which channel is wrong, so this looks at single bytes of pure
// colours.
TEST(Dekodieren, LiefertBlauGruenRotInDieserReihenfolge) {
    Jpegbild bild = Dekodiert(ErzeugeJpeg({.breite = 32, .hoehe = 32, .qualitaet = 100,
                                             .muster = Muster::Quadranten}));
    // Row 4 and columns 4 and 28 lie well inside their quadrants, away from the edges that chroma
    // sampling blurs. A pixel takes three bytes, blue first: the red of column 4 is byte 3 * 4 + 2
    // = 14.
    const uint8_t* oben = bild.Pixel()->Daten().Zeile(4);
    // Top-left quadrant is red, top-right green.
    EXPECT_GT(oben[3 * 4 + 2], 240);
    EXPECT_LT(oben[3 * 4 + 0], 15);
    EXPECT_GT(oben[3 * 28 + 1], 240);
    const uint8_t* unten = bild.Pixel()->Daten().Zeile(28);
    EXPECT_GT(unten[3 * 4 + 0], 240);  // blue
    EXPECT_LT(unten[3 * 4 + 2], 15);
}

// Compares for exact equality, without a tolerance: the baseline decode is the reference, and a
// single differing byte fails. Noise is included because it fills far more coefficients than the
// smooth gradient.
TEST(Dekodieren, ProgressivUndRestartGebenDasselbeBildWieBaseline) {
    // Same coefficients, another order in the file: the final image is the same.
    for (Muster m : {Muster::Verlauf, Muster::Rauschen}) {
        const JpegOptionen basis{.breite = 80, .hoehe = 56, .muster = m};
        JpegOptionen progressiv = basis, restart = basis;
        progressiv.progressiv = true;
        restart.restartZeilen = 2;
        const Jpegbild a = Dekodiert(ErzeugeJpeg(basis));
        EXPECT_EQ(Dekodiert(ErzeugeJpeg(progressiv)).Pixel()->Daten().daten, a.Pixel()->Daten().daten);
        EXPECT_EQ(Dekodiert(ErzeugeJpeg(restart)).Pixel()->Daten().daten, a.Pixel()->Daten().daten);
    }
}

TEST(Dekodieren, GrosseUebersprungeneSegmenteAendernNichts) {
    // Segments the decoder does not keep are skipped across many blocks.
    const auto original = ErzeugeJpeg({.breite = 48, .hoehe = 32, .orientierung = 3});
    // The start-of-image marker takes two bytes and must stay first, so the extra segments go in
    // directly behind it and everything else follows unchanged.
    std::vector<uint8_t> mitAnhang(original.begin(), original.begin() + 2);
    for (uint8_t marker : {0xE2, 0xFE}) {
        // A segment's length counts its own two bytes but not the marker. 60000 is written as 0xEA
        // 0x60, and the loop below adds the remaining 59998 bytes as 29999 pairs.
        const std::size_t laenge = 60000;
        mitAnhang.insert(mitAnhang.end(), {0xFF, marker, uint8_t(laenge >> 8), uint8_t(laenge & 0xFF)});
        // Filled with end-of-image markers: read instead of skipped, they end the data.
        for (std::size_t i = 0; i + 2 < laenge; i += 2) mitAnhang.insert(mitAnhang.end(), {0xFF, 0xD9});
    }
    mitAnhang.insert(mitAnhang.end(), original.begin() + 2, original.end());

    const Jpegbild a = Dekodiert(original), b = Dekodiert(mitAnhang);
    EXPECT_EQ(b.Pixel()->Daten().daten, a.Pixel()->Daten().daten);
    // The Exif segment comes after both inserted ones, so finding its orientation shows that
    // reading resumed at the right byte.
    EXPECT_EQ(LeseOrientierung(b.Daten().exif), 3);
}

TEST(Dekodieren, AbgeschnitteneDateiEndetGrau) {
    const auto ganz = ErzeugeJpeg({.breite = 64, .hoehe = 64, .qualitaet = 95, .muster = Muster::Rauschen});
    // Half of the file still contains all the headers, so loading succeeds with the full size and
    // only the scan data runs out.
    const std::vector<uint8_t> halb(ganz.begin(), ganz.begin() + ganz.size() / 2);
    Jpegbild bild = LadeJpegAusSpeicher(halb);
    EXPECT_EQ(Pixelbreite(bild), 64);
    ASSERT_NO_THROW(DekodierePixel(bild));
    const Pixeldaten& p = bild.Pixel()->Daten();
    ASSERT_EQ(p.hoehe, 64);
    // The last row of 8x8 blocks, which the halved data do not reach. Missing blocks must come out
    // as mid-grey, with 2 levels of leeway.
    for (int y = 56; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            for (uint8_t v : Farbe(p, x, y)) ASSERT_NEAR(v, 128, 2) << x << "," << y;
    // The part that is there is no grey.
    int bunt = 0;
    // Adds one for each pixel of the top row whose first channel is more than 20 levels from 128,
    // so a picture that is grey throughout would not pass.
    for (int x = 0; x < 64; ++x) bunt += std::abs(Farbe(p, x, 0)[0] - 128) > 20;
    EXPECT_GT(bunt, 10);
}

// Orientation 6 asks for a quarter turn. Had the decoder applied it, the size would be 48 x 64;
// the sides staying 64 x 48 shows that turning is left to the caller.
TEST(Dekodieren, BehaeltExifUndWendetDieOrientierungNichtAn) {
    Jpegbild mit = Dekodiert(ErzeugeJpeg({.breite = 64, .hoehe = 48, .orientierung = 6}));
    const std::vector<uint8_t>& exif = mit.Daten().exif;
    ASSERT_GE(exif.size(), 6u);
    // The explicit length is needed because the identifier ends in two zero bytes; built from the
    // literal alone, the string would stop after "Exif".
    EXPECT_EQ(std::string(exif.begin(), exif.begin() + 6), std::string("Exif\0\0", 6));
    EXPECT_EQ(LeseOrientierung(exif), 6);
    EXPECT_EQ(Pixelbreite(mit), 64);
    EXPECT_EQ(Pixelhoehe(mit), 48);

    EXPECT_TRUE(Dekodiert(ErzeugeJpeg({})).Daten().exif.empty());
}

TEST(Dekodieren, AchtBitQuantisiertFarbe) {
    struct Fall {
        int komponenten;
        // Passed to Dekodiert as the wish for 8-bit output. It changes the format only for three
        // components: four stay true colour and one is a palette either way.
        bool vorgabe;
        Pixelformat format;
    };
    for (const Fall& f : {Fall{3, false, Pixelformat::Echtfarbe}, Fall{3, true, Pixelformat::Palette},
                          Fall{4, false, Pixelformat::Echtfarbe}, Fall{4, true, Pixelformat::Echtfarbe},
                          Fall{1, false, Pixelformat::Palette}, Fall{1, true, Pixelformat::Palette}}) {
        SCOPED_TRACE(testing::Message() << f.komponenten << " Komponenten, Vorgabe " << f.vorgabe);
        Jpegbild bild = Dekodiert(ErzeugeJpeg({.breite = 48, .hoehe = 40, .komponenten = f.komponenten}), f.vorgabe);
        const Pixeldaten& p = bild.Pixel()->Daten();
        ASSERT_EQ(p.format, f.format);
        EXPECT_EQ(AlsPixelbild(bild).Format(), f.format);
        if (p.format == Pixelformat::Palette) {
            ASSERT_FALSE(p.palette.empty());
            EXPECT_LE(p.palette.size(), 236u);
            // An index at or past the end of the palette would have no colour, so the first one
            // stops the test before the error is measured.
            for (uint8_t i : p.daten) ASSERT_LT(i, p.palette.size());
        } else {
            EXPECT_TRUE(p.palette.empty());
        }
        // More generous than the limits of the parameterised test, since reducing colours to a
        // palette costs accuracy on top of the compression.
        EXPECT_LT(MittlererFehler(p, Muster::Verlauf, f.komponenten == 1), 8.0);
    }
}

// ------------------------------------------------------------------ encoding

// Luminance and chrominance tables of ITU-T T.81 Annex K, natural order.
constexpr int kK1[64] = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                         14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                         18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                         49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
constexpr int kK2[64] = {17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
                         24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
                         99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                         99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};
// Maps a position in the file to the index in natural order. Entry 2 is 8, so the third value
// stored is the first of the second row: 12 in kK1.
constexpr int kZickzack[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                               12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                               35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                               58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

std::vector<uint8_t> ErwarteteTabelle(const int (&k)[64], int q) {
    // Quality 0 would divide by zero below, and values over 100 would give a negative scale. Hence
    // 0 counts as 1 and 255 as 100.
    q = std::clamp(q, 1, 100);
    // The scale in percent: quality 25 gives 200, 50 gives 100, 75 gives 50 and 100 gives 0.
    const int s = q < 50 ? 5000 / q : 200 - 2 * q;
    std::vector<uint8_t> t;
    // Rounds, then keeps the entry within a byte and above zero. For the 16 at the start of kK1,
    // quality 75 gives (16 * 50 + 50) / 100 = 8, quality 1 gives 800, held at 255, and quality 100
    // gives 0, raised to 1.
    for (int i : kZickzack) t.push_back(static_cast<uint8_t>(std::clamp((k[i] * s + 50) / 100, 1, 255)));
    return t;
}

// Checks the complete layout of an encoding of breite x hoehe at quality q.
void PruefeAufbau(const std::vector<uint8_t>& b, int breite, int hoehe, int q) {
    static const uint8_t kKopf[20] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 0x4A, 0x46, 0x49, 0x46,
                                      0x00, 0x01, 0x01, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00};
    // Room for the 20 bytes of the head and the two of the end marker, which are read without
    // further checks.
    ASSERT_GE(b.size(), 22u);
    EXPECT_TRUE(std::equal(std::begin(kKopf), std::end(kKopf), b.begin()));
    EXPECT_EQ(b[b.size() - 2], 0xFF);
    EXPECT_EQ(b.back(), 0xD9);

    const auto s = Segmente(b);
    std::vector<uint8_t> marker;
    for (const Segment& seg : s) marker.push_back(seg.marker);
    // The fixed positions s[2] to s[9] below rely on this order. It also rules out Exif and
    // restart segments, even when the source picture had them.
    ASSERT_EQ(marker, (std::vector<uint8_t>{0xD8, 0xE0, 0xDB, 0xDB, 0xC0, 0xC4, 0xC4, 0xC4, 0xC4, 0xDA, 0xD9}));

    // DQT: 8-bit entries of table 0, then table 1, by the quality rule.
    std::vector<uint8_t> dqt0 = ErwarteteTabelle(kK1, q), dqt1 = ErwarteteTabelle(kK2, q);
    // The byte before the entries holds the precision in its upper half, 0 for 8 bits, and the
    // table's number in its lower half.
    dqt0.insert(dqt0.begin(), 0x00);
    dqt1.insert(dqt1.begin(), 0x01);
    EXPECT_EQ(s[2].inhalt, dqt0);
    EXPECT_EQ(s[3].inhalt, dqt1);

    // Height comes before width, high byte first: a width of 333 is stored as 1, 77. There are
    // three components even for a grey source; 0x22 gives the first double sampling in both
    // directions, the others have 0x11.
    const std::vector<uint8_t> sof = {8,    uint8_t(hoehe >> 8), uint8_t(hoehe), uint8_t(breite >> 8),
                                      uint8_t(breite), 3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1};
    EXPECT_EQ(s[4].inhalt, sof);

    // DHT class/id: DC0, AC0, DC1, AC1, each the standard table (the DC
    // luminance table has 12 symbols, AC luminance 162).
    const uint8_t klassen[4] = {0x00, 0x10, 0x01, 0x11};
    // One byte of class and number, 16 counts of codes by length, then the symbols: 29 bytes for a
    // DC table and 179 for an AC table.
    const std::size_t laengen[4] = {1 + 16 + 12, 1 + 16 + 162, 1 + 16 + 12, 1 + 16 + 162};
    for (int i = 0; i < 4; ++i) {
        ASSERT_FALSE(s[5 + i].inhalt.empty());
        EXPECT_EQ(s[5 + i].inhalt[0], klassen[i]);
        EXPECT_EQ(s[5 + i].inhalt.size(), laengen[i]);
    }
    // The first component uses tables 0 and the other two tables 1, and the single scan covers
    // coefficients 0 to 63 in full precision, as baseline requires.
    EXPECT_EQ(s[9].inhalt, (std::vector<uint8_t>{3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0}));
}

TEST(Kodieren, AufbauJederKodierung) {
    struct Fall {
        const char* name;
        // A function rather than a finished picture, so that each one is made inside its case's
        // trace and a failure there names the case.
        std::function<Jpegbild()> bild;
        int q;
    };
    const std::vector<Fall> faelle = {
        {"Farbe", [] { return Dekodiert(ErzeugeJpeg({})); }, 90},
        {"Progressiv", [] { return Dekodiert(ErzeugeJpeg({.progressiv = true})); }, 75},
        {"Grau", [] { return Dekodiert(ErzeugeJpeg({.komponenten = 1})); }, 50},
        {"MitExifUndRestart",
         [] { return Dekodiert(ErzeugeJpeg({.restartZeilen = 1, .orientierung = 6})); }, 25},
        {"Cmyk", [] { return Dekodiert(ErzeugeJpeg({.komponenten = 4})); }, 100},
        {"AchtBitFarbe",
         [] { return Dekodiert(ErzeugeJpeg({}), true); },
         1},
        {"EineZeile", [] { return AusPixeln(MusterBild(5, 1)); }, 0},
        {"EinPixel", [] { return AusPixeln(MusterBild(1, 1)); }, 255},
        {"Gross", [] { return AusPixeln(MusterBild(333, 257, Muster::Rauschen)); }, 99},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const Jpegbild bild = f.bild();
        const auto bytes = Kodiert(bild, static_cast<uint8_t>(f.q));
        // A failed assertion in the helper leaves only the helper; the loop goes on with the
        // decode and the remaining cases.
        PruefeAufbau(bytes, Pixelbreite(bild), Pixelhoehe(bild), f.q);
        // The encoding decodes to the same size.
        const Jpegbild zurueck = LadeJpegAusSpeicher(bytes);
        EXPECT_EQ(Pixelbreite(zurueck), Pixelbreite(bild));
        EXPECT_EQ(Pixelhoehe(zurueck), Pixelhoehe(bild));
        EXPECT_FALSE(zurueck.Daten().grau);
    }
}

TEST(Kodieren, QualitaetsbytesAusserhalbVon1Bis100) {
    const Jpegbild bild = AusPixeln(MusterBild(40, 24, Muster::Rauschen));
    const auto eins = Kodiert(bild, 1), hundert = Kodiert(bild, 100);
    EXPECT_EQ(Kodiert(bild, 0), eins);
    for (int q : {101, 150, 255}) EXPECT_EQ(Kodiert(bild, static_cast<uint8_t>(q)), hundert) << q;
    // The neighbours must not be swallowed by the clamping. Between 1 and 2 a single table entry
    // differs: the 10 in kK1 gives 255 at quality 1 and 250 at quality 2.
    EXPECT_NE(Kodiert(bild, 2), eins);
    EXPECT_NE(Kodiert(bild, 99), hundert);
}

TEST(Kodieren, RundreiseBehaeltFarbenUndReihenfolge) {
    for (Muster m : {Muster::Quadranten, Muster::Verlauf}) {
        SCOPED_TRACE(static_cast<int>(m));
        const Jpegbild bild = AusPixeln(MusterBild(200, 150, m));
        const Jpegbild zurueck = Dekodiert(Kodiert(bild, 100));
        // Quality 100 with 2x2 chroma sampling: close, not exact.
        EXPECT_LT(MittlererUnterschied(zurueck.Pixel()->Daten(), bild.Pixel()->Daten()), 2.0);
    }
    // The same pixels through an 8-bit palette encode alike.
    Pixeldaten acht;
    acht.format = Pixelformat::Palette;
    acht.breite = 2;
    acht.hoehe = 2;
    // Palette entries list red first, pixels blue first. Index 0 is therefore {255, 0, 0} here and
    // {0, 0, 255} in rot below.
    acht.palette = {{255, 0, 0}, {0, 0, 255}};
    acht.daten = {0, 1, 1, 0};
    Pixeldaten voll = MusterBild(2, 2);
    const uint8_t rot[3] = {0, 0, 255}, blau[3] = {255, 0, 0};
    // Overwrites the pattern's pixels; only its size and format are kept. Rows follow each other
    // without padding, so pixel 2, the first of the second row, starts at byte 6.
    for (int i = 0; i < 4; ++i) std::copy_n(acht.daten[i] ? blau : rot, 3, voll.daten.begin() + 3 * i);
    EXPECT_EQ(Kodiert(AusPixeln(acht), 80), Kodiert(AusPixeln(voll), 80));
}

// The quality search's attempts encode into one reused buffer: every
// quality byte gives EncodeJpeg's bytes, whatever the buffer held before.
TEST(Kodieren, VersuchspufferGibtDieBytesVonEncodeJpeg) {
    Pixeldaten acht;
    acht.format = Pixelformat::Palette;
    acht.breite = 19;
    acht.hoehe = 7;
    acht.palette = {{255, 0, 0}, {0, 0, 255}, {10, 200, 30}};
    for (int i = 0; i < 19 * 7; ++i) acht.daten.push_back(uint8_t(i % 5));  // indices past the palette too
    // Covers noise, a single column, a palette and a picture without any pixels, which must encode
    // the same way by both routes too.
    for (const Pixeldaten& p : {MusterBild(61, 33, Muster::Rauschen), MusterBild(1, 17), acht, Pixeldaten()}) {
        SCOPED_TRACE(testing::Message() << p.breite << "x" << p.hoehe);
        const Jpegbild bild = AusPixeln(p);
        // Declared outside the quality loop on purpose: each attempt finds the previous one's
        // bytes in it, and any that survived would break the comparison.
        std::vector<uint8_t> puffer;
        // Runs through 255, 205, 155 and 105, then down in single steps to 0, as the values over
        // 100 need only samples.
        for (int q = 255; q >= 0; q -= (q > 110 ? 50 : 1)) {
            KodiereJpeg(p, static_cast<uint8_t>(q), puffer);
            ASSERT_EQ(puffer, Kodiert(bild, static_cast<uint8_t>(q))) << q;
        }
    }
}

}  // namespace
}  // namespace quendrix::test
