// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/Ausrichtung.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include <libexif/exif-data.h>

namespace quendrix {

int LeseOrientierung(const std::vector<uint8_t>& exif) {
    if (exif.empty()) return 1;
    ExifData* daten = exif_data_new_from_data(exif.data(), static_cast<unsigned int>(exif.size()));
    if (!daten) return 1;
    int wert = 1;
    // The picture's own IFD: the thumbnail's IFD may say otherwise.
    ExifEntry* eintrag = exif_content_get_entry(daten->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    if (eintrag && eintrag->format == EXIF_FORMAT_SHORT && eintrag->components >= 1 && eintrag->size >= 2)
        wert = exif_get_short(eintrag->data, exif_data_get_byte_order(daten));
    exif_data_unref(daten);
    return wert >= 1 && wert <= 8 ? wert : 1;
}

namespace {

// Source position of target pixel (x, y): sx = ax*x + bx*y + cx,
// sy = ay*x + by*y + cy, with W and H the source's size.
struct Abbildung {
    int ax, bx, ay, by;
    bool cxRechts, cyUnten;  // cx = W-1 / cy = H-1, else 0
};

Abbildung AbbildungFuer(int orientierung) {
    switch (orientierung) {
    case 2: return {-1, 0, 0, 1, true, false};   // mirrored horizontally
    case 3: return {-1, 0, 0, -1, true, true};   // turned 180
    case 4: return {1, 0, 0, -1, false, true};   // mirrored vertically
    case 5: return {0, 1, 1, 0, false, false};   // transposed
    case 6: return {0, 1, -1, 0, false, true};   // turned 90 clockwise
    case 7: return {0, -1, -1, 0, true, true};   // transversed
    case 8: return {0, -1, 1, 0, true, false};   // turned 90 counter-clockwise
    default: return {1, 0, 0, 1, false, false};
    }
}

}  // namespace

Pixelbild Ausrichten(const Pixelbild& quelle, int orientierung) {
    if (orientierung < 2 || orientierung > 8) {
        Pixelbild kopie;
        kopie.Uebernimm(quelle);
        return kopie;
    }
    const Pixeldaten& q = quelle.Daten();
    const bool quer = orientierung >= 5;
    Pixeldaten z;
    z.format = q.format;
    z.palette = q.palette;
    z.breite = quer ? q.hoehe : q.breite;
    z.hoehe = quer ? q.breite : q.hoehe;
    z.daten.resize(z.Zeilenlaenge() * static_cast<std::size_t>(z.hoehe));
    if (z.daten.empty()) return Pixelbild(std::move(z));

    const Abbildung a = AbbildungFuer(orientierung);
    const auto bpp = static_cast<std::ptrdiff_t>(q.BytesProPixel());
    const auto zeilenlaenge = static_cast<std::ptrdiff_t>(q.Zeilenlaenge());
    const std::ptrdiff_t cx = a.cxRechts ? q.breite - 1 : 0, cy = a.cyUnten ? q.hoehe - 1 : 0;
    // Byte steps in the source for one step right and one step down in the target.
    const std::ptrdiff_t schrittX = a.ax * bpp + a.ay * zeilenlaenge;
    const std::ptrdiff_t schrittY = a.bx * bpp + a.by * zeilenlaenge;
    const uint8_t* ursprung = q.daten.data() + cx * bpp + cy * zeilenlaenge;

    // Tiles keep the column walks of a turn inside the cache.
    constexpr int32_t kKachel = 64;
    for (int32_t y0 = 0; y0 < z.hoehe; y0 += kKachel) {
        const int32_t y1 = std::min(z.hoehe, y0 + kKachel);
        for (int32_t x0 = 0; x0 < z.breite; x0 += kKachel) {
            const int32_t x1 = std::min(z.breite, x0 + kKachel);
            for (int32_t y = y0; y < y1; ++y) {
                const uint8_t* s = ursprung + y * schrittY + x0 * schrittX;
                uint8_t* d = z.Zeile(y) + x0 * bpp;
                if (bpp == 3) {
                    for (int32_t x = x0; x < x1; ++x, s += schrittX, d += 3) {
                        d[0] = s[0];
                        d[1] = s[1];
                        d[2] = s[2];
                    }
                } else {
                    for (int32_t x = x0; x < x1; ++x, s += schrittX) *d++ = *s;
                }
            }
        }
    }
    return Pixelbild(std::move(z));
}

}  // namespace quendrix
