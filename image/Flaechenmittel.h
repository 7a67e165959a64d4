// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The area-average reduction fed one source row at a time.
#include <cstdint>
#include <utility>
#include <vector>

#include "image/Pixelbild.h"

namespace quendrix {

// Every target pixel is the exact area-weighted mean of the source pixels
// under it, rows fed top to bottom, without the whole source in memory. A
// target row is finished as soon as the source rows under it are in. The
// row sums are kept from one picture to the next, so a worker reuses them.
class Flaechenmittel {
public:
    // A new breite x hoehe target for a source of quellBreite x quellHoehe
    // (all sides at least 1, the source at most 2^47 pixels).
    void Beginne(int32_t quellBreite, int32_t quellHoehe, int32_t breite, int32_t hoehe);
    // The next source row: quellBreite pixels, 24-bit BGR.
    void NimmZeile(const uint8_t* bgr);
    bool Fertig() const { return zeile_ == qh_; }
    // Bytes its buffers and the target take at most.
    static uint64_t Bedarf(int32_t quellBreite, int32_t breite, int32_t hoehe);
    // The target once every source row is in (rows not reached stay black).
    Pixeldaten NimmErgebnis() { return std::move(ziel_); }

private:
    template <class Summe>
    void NimmGewichtet(std::vector<Summe>& rand, const uint8_t* bgr, uint32_t gewicht);
    template <class Summe>
    void FalteInnen(std::vector<Summe>& rand);
    template <class Summe>
    void SchliesseZeileAb(int64_t t, std::vector<Summe>& rand, std::vector<Summe>& spalten);

    int64_t qb_ = 0, qh_ = 0, zb_ = 0, zh_ = 0;
    int64_t zeile_ = 0;  // index of the next source row
    int64_t offen_ = -1;  // the target row taking source rows, or -1
    // Per source column and channel, for the open target row: the plain sum
    // of up to 257 source rows lying wholly inside it (each weighs zh_), and
    // the weighted sum of the rest. Empty flags stand for zeros, so nothing
    // is cleared between target rows. The weighted sums of a target row add
    // up to at most 255 * qh_: 32 bits unless the source is taller than
    // 16.8 million rows (breit_).
    std::vector<uint16_t> innen_;
    std::vector<uint32_t> rand32_, spalten32_;
    std::vector<uint64_t> rand64_, spalten64_;
    bool breit_ = false;
    bool innenLeer_ = true, randLeer_ = true;
    int innenZeilen_ = 0;
    // Per target column: first and last source column, their weights; the
    // columns between them add up in 32 bits (innen32_) or in 64.
    std::vector<uint32_t> erste_, letzte_;
    bool innen32_ = false;
    std::vector<uint64_t> gewichtErste_, gewichtLetzte_;
    // The rounded mean: (summe + teiler/2) / teiler by a multiplication.
    uint64_t teiler_ = 1, faktor_ = 1;
    int verschiebung_ = 0;
    Pixeldaten ziel_;
};

}  // namespace quendrix
