// SPDX-License-Identifier: GPL-3.0-or-later
// The area-average reduction: an exact box filter.
//
// Along each axis, with Q source and Z target pixels, a source pixel spans
// [i*Z, (i+1)*Z) and a target pixel [t*Q, (t+1)*Q) in units of 1/Z source
// pixel. A target pixel's weights are the integer overlaps with the source
// pixels under it and add up to Q, so the sum over both axes divided by
// Qx*Qy is the exact mean, rounded once at the end. Integer sums do not
// depend on their order: rows are summed vertically as they come, and each
// target row's column sums horizontally once it is complete.
//
// The vertical sums are the bulk of the work (every source byte once) and
// are plain loops over whole rows in 16- and 32-bit lanes, which the
// compiler turns into vector code; being integer sums they give the same
// bytes however they are computed.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "image/Flaechenmittel.h"

namespace quendrix {

namespace {

// Rows wholly inside one target row are first summed unweighted in 16 bits:
// this many of them reach at most 65535.
constexpr int kHoechstensInnen = UINT16_MAX / 255;

// The weighted sums of a target row stay below 255 * qh + 1 (the weights
// add up to qh): 32 bits are enough up to this many source rows.
constexpr int64_t kHoechstensZeilen32 = UINT32_MAX / 255;

// ceil(log2 t) for t >= 1.
int Log2Aufgerundet(uint64_t t) {
    int l = 0;
    while (l < 63 && (uint64_t{1} << l) < t) ++l;
    return l;
}

// The loops over whole rows of n values. On x86-64 built twice, for the
// baseline instruction set and for AVX2, picked at the first call by the
// processor; elsewhere once, for the build's target. ThreadSanitizer
// instruments the picking function, which the loader runs before the
// sanitizer is set up, so its builds take the baseline only.
#if defined(__SANITIZE_THREAD__)
#define QUENDRIX_OHNE_AUSWAHL
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define QUENDRIX_OHNE_AUSWAHL
#endif
#endif
#if defined(__x86_64__) && defined(__ELF__) && !defined(QUENDRIX_OHNE_AUSWAHL)
#define QUENDRIX_VEKTOR [[gnu::target_clones("avx2", "default")]]
#else
#define QUENDRIX_VEKTOR
#endif

// A source row into the plain sums: the first row sets them.
QUENDRIX_VEKTOR void SetzeInnen(uint16_t* __restrict summe, const uint8_t* __restrict zeile, std::size_t n) {
    for (std::size_t j = 0; j < n; ++j) summe[j] = zeile[j];
}

QUENDRIX_VEKTOR void AddiereInnen(uint16_t* __restrict summe, const uint8_t* __restrict zeile, std::size_t n) {
    for (std::size_t j = 0; j < n; ++j) summe[j] = static_cast<uint16_t>(summe[j] + zeile[j]);
}

// A source row into the weighted sums, in 32 bits.
QUENDRIX_VEKTOR void SetzeGewichtet(uint32_t* __restrict summe, const uint8_t* __restrict zeile, std::size_t n,
                                    uint32_t gewicht) {
    for (std::size_t j = 0; j < n; ++j) summe[j] = gewicht * zeile[j];
}

QUENDRIX_VEKTOR void AddiereGewichtet(uint32_t* __restrict summe, const uint8_t* __restrict zeile, std::size_t n,
                                      uint32_t gewicht) {
    for (std::size_t j = 0; j < n; ++j) summe[j] += gewicht * zeile[j];
}

// The column sums of a target row from its plain and weighted sums.
QUENDRIX_VEKTOR void Spaltensummen(uint32_t* __restrict spalten, const uint16_t* __restrict innen,
                                   const uint32_t* __restrict rand, std::size_t n, uint32_t gewicht) {
    for (std::size_t j = 0; j < n; ++j) spalten[j] = gewicht * innen[j] + rand[j];
}

QUENDRIX_VEKTOR void Spaltensummen(uint32_t* __restrict spalten, const uint16_t* __restrict innen, std::size_t n,
                                   uint32_t gewicht) {
    for (std::size_t j = 0; j < n; ++j) spalten[j] = gewicht * innen[j];
}

#undef QUENDRIX_VEKTOR

// The same in 64 bits, for sources taller than 16.8 million rows; plain
// loops, as such sources are never decoded.
void SetzeGewichtet(uint64_t* summe, const uint8_t* zeile, std::size_t n, uint64_t gewicht) {
    for (std::size_t j = 0; j < n; ++j) summe[j] = gewicht * zeile[j];
}

void AddiereGewichtet(uint64_t* summe, const uint8_t* zeile, std::size_t n, uint64_t gewicht) {
    for (std::size_t j = 0; j < n; ++j) summe[j] += gewicht * zeile[j];
}

void Spaltensummen(uint64_t* spalten, const uint16_t* innen, const uint64_t* rand, std::size_t n, uint64_t gewicht) {
    for (std::size_t j = 0; j < n; ++j) spalten[j] = gewicht * innen[j] + rand[j];
}

void Spaltensummen(uint64_t* spalten, const uint16_t* innen, std::size_t n, uint64_t gewicht) {
    for (std::size_t j = 0; j < n; ++j) spalten[j] = gewicht * innen[j];
}

}  // namespace

uint64_t Flaechenmittel::Bedarf(int32_t quellBreite, int32_t breite, int32_t hoehe) {
    const auto qb = static_cast<uint64_t>(std::max(quellBreite, 0));
    const auto zb = static_cast<uint64_t>(std::max(breite, 0)), zh = static_cast<uint64_t>(std::max(hoehe, 0));
    return qb * 3 * (sizeof(uint16_t) + 2 * sizeof(uint64_t)) + zb * 2 * (sizeof(uint32_t) + sizeof(uint64_t)) +
           zb * zh * 3;
}

void Flaechenmittel::Beginne(int32_t quellBreite, int32_t quellHoehe, int32_t breite, int32_t hoehe) {
    qb_ = quellBreite;
    qh_ = quellHoehe;
    zb_ = breite;
    zh_ = hoehe;
    zeile_ = 0;
    offen_ = -1;
    innenLeer_ = randLeer_ = true;
    innenZeilen_ = 0;
    breit_ = qh_ > kHoechstensZeilen32;
    // Contents are left as they are: the empty flags stand for zeros.
    const auto spalten = static_cast<std::size_t>(qb_) * 3;
    innen_.resize(spalten);
    if (breit_) {
        rand64_.resize(spalten);
        spalten64_.resize(spalten);
    } else {
        rand32_.resize(spalten);
        spalten32_.resize(spalten);
    }

    const auto zb = static_cast<std::size_t>(zb_);
    erste_.resize(zb);
    letzte_.resize(zb);
    gewichtErste_.resize(zb);
    gewichtLetzte_.resize(zb);
    int64_t meisteInnen = 0;
    for (int64_t t = 0; t < zb_; ++t) {
        const int64_t von = t * qb_, bis = (t + 1) * qb_;
        const int64_t erste = von / zb_, letzte = (bis - 1) / zb_;
        meisteInnen = std::max(meisteInnen, letzte - erste - 1);
        const auto k = static_cast<std::size_t>(t);
        erste_[k] = static_cast<uint32_t>(erste);
        letzte_[k] = static_cast<uint32_t>(letzte);
        // With one source column only, its weight is the whole of qb_.
        gewichtErste_[k] = static_cast<uint64_t>(std::min((erste + 1) * zb_, bis) - von);
        gewichtLetzte_[k] = static_cast<uint64_t>(bis - std::max(letzte * zb_, von));
    }
    // A column sum is at most 255 * qh_; the columns inside one target
    // pixel add up in 32 bits when there are few enough of them.
    innen32_ = static_cast<unsigned __int128>(meisteInnen) * 255 * static_cast<uint64_t>(qh_) <= UINT32_MAX;

    // A sum is below 256 * teiler, so with L = ceil(log2 teiler) it has at
    // most 8 + L bits. Then floor(n / teiler) = floor(n * faktor / 2^k) for
    // any k >= 8 + 2L and faktor = ceil(2^k / teiler): the factor's excess
    // over 2^k / teiler is below teiler <= 2^L, times n below 2^(8+L) stays
    // below 2^k. With k = max(64, 8 + 2L) the factor, below 2^(k-L+1) + 1,
    // fits in 64 bits for 2 <= L <= 54 (and for a power of two as small as
    // 2): the quotient is the upper half of one 64 x 64-bit product,
    // shifted by k - 64 (0 up to 268 million source pixels). A teiler of 1
    // divides by nothing.
    teiler_ = static_cast<uint64_t>(qb_) * static_cast<uint64_t>(qh_);
    const int l = Log2Aufgerundet(teiler_);
    const int k = std::max(64, 8 + 2 * l);
    verschiebung_ = k - 64;
    const unsigned __int128 zweiHochK = static_cast<unsigned __int128>(1) << k;
    faktor_ = teiler_ == 1 ? 0 : static_cast<uint64_t>((zweiHochK + teiler_ - 1) / teiler_);

    ziel_ = Pixeldaten();
    ziel_.format = Pixelformat::Echtfarbe;
    ziel_.breite = breite;
    ziel_.hoehe = hoehe;
    ziel_.daten.assign(ziel_.Zeilenlaenge() * static_cast<std::size_t>(hoehe), 0);
}

void Flaechenmittel::NimmZeile(const uint8_t* bgr) {
    const int64_t i = zeile_++;
    const std::size_t n = static_cast<std::size_t>(qb_) * 3;
    const int64_t von = i * zh_, bis = (i + 1) * zh_;
    for (int64_t t = von / qh_; t <= (bis - 1) / qh_; ++t) {
        if (t != offen_) {
            offen_ = t;
            innenLeer_ = randLeer_ = true;
            innenZeilen_ = 0;
        }
        const int64_t w = std::min(bis, (t + 1) * qh_) - std::max(von, t * qh_);
        if (w == zh_) {
            if (innenLeer_)
                SetzeInnen(innen_.data(), bgr, n);
            else
                AddiereInnen(innen_.data(), bgr, n);
            innenLeer_ = false;
            if (++innenZeilen_ == kHoechstensInnen) breit_ ? FalteInnen(rand64_) : FalteInnen(rand32_);
        } else {
            // A weight below zh_ <= qh_, so below 2^31.
            breit_ ? NimmGewichtet(rand64_, bgr, static_cast<uint32_t>(w))
                   : NimmGewichtet(rand32_, bgr, static_cast<uint32_t>(w));
        }
        // The target row is complete with its last source row.
        if (((t + 1) * qh_ - 1) / zh_ == i) {
            breit_ ? SchliesseZeileAb(t, rand64_, spalten64_) : SchliesseZeileAb(t, rand32_, spalten32_);
            offen_ = -1;
        }
    }
}

template <class Summe>
void Flaechenmittel::NimmGewichtet(std::vector<Summe>& rand, const uint8_t* bgr, uint32_t gewicht) {
    const std::size_t n = rand.size();
    if (randLeer_)
        SetzeGewichtet(rand.data(), bgr, n, static_cast<Summe>(gewicht));
    else
        AddiereGewichtet(rand.data(), bgr, n, static_cast<Summe>(gewicht));
    randLeer_ = false;
}

// The plain sums move into the weighted ones before they could overflow.
template <class Summe>
void Flaechenmittel::FalteInnen(std::vector<Summe>& rand) {
    Summe* __restrict r = rand.data();
    const uint16_t* __restrict innen = innen_.data();
    const auto zh = static_cast<Summe>(zh_);
    for (std::size_t j = 0; j < rand.size(); ++j) r[j] = (randLeer_ ? 0 : r[j]) + zh * innen[j];
    randLeer_ = false;
    innenLeer_ = true;
    innenZeilen_ = 0;
}

template <class Summe>
void Flaechenmittel::SchliesseZeileAb(int64_t t, std::vector<Summe>& rand, std::vector<Summe>& spalten) {
    // The vertical sum of every source column and channel.
    const Summe* s = rand.data();
    if (!innenLeer_) {
        if (randLeer_)
            Spaltensummen(spalten.data(), innen_.data(), spalten.size(), static_cast<Summe>(zh_));
        else
            Spaltensummen(spalten.data(), innen_.data(), rand.data(), spalten.size(), static_cast<Summe>(zh_));
        s = spalten.data();
    }

    const auto zb = static_cast<uint64_t>(zb_);
    const uint64_t halb = teiler_ / 2;
    auto teile = [&](uint64_t summe) {
        if (teiler_ == 1) return static_cast<uint8_t>(summe);
        const auto p = static_cast<uint64_t>((static_cast<unsigned __int128>(summe + halb) * faktor_) >> 64);
        return static_cast<uint8_t>(p >> verschiebung_);
    };
    uint8_t* aus = ziel_.Zeile(static_cast<int32_t>(t));
    for (std::size_t x = 0; x < static_cast<std::size_t>(zb_); ++x) {
        const std::size_t erste = 3 * std::size_t{erste_[x]}, letzte = 3 * std::size_t{letzte_[x]};
        const uint64_t g = gewichtErste_[x];
        uint64_t s0 = g * s[erste], s1 = g * s[erste + 1], s2 = g * s[erste + 2];
        if (letzte > erste) {
            // Columns wholly inside the target pixel weigh zb each.
            uint64_t u0 = 0, u1 = 0, u2 = 0;
            if (sizeof(Summe) == 4 && innen32_) {
                // Blue, green and red in three lanes of one vector; the
                // fourth holds the next column's blue, which stays unused.
                // The loads never pass the last column's red.
                typedef uint32_t Vier __attribute__((vector_size(16)));
                Vier u = {0, 0, 0, 0};
                for (std::size_t i = erste + 3; i < letzte; i += 3) {
                    Vier v;
                    std::memcpy(&v, s + i, sizeof v);
                    u += v;
                }
                u0 = u[0];
                u1 = u[1];
                u2 = u[2];
            } else {
                for (std::size_t i = erste + 3; i < letzte; i += 3) {
                    u0 += s[i];
                    u1 += s[i + 1];
                    u2 += s[i + 2];
                }
            }
            const uint64_t h = gewichtLetzte_[x];
            s0 += zb * u0 + h * s[letzte];
            s1 += zb * u1 + h * s[letzte + 1];
            s2 += zb * u2 + h * s[letzte + 2];
        }
        aus[3 * x] = teile(s0);
        aus[3 * x + 1] = teile(s1);
        aus[3 * x + 2] = teile(s2);
    }
}

}  // namespace quendrix
