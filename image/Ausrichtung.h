// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// EXIF orientation: cameras store a sideways picture with a tag that says
// how to turn it; applying it to the pixels makes the picture upright.
#include <cstdint>
#include <vector>

#include "image/Pixelbild.h"

namespace quendrix {

// The orientation tag (1 to 8) of the picture's own IFD (IFD0, never the
// thumbnail's) from an APP1 "Exif" payload as the decoder keeps it; 1 when
// there is no payload, no tag, or a value outside 1 to 8.
int LeseOrientierung(const std::vector<uint8_t>& exif);

// A new pixel image of the same pixel format holding the upright picture for
// the given orientation (2 to 8 flip and/or turn; 1 and anything else copy).
Pixelbild Ausrichten(const Pixelbild& quelle, int orientierung);

}  // namespace quendrix
