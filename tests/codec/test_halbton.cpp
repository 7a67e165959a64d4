// SPDX-License-Identifier: GPL-3.0-or-later
// The halftone stretch: exact area means of the source under each target pixel.
#include <cmath>
#include <functional>

#include "Hilfen.h"
#include "image/Ausrichtung.h"
#include "image/Flaechenmittel.h"
#include "referenz/Codec.h"

namespace quendrix::test {
namespace {

Pixeldaten Grau(int breite, int hoehe, std::vector<uint8_t> werte) {
    Pixeldaten p;
    p.breite = breite;
    p.hoehe = hoehe;
    for (uint8_t w : werte) p.daten.insert(p.daten.end(), {w, uint8_t(w / 2), uint8_t(255 - w)});
    return p;
}

// Blue bytes of a 24-bit image, row by row.
std::vector<int> Blau(const Pixeldaten& p) {
    std::vector<int> b;
    for (std::size_t i = 0; i < p.daten.size(); i += 3) b.push_back(p.daten[i]);
    return b;
}

TEST(Halbton, VierMalVierAufZweiMalZwei) {
    // Each 2x2 block averages to a whole number.
    const Pixeldaten q = Grau(4, 4, {0, 10, 100, 102, 20, 30, 104, 106, 200, 200, 1, 3, 200, 200, 5, 7});
    const Pixelbild z = SkaliereMitFlaechenmittel(Pixelbild(q), 2, 2);
    EXPECT_EQ(z.Format(), Pixelformat::Echtfarbe);
    EXPECT_EQ(Blau(z.Daten()), (std::vector<int>{15, 103, 200, 4}));
    // Every channel is averaged, not only the first.
    EXPECT_EQ(z.Daten().daten[2], 255 - 15);
}

TEST(Halbton, AnteiligeGewichteAmRand) {
    // Three pixels onto two: (2a + b) / 3 and (b + 2c) / 3.
    EXPECT_EQ(Blau(SkaliereMitFlaechenmittel(Pixelbild(Grau(3, 1, {0, 90, 180})), 2, 1).Daten()), (std::vector<int>{30, 150}));
    // Vertically the same.
    EXPECT_EQ(Blau(SkaliereMitFlaechenmittel(Pixelbild(Grau(1, 3, {0, 90, 180})), 1, 2).Daten()), (std::vector<int>{30, 150}));
    // Rounded to the nearest value: (2 * 0 + 1) / 3 = 0.33, (1 + 2 * 2) / 3 = 1.67.
    EXPECT_EQ(Blau(SkaliereMitFlaechenmittel(Pixelbild(Grau(3, 1, {0, 1, 2})), 2, 1).Daten()), (std::vector<int>{0, 2}));
    // Enlarging: the middle of three target pixels covers half of each source pixel.
    EXPECT_EQ(Blau(SkaliereMitFlaechenmittel(Pixelbild(Grau(2, 1, {10, 50})), 3, 1).Daten()), (std::vector<int>{10, 30, 50}));
}

// Independent reference: both grids refined to their common multiple, each
// fine cell belonging to one source and one target pixel.
std::vector<int> Referenz(const Pixeldaten& q, int breite, int hoehe) {
    std::vector<int> z;
    for (int ty = 0; ty < hoehe; ++ty)
        for (int tx = 0; tx < breite; ++tx)
            for (int k = 0; k < 3; ++k) {
                long summe = 0, zellen = 0;
                for (int fy = ty * q.hoehe; fy < (ty + 1) * q.hoehe; ++fy)
                    for (int fx = tx * q.breite; fx < (tx + 1) * q.breite; ++fx) {
                        summe += q.Zeile(fy / hoehe)[3 * (fx / breite) + k];
                        ++zellen;
                    }
                z.push_back(static_cast<int>(std::floor(double(summe) / zellen + 0.5)));
            }
    return z;
}

TEST(Halbton, GleichDemFlaechenmittelFuerVieleGroessen) {
    struct Fall {
        int qb, qh, zb, zh;
    };
    for (const Fall& f : {Fall{7, 5, 3, 2}, Fall{5, 3, 4, 2}, Fall{13, 11, 5, 7}, Fall{10, 10, 1, 1},
                          Fall{9, 1, 4, 1}, Fall{1, 6, 1, 4}, Fall{1, 9, 1, 1}, Fall{6, 6, 6, 6},
                          Fall{3, 3, 7, 5}, Fall{2, 5, 5, 2}, Fall{31, 17, 8, 3}}) {
        SCOPED_TRACE(testing::Message() << f.qb << "x" << f.qh << " -> " << f.zb << "x" << f.zh);
        const Pixeldaten q = MusterBild(f.qb, f.qh, Muster::Rauschen, 7);
        const Pixelbild z = SkaliereMitFlaechenmittel(Pixelbild(q), f.zb, f.zh);
        ASSERT_EQ(z.Breite(), f.zb);
        ASSERT_EQ(z.Hoehe(), f.zh);
        const std::vector<int> ist(z.Daten().daten.begin(), z.Daten().daten.end());
        EXPECT_EQ(ist, Referenz(q, f.zb, f.zh));
    }
}

// The weighted sums written out directly, pixel by pixel, in 64 bits.
std::vector<int> DirekteSumme(const Pixeldaten& q, int breite, int hoehe) {
    auto gewicht = [](int64_t i, int64_t t, int64_t quelle, int64_t ziel) {
        return std::max<int64_t>(0, std::min((i + 1) * ziel, (t + 1) * quelle) - std::max(i * ziel, t * quelle));
    };
    std::vector<int> z;
    const uint64_t teiler = uint64_t(q.breite) * q.hoehe;
    for (int ty = 0; ty < hoehe; ++ty)
        for (int tx = 0; tx < breite; ++tx)
            for (int k = 0; k < 3; ++k) {
                uint64_t summe = 0;
                for (int y = int(int64_t(ty) * q.hoehe / hoehe); y < q.hoehe && int64_t(y) * hoehe < int64_t(ty + 1) * q.hoehe; ++y)
                    for (int x = int(int64_t(tx) * q.breite / breite);
                         x < q.breite && int64_t(x) * breite < int64_t(tx + 1) * q.breite; ++x)
                        summe += uint64_t(gewicht(y, ty, q.hoehe, hoehe)) * gewicht(x, tx, q.breite, breite) *
                                 q.Zeile(y)[3 * x + k];
                z.push_back(int((summe + teiler / 2) / teiler));
            }
    return z;
}

TEST(Halbton, GleichDerDirektenSummeBeiGrossenVerhaeltnissen) {
    struct Fall {
        int qb, qh, zb, zh;
    };
    for (const Fall& f : {Fall{1000, 3, 7, 1}, Fall{203, 101, 201, 100}, Fall{501, 350, 10, 7},
                          Fall{4000, 30, 600, 4}, Fall{3, 997, 1, 20}, Fall{640, 480, 600, 450},
                          // More than 257 whole rows or columns under one target pixel.
                          Fall{2, 1500, 1, 2}, Fall{1300, 2, 3, 1}}) {
        SCOPED_TRACE(testing::Message() << f.qb << "x" << f.qh << " -> " << f.zb << "x" << f.zh);
        const Pixeldaten q = MusterBild(f.qb, f.qh, Muster::Rauschen, 3);
        const Pixelbild z = SkaliereMitFlaechenmittel(Pixelbild(q), f.zb, f.zh);
        const std::vector<int> ist(z.Daten().daten.begin(), z.Daten().daten.end());
        EXPECT_EQ(ist, DirekteSumme(q, f.zb, f.zh));
    }
}

// Sources no pixel image here could hold, fed row by row: past 2^28 pixels the
// rounded division takes more than 64 bits, past 16.8 million bright rows
// the column sums do. The pattern a(x, k) + b(y), from 244 to 255, has an
// exact mean that is quick to compute: the weighted means along each axis,
// added.
TEST(Halbton, RiesigeQuellenZeilenweise) {
    struct Fall {
        int32_t qb, qh, zb, zh;
    };
    for (const Fall& f : {Fall{17000, 16000, 7, 5}, Fall{1, 18000000, 1, 3}}) {
        SCOPED_TRACE(testing::Message() << f.qb << "x" << f.qh);
        auto a = [](int64_t x, int k) { return static_cast<int>(120 + (x * 7 + k * 3) % 8); };
        auto b = [](int64_t y) { return static_cast<int>(124 + (y * 13) % 5); };
        std::vector<uint8_t> grund(std::size_t(f.qb) * 3), zeile(grund.size());
        for (int64_t x = 0; x < f.qb; ++x)
            for (int k = 0; k < 3; ++k) grund[3 * x + k] = uint8_t(a(x, k));
        Flaechenmittel mittel;
        mittel.Beginne(f.qb, f.qh, f.zb, f.zh);
        for (int64_t y = 0; y < f.qh; ++y) {
            const auto v = uint8_t(b(y));
            for (std::size_t j = 0; j < zeile.size(); ++j) zeile[j] = uint8_t(grund[j] + v);
            mittel.NimmZeile(zeile.data());
        }
        ASSERT_TRUE(mittel.Fertig());
        const Pixeldaten ziel = mittel.NimmErgebnis();
        // Weighted sums along one axis of Q source onto Z target pixels.
        auto achse = [](int64_t q, int64_t z, int64_t t, const std::function<int(int64_t)>& wert) {
            __int128 summe = 0;
            for (int64_t i = t * q / z; i < q && i * z < (t + 1) * q; ++i)
                summe += __int128(std::min((i + 1) * z, (t + 1) * q) - std::max(i * z, t * q)) * wert(i);
            return summe;
        };
        for (int ty = 0; ty < f.zh; ++ty)
            for (int tx = 0; tx < f.zb; ++tx)
                for (int k = 0; k < 3; ++k) {
                    const __int128 teiler = __int128(f.qb) * f.qh;
                    const __int128 summe = achse(f.qb, f.zb, tx, [&](int64_t x) { return a(x, k); }) * f.qh +
                                           achse(f.qh, f.zh, ty, b) * f.qb;
                    EXPECT_EQ(ziel.Zeile(ty)[3 * tx + k], int((summe + teiler / 2) / teiler)) << tx << "," << ty;
                }
    }
}

// Reducing and turning upright commute, in both pixel formats: the mean is
// exact and rounded once, and both axes and directions are treated alike.
TEST(Halbton, VerkleinernUndAufrichtenVertauschbar) {
    Pixeldaten acht;
    acht.format = Pixelformat::Palette;
    acht.breite = 29;
    acht.hoehe = 17;
    for (int i = 0; i < 200; ++i) acht.palette.push_back({uint8_t(i * 7), uint8_t(i * 13), uint8_t(255 - i)});
    for (int i = 0; i < 29 * 17; ++i) acht.daten.push_back(uint8_t((i * 37) % 200));
    for (const Pixeldaten& q : {MusterBild(29, 17, Muster::Rauschen, 5), acht}) {
        const Pixelbild quelle(q);
        for (int o = 1; o <= 8; ++o) {
            SCOPED_TRACE(o);
            const bool quer = o >= 5;
            for (auto [b, h] : {std::pair{10, 6}, {29, 5}, {1, 1}, {28, 16}}) {
                const Pixelbild erstAufrecht = SkaliereMitFlaechenmittel(Ausrichten(quelle, o), quer ? h : b, quer ? b : h);
                const Pixelbild erstKlein = Ausrichten(SkaliereMitFlaechenmittel(quelle, b, h), o);
                EXPECT_EQ(erstKlein.Daten().daten, erstAufrecht.Daten().daten);
                EXPECT_EQ(erstKlein.Breite(), erstAufrecht.Breite());
            }
        }
    }
}

TEST(Halbton, EinfarbigBleibtEinfarbig) {
    Pixeldaten q;
    q.breite = 37;
    q.hoehe = 23;
    for (int i = 0; i < 37 * 23; ++i) q.daten.insert(q.daten.end(), {13, 200, 77});
    for (auto [b, h] : {std::pair{5, 3}, {1, 1}, {36, 22}, {80, 50}}) {
        const Pixelbild z = SkaliereMitFlaechenmittel(Pixelbild(q), b, h);
        for (std::size_t i = 0; i < z.Daten().daten.size(); i += 3)
            ASSERT_EQ(std::vector<uint8_t>(z.Daten().daten.begin() + i, z.Daten().daten.begin() + i + 3),
                      (std::vector<uint8_t>{13, 200, 77}));
    }
}

TEST(Halbton, AchtBitQuelleGehtUeberDiePalette) {
    Pixeldaten q;
    q.format = Pixelformat::Palette;
    q.breite = 2;
    q.hoehe = 1;
    q.palette = {{254, 0, 0}, {0, 100, 200}};
    q.daten = {0, 1};
    const Pixelbild quelle(q);
    const Pixelbild z = SkaliereMitFlaechenmittel(quelle, 1, 1);
    EXPECT_EQ(z.Format(), Pixelformat::Echtfarbe);
    EXPECT_EQ(Farbe(z.Daten(), 0, 0), (std::array<uint8_t, 3>{127, 50, 100}));
    // The source stays as it was.
    EXPECT_EQ(quelle.Format(), Pixelformat::Palette);
    EXPECT_EQ(quelle.Daten().daten, (std::vector<uint8_t>{0, 1}));
}

TEST(Halbton, SeitenVonNullGebenEinLeeresBild) {
    const Pixelbild quelle(MusterBild(8, 8));
    for (auto [b, h] : {std::pair{0, 0}, {0, 5}, {5, 0}}) {
        const Pixelbild z = SkaliereMitFlaechenmittel(quelle, b, h);
        EXPECT_EQ(z.Format(), Pixelformat::Echtfarbe);
        EXPECT_TRUE(z.Breite() == 0 || z.Hoehe() == 0);
        EXPECT_TRUE(z.Daten().daten.empty());
    }
}

}  // namespace
}  // namespace quendrix::test
