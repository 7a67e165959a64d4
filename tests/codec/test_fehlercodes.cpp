// SPDX-License-Identifier: GPL-3.0-or-later
// Which library error each kind of broken or unsupported file gives, and
// in which operation.
#include "Hilfen.h"
#include "referenz/Codec.h"

namespace quendrix::test {
namespace {

// SOI, a frame header of the given type, a scan header over its first
// component and EOI: enough for the header reader.
std::vector<uint8_t> Kopf(uint8_t sof, int praezision, int breite, int hoehe, std::vector<uint8_t> abtastung) {
    const auto n = abtastung.size();
    const auto laenge = 8 + 3 * n;
    std::vector<uint8_t> b = {0xFF, 0xD8, 0xFF, sof, uint8_t(laenge >> 8), uint8_t(laenge),
                              uint8_t(praezision), uint8_t(hoehe >> 8), uint8_t(hoehe), uint8_t(breite >> 8),
                              uint8_t(breite), uint8_t(n)};
    for (std::size_t i = 0; i < n; ++i) b.insert(b.end(), {uint8_t(i + 1), abtastung[i], 0});
    b.insert(b.end(), {0xFF, 0xDA, 0, 8, 1, 1, 0, 0, 63, 0, 0xFF, 0xD9});
    return b;
}

std::vector<uint8_t> Kopf(uint8_t sof) { return Kopf(sof, 8, 16, 16, {0x11}); }

// A generated file with one byte of its frame header changed; stelle counts
// from the frame header's length field.
std::vector<uint8_t> Gepatcht(std::size_t stelle, uint8_t wert) {
    auto b = ErzeugeJpeg({});
    b[MarkerStelle(b, 0xC0) + stelle] = wert;
    return b;
}

// The generated file up to the end of its frame header.
std::vector<uint8_t> BisNachDemFrame() {
    auto b = ErzeugeJpeg({});
    const std::size_t p = MarkerStelle(b, 0xC0);
    b.resize(p + ((std::size_t(b[p]) << 8) | b[p + 1]));
    return b;
}

struct Fall {
    std::string name;
    std::function<std::vector<uint8_t>()> bytes;
    int beimLaden;      // code from LoadJpeg, 0 for none
    int beimDekodieren; // code from DekodierePixel after a good load, 0 for none, -1 not tried
};

void PrintTo(const Fall& f, std::ostream* os) { *os << f.name; }

class Fehlercodes : public ::testing::TestWithParam<Fall> {};

TEST_P(Fehlercodes, KommenAusDerRichtigenOperation) {
    const Fall& f = GetParam();
    TempOrdner ordner;
    const std::string pfad = (ordner / "bild.jpg").string();
    SchreibeBytes(pfad, f.bytes());

    Jpegbild bild;
    EXPECT_EQ(JpegFehler([&] { bild = LoadJpeg(pfad); }), f.beimLaden);
    if (f.beimLaden != 0 || f.beimDekodieren < 0) return;
    EXPECT_EQ(JpegFehler([&] { DekodierePixel(bild); }), f.beimDekodieren);
    // A failed decode leaves the new, empty pixel image behind.
    EXPECT_TRUE(bild.HatPixel());
}

std::vector<Fall> Faelle() {
    std::vector<Fall> f = {
        {"KeinJpeg", [] { return std::vector<uint8_t>{'H', 'a', 'l', 'l', 'o'}; }, 53, -1},
        {"PngSignatur", [] { return std::vector<uint8_t>{0x89, 'P', 'N', 'G', 13, 10, 26, 10}; }, 53, -1},
        {"EinzelnesFF", [] { return std::vector<uint8_t>{0xFF}; }, 53, -1},
        {"Leer", [] { return std::vector<uint8_t>{}; }, 0, 42},
        {"NurSoi", [] { return std::vector<uint8_t>{0xFF, 0xD8}; }, 51, -1},
        {"SoiUndEoi", [] { return std::vector<uint8_t>{0xFF, 0xD8, 0xFF, 0xD9}; }, 51, -1},
        {"EndeNachDemFrame", BisNachDemFrame, 51, -1},
        {"EoiNachDemFrame",
         [] {
             auto b = BisNachDemFrame();
             b.insert(b.end(), {0xFF, 0xD9});
             return b;
         },
         51, -1},
        {"Arithmetisch", [] { return ErzeugeJpeg({.arithmetisch = true}); }, 0, 1},
        {"ArithmetischProgressiv", [] { return ErzeugeJpeg({.progressiv = true, .arithmetisch = true}); }, 0, 1},
        {"ArithmetischGrau", [] { return ErzeugeJpeg({.komponenten = 1, .arithmetisch = true}); }, 0, 1},
        {"Sof1Erweitert",
         [] {
             auto b = ErzeugeJpeg({});
             b[MarkerStelle(b, 0xC0) - 1] = 0xC1;
             return b;
         },
         0, 0},
        {"Praezision12", [] { return Gepatcht(2, 12); }, 15, -1},
        {"Praezision16", [] { return Kopf(0xC0, 16, 8, 8, {0x11}); }, 15, -1},
        {"Abtastung5x5", [] { return Gepatcht(9, 0x55); }, 18, -1},
        {"Abtastung0x1", [] { return Kopf(0xC0, 8, 8, 8, {0x01}); }, 18, -1},
        {"ZehnKomponenten", [] { return Kopf(0xC0, 8, 8, 8, std::vector<uint8_t>(10, 0x11)); }, 0, -1},
        {"ElfKomponenten", [] { return Kopf(0xC0, 8, 8, 8, std::vector<uint8_t>(11, 0x11)); }, 26, -1},
        {"BreiteNull", [] { return Kopf(0xC0, 8, 0, 8, {0x11}); }, 32, -1},
        {"HoeheNull", [] { return Gepatcht(4, 0); }, 32, -1},
        {"KeineKomponenten", [] { return Kopf(0xC0, 8, 8, 8, {}); }, 32, -1},
        {"Breite65500", [] { return Kopf(0xC0, 8, 65500, 8, {0x11}); }, 0, -1},
        {"Breite65501", [] { return Kopf(0xC0, 8, 65501, 8, {0x11}); }, 41, -1},
        {"Hoehe65535", [] { return Kopf(0xC0, 8, 8, 65535, {0x11}); }, 41, -1},
        {"Sof9VonHand", [] { return Kopf(0xC9); }, 0, 1},
    };
    for (uint8_t sof : {0xC3, 0xC5, 0xC6, 0xC7, 0xC8, 0xCB, 0xCD, 0xCE, 0xCF}) {
        f.push_back({"Sof" + std::to_string(sof - 0xC0), [sof] { return Kopf(sof); }, 60, -1});
    }
    return f;
}

INSTANTIATE_TEST_SUITE_P(Bytes, Fehlercodes, ::testing::ValuesIn(Faelle()),
                         [](const auto& p) { return p.param.name; });

TEST(Fehlercodes, KaputteScandatenSindNurWarnungen) {
    // Corrupt entropy data: bytes of the scan zeroed.
    auto b = ErzeugeJpeg({.breite = 64, .hoehe = 64, .muster = Muster::Rauschen});
    const std::size_t scan = MarkerStelle(b, 0xDA) + 12;
    for (std::size_t i = scan + 100; i < scan + 140; ++i) b[i] = 0;
    Jpegbild bild = LadeJpegAusSpeicher(b);
    EXPECT_NO_THROW(DekodierePixel(bild));
    EXPECT_EQ(Pixelbreite(bild), 64);
}

}  // namespace
}  // namespace quendrix::test
