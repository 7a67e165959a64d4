// Halftone stretch: an exact area-average (box) filter.
//
// Along each axis, with Q source and Z target pixels, a source pixel spans
// [i*Z, (i+1)*Z) and a target pixel [t*Q, (t+1)*Q) in units of 1/Z source
// pixel. A target pixel's weights are the integer overlaps with the source
// pixels under it and add up to Q, so the sum over both axes divided by
// Qx*Qy is the exact mean, rounded once at the end. Rows are summed
// horizontally once each and then accumulated vertically.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "image/Bild.h"

namespace quendrix {

namespace {

// Which source pixels cover each target pixel along one axis, and how much.
struct Abdeckung {
    std::vector<int64_t> anfang;    // first source index, per target index
    std::vector<std::size_t> versatz;  // first weight in gewichte, per target index; one extra at the end
    std::vector<uint64_t> gewichte;

    Abdeckung(int64_t quelle, int64_t ziel) {
        anfang.resize(static_cast<std::size_t>(ziel));
        versatz.resize(static_cast<std::size_t>(ziel) + 1);
        // Reducing, each target pixel spans about quelle/ziel + 1 source
        // pixels; enlarging, at most two.
        gewichte.reserve(static_cast<std::size_t>(quelle + 2 * ziel));
        for (int64_t t = 0; t < ziel; ++t) {
            const int64_t von = t * quelle, bis = (t + 1) * quelle;
            const int64_t erster = von / ziel, letzter = (bis - 1) / ziel;
            anfang[static_cast<std::size_t>(t)] = erster;
            versatz[static_cast<std::size_t>(t)] = gewichte.size();
            for (int64_t i = erster; i <= letzter; ++i)
                gewichte.push_back(static_cast<uint64_t>(std::min((i + 1) * ziel, bis) - std::max(i * ziel, von)));
        }
        versatz.back() = gewichte.size();
    }
};

// Horizontal weighted sums of one 24-bit row, three per target pixel.
void SummiereZeile(const uint8_t* zeile, const Abdeckung& h, std::size_t breite, uint64_t* summen) {
    for (std::size_t x = 0; x < breite; ++x) {
        const uint8_t* p = zeile + 3 * h.anfang[x];
        const uint64_t* g = h.gewichte.data() + h.versatz[x];
        const uint64_t* ende = h.gewichte.data() + h.versatz[x + 1];
        uint64_t s0 = 0, s1 = 0, s2 = 0;
        for (; g != ende; ++g, p += 3) {
            s0 += *g * p[0];
            s1 += *g * p[1];
            s2 += *g * p[2];
        }
        summen[3 * x] = s0;
        summen[3 * x + 1] = s1;
        summen[3 * x + 2] = s2;
    }
}

}  // namespace

TBitmap HalftoneStretch(const TBitmap& quelle, int32_t breite, int32_t hoehe) {
    Pixelbild ziel;
    ziel.format = Pixelformat::pf24bit;
    ziel.breite = std::max<int32_t>(breite, 0);
    ziel.hoehe = std::max<int32_t>(hoehe, 0);
    ziel.daten.assign(ziel.Zeilenlaenge() * static_cast<std::size_t>(ziel.hoehe), 0);
    const Pixelbild& q = quelle.Pixel();
    // Nothing to map (an empty source leaves the target black).
    if (ziel.daten.empty() || q.breite <= 0 || q.hoehe <= 0) return TBitmap(std::move(ziel));

    const Abdeckung waagrecht(q.breite, ziel.breite);
    const Abdeckung senkrecht(q.hoehe, ziel.hoehe);
    const auto zb = static_cast<std::size_t>(ziel.breite);
    const uint64_t teiler = static_cast<uint64_t>(q.breite) * static_cast<uint64_t>(q.hoehe);

    // 8-bit rows are turned into 24-bit ones through the palette first.
    const bool achtBit = q.format == Pixelformat::pf8bit;
    std::array<std::array<uint8_t, 3>, 256> farben{};
    for (std::size_t i = 0; i < std::min<std::size_t>(q.palette.size(), 256); ++i)
        farben[i] = {q.palette[i].b, q.palette[i].g, q.palette[i].r};
    std::vector<uint8_t> bgr(achtBit ? static_cast<std::size_t>(q.breite) * 3 : 0);

    std::vector<uint64_t> summen(zb * 3), akku(zb * 3);
    int64_t summierteZeile = -1;  // the source row summen holds
    for (int32_t y = 0; y < ziel.hoehe; ++y) {
        std::fill(akku.begin(), akku.end(), 0);
        const auto yi = static_cast<std::size_t>(y);
        int64_t i = senkrecht.anfang[yi];
        for (std::size_t k = senkrecht.versatz[yi]; k < senkrecht.versatz[yi + 1]; ++k, ++i) {
            if (i != summierteZeile) {
                const uint8_t* zeile = q.Zeile(static_cast<int32_t>(i));
                if (achtBit) {
                    for (int32_t x = 0; x < q.breite; ++x) {
                        const auto& f = farben[zeile[x]];
                        std::copy(f.begin(), f.end(), bgr.begin() + 3 * x);
                    }
                    zeile = bgr.data();
                }
                SummiereZeile(zeile, waagrecht, zb, summen.data());
                summierteZeile = i;
            }
            const uint64_t g = senkrecht.gewichte[k];
            for (std::size_t j = 0; j < akku.size(); ++j) akku[j] += g * summen[j];
        }
        uint8_t* aus = ziel.Zeile(y);
        for (std::size_t j = 0; j < akku.size(); ++j)
            aus[j] = static_cast<uint8_t>((akku[j] + teiler / 2) / teiler);
    }
    return TBitmap(std::move(ziel));
}

}  // namespace quendrix
