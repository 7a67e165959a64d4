// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What both fuzz targets share: the size limit for a decode and the stop
// for a broken invariant.
#include <cstdio>
#include <cstdlib>

#include "image/Bild.h"

namespace quendrix::fuzz {

// Frames above 512 x 512 pixels are not decoded: a few bytes can claim any
// size up to the memory budget, and such inputs would only cost time that
// is better spent on more inputs. Huge claims are covered by the codec's
// budget tests.
constexpr int64_t kMaxPixel = int64_t{1} << 18;

inline bool ZuGross(const Jpegbild& bild) {
    return int64_t{bild.Daten().breite} * bild.Daten().hoehe > kMaxPixel;
}

// A broken invariant is a finding: libFuzzer keeps the input.
#define QUENDRIX_PRUEFE(bedingung)                                                      \
    do {                                                                                 \
        if (!(bedingung)) {                                                              \
            std::fprintf(stderr, "%s:%d: verletzt: %s\n", __FILE__, __LINE__, #bedingung); \
            std::abort();                                                                \
        }                                                                                \
    } while (0)

}  // namespace quendrix::fuzz
