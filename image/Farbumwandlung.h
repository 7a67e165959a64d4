// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The decoded pixels of a photo that embeds an ICC profile other than sRGB
// (Adobe RGB, Display P3, a grey or a CMYK profile), converted to sRGB over
// Little CMS. An output carries no profile of its own, so every viewer shows
// its pixels as sRGB: without the conversion a wide-gamut photo comes out
// dull and with shifted hues.
//
// Relative colorimetric with black-point compensation: colours inside sRGB
// keep their exact place, colours beyond it go to its edge, and the
// darkest black of a print profile becomes sRGB's black.
//
// A conversion keeps the library's cache of the last colour: it is used on
// the thread that made it, like the decode it belongs to.
#include <cstdint>
#include <memory>
#include <vector>

#include "image/Pixelbild.h"

namespace quendrix {

class Farbumwandlung {
public:
    // Converts nothing.
    Farbumwandlung();
    ~Farbumwandlung();
    Farbumwandlung(Farbumwandlung&&) noexcept;
    Farbumwandlung& operator=(Farbumwandlung&&) noexcept;

    // The memory NachSrgb may take for jpeg at most: the profile's bytes
    // and what the library makes of them; 0 when jpeg embeds no profile
    // whole (no chunks, or chunks missing or twice).
    static uint64_t Bedarf(const std::vector<uint8_t>& jpeg);

    // The conversion of jpeg's decoded pixels from its embedded profile to
    // sRGB: its APP2 "ICC_PROFILE" chunks before the first scan, joined in
    // the order of their numbers. Converts nothing when there is none, when
    // it is sRGB (converting would move no colour by more than two levels),
    // when it cannot be read or converted, when its colour space does not
    // fit the frame's components (grey for one, RGB for three, CMYK for
    // four), and when the library would need more than Bedarf.
    static Farbumwandlung NachSrgb(const std::vector<uint8_t>& jpeg);

    explicit operator bool() const { return zustand_ != nullptr; }
    // The frame's components the profile is for: 1, 3 or 4.
    int Komponenten() const;
    // Bytes the conversion holds now.
    uint64_t Speicher() const;

    // One row of a four-component decode (Adobe's inverted CMYK, 255 for
    // no ink) as 24-bit BGR in sRGB, in place of the plain inversion.
    void WandleCmykZeile(const uint8_t* cmyk, int32_t breite, uint8_t* bgr) const noexcept;
    // The pixels of a grey or colour decode in sRGB: 24-bit BGR pixels, or
    // the palette of an 8-bit image. Cheap on a reduced picture: the
    // conversion runs once per pixel of the output, or per palette entry.
    void Wandle(Pixeldaten& bild) const;

private:
    struct Zustand;
    static std::shared_ptr<const Zustand> Baue(const std::vector<uint8_t>& profil, int komponenten);
    // Shared with the thread's last conversion.
    std::shared_ptr<const Zustand> zustand_;
};

}  // namespace quendrix
