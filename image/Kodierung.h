// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one JPEG encoding of the codec.
#include <cstdint>
#include <vector>

namespace quendrix {

struct Pixeldaten;
struct Abbruch;

// The fixed baseline encoding of a pixel image, straight into bytes
// (replaced; their capacity is kept, so a buffer used for attempt after
// attempt is not allocated anew). An empty image gives no bytes. Quality
// bytes: 0 acts as 1, 101 to 255 act as 100. Stromfehler when the bytes
// cannot grow; the library's errors as Codecfehler or Speichermangel.
// Abgebrochen, with no bytes, as soon as abbruch (when given) asks to end:
// looked at for every few rows handed to the library.
void KodiereJpeg(const Pixeldaten& pixel, uint8_t qualitaet, std::vector<uint8_t>& bytes,
                 const Abbruch* abbruch = nullptr);

}  // namespace quendrix
