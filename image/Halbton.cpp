// Halftone stretch: an exact area-average (box) filter.
//
// Along each axis, with Q source and Z target pixels, a source pixel spans
// [i*Z, (i+1)*Z) and a target pixel [t*Q, (t+1)*Q) in units of 1/Z source
// pixel. A target pixel's weights are the integer overlaps with the source
// pixels under it and add up to Q, so the sum over both axes divided by
// Qx*Qy is the exact mean, rounded once at the end. Integer sums do not
// depend on their order: rows are summed vertically as they come, and each
// target row's column sums horizontally once it is complete.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "image/Bild.h"
#include "image/Zeilen.h"

namespace quendrix {

namespace {

// Rows wholly inside one target row are summed unweighted in 32 bits; this
// many of them reach at most 2^32 - 1.
constexpr int64_t kHoechstensInnen = UINT32_MAX / 255;

// ceil(log2 t) for t >= 1.
int Log2Aufgerundet(uint64_t t) {
    int l = 0;
    while (l < 63 && (uint64_t{1} << l) < t) ++l;
    return l;
}

}  // namespace

uint64_t Flaechenmittel::Bedarf(int32_t quellBreite, int32_t breite, int32_t hoehe) {
    const auto qb = static_cast<uint64_t>(std::max(quellBreite, 0));
    const auto zb = static_cast<uint64_t>(std::max(breite, 0)), zh = static_cast<uint64_t>(std::max(hoehe, 0));
    return qb * 3 * (sizeof(uint32_t) + sizeof(uint64_t)) + zb * 2 * (sizeof(uint32_t) + sizeof(uint64_t)) +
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
    // Contents are left as they are: the empty flags stand for zeros.
    const auto spalten = static_cast<std::size_t>(qb_) * 3;
    innen_.resize(spalten);
    rand_.resize(spalten);

    const auto zb = static_cast<std::size_t>(zb_);
    erste_.resize(zb);
    letzte_.resize(zb);
    gewichtErste_.resize(zb);
    gewichtLetzte_.resize(zb);
    for (int64_t t = 0; t < zb_; ++t) {
        const int64_t von = t * qb_, bis = (t + 1) * qb_;
        const int64_t erste = von / zb_, letzte = (bis - 1) / zb_;
        const auto k = static_cast<std::size_t>(t);
        erste_[k] = static_cast<uint32_t>(erste);
        letzte_[k] = static_cast<uint32_t>(letzte);
        // With one source column only, its weight is the whole of qb_.
        gewichtErste_[k] = static_cast<uint64_t>(std::min((erste + 1) * zb_, bis) - von);
        gewichtLetzte_[k] = static_cast<uint64_t>(bis - std::max(letzte * zb_, von));
    }

    // A sum is below 256 * teiler, so with L = ceil(log2 teiler) it has at
    // most 8 + L bits. Then floor(n / teiler) = floor(n * faktor / 2^k) for
    // k = 8 + 2L and faktor = ceil(2^k / teiler): the factor's excess over
    // 2^k / teiler is below teiler <= 2^L, times n below 2^(8+L) stays below
    // 2^k. For a source of at most 2^47 pixels the factor fits in 64 bits.
    teiler_ = static_cast<uint64_t>(qb_) * static_cast<uint64_t>(qh_);
    const int l = Log2Aufgerundet(teiler_);
    verschiebung_ = 8 + 2 * l;
    const unsigned __int128 zweiHochK = static_cast<unsigned __int128>(1) << verschiebung_;
    faktor_ = static_cast<uint64_t>((zweiHochK + teiler_ - 1) / teiler_);

    ziel_ = Pixelbild();
    ziel_.format = Pixelformat::pf24bit;
    ziel_.breite = breite;
    ziel_.hoehe = hoehe;
    ziel_.daten.assign(ziel_.Zeilenlaenge() * static_cast<std::size_t>(hoehe), 0);
}

void Flaechenmittel::NimmZeile(const uint8_t* __restrict bgr) {
    const int64_t i = zeile_++;
    const std::size_t n = static_cast<std::size_t>(qb_) * 3;
    const int64_t von = i * zh_, bis = (i + 1) * zh_;
    for (int64_t t = von / qh_; t <= (bis - 1) / qh_; ++t) {
        if (t != offen_) {
            offen_ = t;
            innenLeer_ = randLeer_ = true;
            innenZeilen_ = 0;
        }
        const auto w = static_cast<uint64_t>(std::min(bis, (t + 1) * qh_) - std::max(von, t * qh_));
        if (w == static_cast<uint64_t>(zh_)) {
            uint32_t* __restrict innen = innen_.data();
            if (innenLeer_) {
                for (std::size_t j = 0; j < n; ++j) innen[j] = bgr[j];
            } else {
                for (std::size_t j = 0; j < n; ++j) innen[j] += bgr[j];
            }
            innenLeer_ = false;
            if (++innenZeilen_ == kHoechstensInnen) {
                // Only a source taller than 16.8 million rows gets here.
                uint64_t* __restrict rand = rand_.data();
                const auto zh = static_cast<uint64_t>(zh_);
                for (std::size_t j = 0; j < n; ++j) rand[j] = (randLeer_ ? 0 : rand[j]) + zh * innen[j];
                randLeer_ = innenLeer_ = true;
                innenZeilen_ = 0;
            }
        } else {
            uint64_t* __restrict rand = rand_.data();
            if (randLeer_) {
                for (std::size_t j = 0; j < n; ++j) rand[j] = w * bgr[j];
            } else {
                for (std::size_t j = 0; j < n; ++j) rand[j] += w * bgr[j];
            }
            randLeer_ = false;
        }
        // The target row is complete with its last source row.
        if (((t + 1) * qh_ - 1) / zh_ == i) {
            if (!innenLeer_ && !randLeer_)
                SchliesseZeileAb<true, true>(t);
            else if (!innenLeer_)
                SchliesseZeileAb<true, false>(t);
            else
                SchliesseZeileAb<false, true>(t);
            offen_ = -1;
        }
    }
}

template <bool mitInnen, bool mitRand>
void Flaechenmittel::SchliesseZeileAb(int64_t t) {
    const uint32_t* __restrict innen = innen_.data();
    const uint64_t* __restrict rand = rand_.data();
    const auto zh = static_cast<uint64_t>(zh_), zb = static_cast<uint64_t>(zb_);
    // The vertical sum of source column and channel j.
    auto spalte = [&](std::size_t j) {
        uint64_t s = 0;
        if constexpr (mitInnen) s += zh * innen[j];
        if constexpr (mitRand) s += rand[j];
        return s;
    };
    auto teile = [&](uint64_t summe) {
        const unsigned __int128 p = static_cast<unsigned __int128>(summe + teiler_ / 2) * faktor_;
        return static_cast<uint8_t>(p >> verschiebung_);
    };
    uint8_t* aus = ziel_.Zeile(static_cast<int32_t>(t));
    for (std::size_t x = 0; x < static_cast<std::size_t>(zb_); ++x) {
        const std::size_t erste = erste_[x], letzte = letzte_[x];
        const uint64_t g = gewichtErste_[x];
        uint64_t s0 = g * spalte(3 * erste), s1 = g * spalte(3 * erste + 1), s2 = g * spalte(3 * erste + 2);
        if (letzte > erste) {
            // Columns wholly inside the target pixel weigh zb each.
            uint64_t u0 = 0, u1 = 0, u2 = 0;
            for (std::size_t i = erste + 1; i < letzte; ++i) {
                u0 += spalte(3 * i);
                u1 += spalte(3 * i + 1);
                u2 += spalte(3 * i + 2);
            }
            const uint64_t h = gewichtLetzte_[x];
            s0 += zb * u0 + h * spalte(3 * letzte);
            s1 += zb * u1 + h * spalte(3 * letzte + 1);
            s2 += zb * u2 + h * spalte(3 * letzte + 2);
        }
        aus[3 * x] = teile(s0);
        aus[3 * x + 1] = teile(s1);
        aus[3 * x + 2] = teile(s2);
    }
}

TBitmap HalftoneStretch(const TBitmap& quelle, int32_t breite, int32_t hoehe) {
    const Pixelbild& q = quelle.Pixel();
    // Nothing to map: an empty target, or an empty source that leaves the
    // target black.
    if (breite <= 0 || hoehe <= 0 || q.breite <= 0 || q.hoehe <= 0) {
        Pixelbild ziel;
        ziel.breite = std::max<int32_t>(breite, 0);
        ziel.hoehe = std::max<int32_t>(hoehe, 0);
        ziel.daten.assign(ziel.Zeilenlaenge() * static_cast<std::size_t>(ziel.hoehe), 0);
        return TBitmap(std::move(ziel));
    }

    // 8-bit rows are turned into 24-bit ones through the palette first.
    const bool achtBit = q.format == Pixelformat::pf8bit;
    const Farbtabelle farben = FarbtabelleAus(q.palette);
    std::vector<uint8_t> bgr(achtBit ? static_cast<std::size_t>(q.breite) * 3 : 0);

    Flaechenmittel mittel;
    mittel.Beginne(q.breite, q.hoehe, breite, hoehe);
    for (int32_t y = 0; y < q.hoehe; ++y) {
        const uint8_t* zeile = q.Zeile(y);
        if (achtBit) {
            PaletteNachBgr(zeile, q.breite, farben, bgr.data());
            zeile = bgr.data();
        }
        mittel.NimmZeile(zeile);
    }
    return TBitmap(mittel.NimmErgebnis());
}

}  // namespace quendrix
