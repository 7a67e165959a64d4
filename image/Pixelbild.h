// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pixel images and the bitmaps that share them.
//
// A TBitmap shares its pixel image with the bitmaps it was assigned from;
// the first change through one of them gives it a private copy, so a bitmap
// never changes because of work on another one. A bitmap is never shared
// between threads; separate bitmaps may be worked on by separate threads at
// the same time.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace quendrix {

enum class Pixelformat { pf8bit, pf24bit };

struct Palettenfarbe {
    uint8_t r = 0, g = 0, b = 0;
};

// Rows top-down, tightly packed: 24-bit pixels as blue, green, red bytes,
// 8-bit pixels as indices into the palette.
struct Pixelbild {
    int32_t breite = 0;
    int32_t hoehe = 0;
    Pixelformat format = Pixelformat::pf24bit;
    std::vector<Palettenfarbe> palette;  // 8-bit only, up to 256 entries
    std::vector<uint8_t> daten;

    int BytesProPixel() const { return format == Pixelformat::pf24bit ? 3 : 1; }
    std::size_t Zeilenlaenge() const { return static_cast<std::size_t>(breite) * BytesProPixel(); }
    uint8_t* Zeile(int32_t y) { return daten.data() + Zeilenlaenge() * static_cast<std::size_t>(y); }
    const uint8_t* Zeile(int32_t y) const { return daten.data() + Zeilenlaenge() * static_cast<std::size_t>(y); }
};

class TBitmap {
public:
    TBitmap();
    explicit TBitmap(Pixelbild bild);

    int32_t Width() const { return bild_->breite; }
    int32_t Height() const { return bild_->hoehe; }
    Pixelformat Format() const { return bild_->format; }

    const Pixelbild& Pixel() const { return *bild_; }
    // A private copy first when the pixel image is shared.
    Pixelbild& PixelZumAendern();

    // Shares the other bitmap's pixel image (no copy until a change).
    void Assign(const TBitmap& andere) { bild_ = andere.bild_; }

private:
    std::shared_ptr<Pixelbild> bild_;
};

inline int32_t PixelWidth(const TBitmap& b) { return b.Width(); }
inline int32_t PixelHeight(const TBitmap& b) { return b.Height(); }

}  // namespace quendrix
