// SPDX-License-Identifier: GPL-3.0-or-later
// EXIF orientation: reading the tag and turning the pixels upright.
#include "Hilfen.h"
#include "image/Ausrichtung.h"

namespace quendrix::test {
namespace {

// An APP1 payload with one orientation entry in the given byte order.
std::vector<uint8_t> ExifMit(bool intel, int wert) {
    // Splits a 16-bit value by byte order: 0x0112 becomes 12 01 for Intel and 01 12 otherwise.
    auto kurz = [&](int v) {
        return intel ? std::vector<uint8_t>{uint8_t(v), uint8_t(v >> 8)} : std::vector<uint8_t>{uint8_t(v >> 8), uint8_t(v)};
    };
    std::vector<uint8_t> e = {'E', 'x', 'i', 'f', 0, 0};
    auto dazu = [&](std::vector<uint8_t> t) { e.insert(e.end(), t.begin(), t.end()); };
    dazu(intel ? std::vector<uint8_t>{'I', 'I'} : std::vector<uint8_t>{'M', 'M'});
    dazu(kurz(42));
    // The offset counts from the byte-order mark, not from "Exif": 2 bytes of mark, 2 of the
    // number 42 and 4 of this offset make 8, so the directory starts right behind it.
    dazu(intel ? std::vector<uint8_t>{8, 0, 0, 0} : std::vector<uint8_t>{0, 0, 0, 8});
    dazu(kurz(1));       // one entry
    dazu(kurz(0x0112));  // orientation
    dazu(kurz(3));       // SHORT
    // The count takes four bytes, which kurz cannot write.
    dazu(intel ? std::vector<uint8_t>{1, 0, 0, 0} : std::vector<uint8_t>{0, 0, 0, 1});
    // A SHORT fills the first two bytes of the four-byte value field in both byte orders, so the
    // padding always follows it.
    dazu(kurz(wert));
    dazu({0, 0, 0, 0, 0, 0});  // value padding, no next IFD
    return e;
}

TEST(Ausrichtung, LeseOrientierung) {
    for (int wert = 1; wert <= 8; ++wert) {
        // A value read in the wrong byte order would show for 2 to 8: 6 would become 1536, fall
        // outside the range and give 1.
        EXPECT_EQ(LeseOrientierung(ExifMit(false, wert)), wert);
        EXPECT_EQ(LeseOrientierung(ExifMit(true, wert)), wert);
    }
    // Outside 1 to 8, missing or unreadable: upright as stored.
    EXPECT_EQ(LeseOrientierung(ExifMit(false, 0)), 1);
    EXPECT_EQ(LeseOrientierung(ExifMit(true, 9)), 1);
    EXPECT_EQ(LeseOrientierung({}), 1);
    EXPECT_EQ(LeseOrientierung({'E', 'x', 'i', 'f', 0, 0, 1, 2, 3}), 1);
    // Straight from a decoded file.
    EXPECT_EQ(LeseOrientierung(Dekodiert(ErzeugeJpeg({.orientierung = 8})).Daten().exif), 8);
}

using Rgb = std::array<uint8_t, 3>;
constexpr Rgb R{255, 0, 0}, G{0, 255, 0}, B{0, 0, 255}, W{255, 255, 255};

// One orientation and the colours expected in the four corners of the upright picture.
struct Fall {
    int orientierung;
    Rgb obenLinks, obenRechts, untenLinks, untenRechts;
    // Differs from orientierung only for the quarter turns 6 and 8, which undo each other.
    int umkehrung;  // the orientation that undoes it
};

void PrintTo(const Fall& f, std::ostream* os) { *os << f.orientierung; }

// This name hides the function of the same name, so the tests below call it as
// quendrix::Ausrichten.
class Ausrichten : public ::testing::TestWithParam<Fall> {};

TEST_P(Ausrichten, Quadranten) {
    const Fall& f = GetParam();
    // Quadrants of a 6 x 4 picture: red, green / blue, white.
    const Pixelbild quelle(MusterBild(6, 4, Muster::Quadranten));
    const Pixelbild z = quendrix::Ausrichten(quelle, f.orientierung);
    // Orientations 5 to 8 swap the sides, so 6 x 4 becomes 4 x 6.
    const bool quer = f.orientierung >= 5;
    ASSERT_EQ(z.Breite(), quer ? 4 : 6);
    ASSERT_EQ(z.Hoehe(), quer ? 6 : 4);
    const Pixeldaten& p = z.Daten();
    EXPECT_EQ(Farbe(p, 0, 0), f.obenLinks);
    EXPECT_EQ(Farbe(p, p.breite - 1, 0), f.obenRechts);
    EXPECT_EQ(Farbe(p, 0, p.hoehe - 1), f.untenLinks);
    EXPECT_EQ(Farbe(p, p.breite - 1, p.hoehe - 1), f.untenRechts);
}

// A function that changed nothing would pass this round trip too; the corner colours in Quadranten
// settle the direction.
TEST_P(Ausrichten, UmkehrungGibtDasOriginalInBeidenFormaten) {
    const Fall& f = GetParam();
    Pixeldaten acht;
    acht.format = Pixelformat::Palette;
    acht.breite = 7;
    acht.hoehe = 3;
    // One palette entry for each of the 7 x 3 pixels, so a single misplaced index shows up in the
    // comparison.
    acht.palette.resize(21);
    for (int i = 0; i < 21; ++i) {
        acht.daten.push_back(uint8_t(i));
        acht.palette[i] = {uint8_t(i), uint8_t(2 * i), uint8_t(3 * i)};
    }
    for (const Pixeldaten& q : {MusterBild(7, 3, Muster::Rauschen), acht}) {
        const Pixelbild z = quendrix::Ausrichten(Pixelbild(q), f.orientierung);
        EXPECT_EQ(z.Format(), q.format);
        EXPECT_EQ(z.Daten().palette.size(), q.palette.size());
        const Pixelbild zurueck = quendrix::Ausrichten(z, f.umkehrung);
        EXPECT_EQ(zurueck.Daten().daten, q.daten);
        EXPECT_EQ(zurueck.Breite(), q.breite);
    }
}

// Corners are listed top left, top right, bottom left, bottom right. Orientation 6 turns red,
// green / blue, white clockwise: blue comes to the top left and red to the top right, giving B, R,
// W, G.
INSTANTIATE_TEST_SUITE_P(AlleAcht, Ausrichten,
                         ::testing::Values(Fall{1, R, G, B, W, 1}, Fall{2, G, R, W, B, 2}, Fall{3, W, B, G, R, 3},
                                           Fall{4, B, W, R, G, 4}, Fall{5, R, B, G, W, 5}, Fall{6, B, R, W, G, 8},
                                           Fall{7, W, G, B, R, 7}, Fall{8, G, W, R, B, 6}),
                         [](const auto& p) { return "Orientierung" + std::to_string(p.param.orientierung); });

}  // namespace
}  // namespace quendrix::test
