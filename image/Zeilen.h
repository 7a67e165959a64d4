// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Rows of the codec's own formats turned into 24-bit BGR, shared by the
// streamed decode and the reduction of a whole pixel image (referenz/Codec.h)
// so both see the same bytes.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "image/Pixelbild.h"

namespace quendrix {

// The palette as BGR triples, padded so that every index has a colour.
using Farbtabelle = std::array<std::array<uint8_t, 3>, 256>;

inline Farbtabelle FarbtabelleAus(const std::vector<Palettenfarbe>& palette) {
    Farbtabelle farben{};
    for (std::size_t i = 0; i < std::min<std::size_t>(palette.size(), farben.size()); ++i)
        farben[i] = {palette[i].b, palette[i].g, palette[i].r};
    return farben;
}

inline void PaletteNachBgr(const uint8_t* indizes, int32_t breite, const Farbtabelle& farben, uint8_t* bgr) {
    for (int32_t x = 0; x < breite; ++x) {
        const auto& f = farben[indizes[x]];
        bgr[3 * x] = f[0];
        bgr[3 * x + 1] = f[1];
        bgr[3 * x + 2] = f[2];
    }
}

}  // namespace quendrix
