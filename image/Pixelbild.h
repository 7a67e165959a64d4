// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pixel data and the pixel images that share them.
//
// A Pixelbild shares its pixel data with the images it took them from; the
// first change through one of them gives it a private copy, so an image
// never changes because of work on another one. An image is never shared
// between threads; separate images may be worked on by separate threads at
// the same time.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace quendrix {

// Palette: one byte a pixel, an index into the palette (grey sources and the
// 8-bit decode); Echtfarbe: three bytes a pixel.
enum class Pixelformat { Palette, Echtfarbe };

struct Palettenfarbe {
    uint8_t r = 0, g = 0, b = 0;
};

// Rows top-down, tightly packed: 24-bit pixels as blue, green, red bytes,
// 8-bit pixels as indices into the palette.
struct Pixeldaten {
    int32_t breite = 0;
    int32_t hoehe = 0;
    Pixelformat format = Pixelformat::Echtfarbe;
    std::vector<Palettenfarbe> palette;  // 8-bit only, up to 256 entries
    std::vector<uint8_t> daten;

    int BytesProPixel() const { return format == Pixelformat::Echtfarbe ? 3 : 1; }
    std::size_t Zeilenlaenge() const { return static_cast<std::size_t>(breite) * BytesProPixel(); }
    uint8_t* Zeile(int32_t y) { return daten.data() + Zeilenlaenge() * static_cast<std::size_t>(y); }
    const uint8_t* Zeile(int32_t y) const { return daten.data() + Zeilenlaenge() * static_cast<std::size_t>(y); }
};

class Pixelbild {
public:
    Pixelbild();
    explicit Pixelbild(Pixeldaten daten);

    int32_t Breite() const { return daten_->breite; }
    int32_t Hoehe() const { return daten_->hoehe; }
    Pixelformat Format() const { return daten_->format; }

    const Pixeldaten& Daten() const { return *daten_; }
    // A private copy first when the pixel data are shared.
    Pixeldaten& DatenZumAendern();

    // Shares the other image's pixel data (no copy until a change).
    void Uebernimm(const Pixelbild& andere) { daten_ = andere.daten_; }

private:
    std::shared_ptr<Pixeldaten> daten_;
};

inline int32_t Pixelbreite(const Pixelbild& b) { return b.Breite(); }
inline int32_t Pixelhoehe(const Pixelbild& b) { return b.Hoehe(); }

}  // namespace quendrix
