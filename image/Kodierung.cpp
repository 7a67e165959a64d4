// SPDX-License-Identifier: GPL-3.0-or-later
// Encoding over libjpeg: one fixed set-up, so that the same pixels and
// quality always give the same bytes.
#include "image/Kodierung.h"

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstddef>

#include "image/Bibliothek.h"
#include "image/Pixelbild.h"

namespace quendrix {

using namespace bibliothek;

namespace {

// The fixed encoder set-up: baseline JFIF 1.01, YCbCr 2x2/1x1/1x1, standard
// Huffman tables, float DCT, no restarts, no other marker. Set field by
// field so no build default of the library can change the output.
void StelleKodiererEin(jpeg_compress_struct& c, int qualitaet) {
    jpeg_set_colorspace(&c, JCS_YCbCr);
    c.data_precision = 8;
    static const int ids[3] = {1, 2, 3}, abtastung[3] = {2, 1, 1}, tabelle[3] = {0, 1, 1};
    for (int i = 0; i < 3; ++i) {
        jpeg_component_info& k = c.comp_info[i];
        k.component_id = ids[i];
        k.h_samp_factor = abtastung[i];
        k.v_samp_factor = abtastung[i];
        k.quant_tbl_no = tabelle[i];
        k.dc_tbl_no = tabelle[i];
        k.ac_tbl_no = tabelle[i];
    }
    c.arith_code = FALSE;
    c.optimize_coding = FALSE;
    c.CCIR601_sampling = FALSE;
    c.dct_method = JDCT_FLOAT;
    c.smoothing_factor = 0;
    c.restart_interval = 0;
    c.restart_in_rows = 0;
    c.scan_info = nullptr;
    c.num_scans = 0;
    c.write_JFIF_header = TRUE;
    c.JFIF_major_version = 1;
    c.JFIF_minor_version = 1;
    c.density_unit = 0;
    c.X_density = 1;
    c.Y_density = 1;
    c.write_Adobe_marker = FALSE;
    // The library's quality rule: 0 acts as 1, above 100 as 100; baseline
    // tables (every entry 1 to 255).
    jpeg_set_quality(&c, qualitaet, TRUE);
}

// A library step: calls setjmp first and holds only trivial locals.
// Encodes the 24-bit BGR rows; an 8-bit image goes row by row through the
// palette table into zeile (breite * 3 bytes), a 24-bit one is read in place.
bool Komprimiere(Kompressor& k, const Pixeldaten& p, int qualitaet, const Palettenfarbe* palette,
                 JSAMPLE* zeile) {
    if (setjmp(k.fehler.sprung)) return false;
    jpeg_compress_struct& c = k.cinfo;
    jpeg_CreateCompress(&c, kSchnittstelle, sizeof c);
    c.progress = &k.fortschritt.basis;
    // The fixed set-up needs no whole-image buffer; the limit only keeps
    // every library object under the same budget.
    c.mem->max_memory_to_use = static_cast<long>(ProzessBudget());
    c.dest = &k.ziel.basis;
    c.image_width = static_cast<JDIMENSION>(p.breite);
    c.image_height = static_cast<JDIMENSION>(p.hoehe);
    c.input_components = 3;
    c.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&c);
    StelleKodiererEin(c, qualitaet);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        const JDIMENSION y = c.next_scanline;
        if (palette) {
            const uint8_t* q = p.Zeile(static_cast<int32_t>(y));
            for (int32_t x = 0; x < p.breite; ++x) {
                const Palettenfarbe& f = palette[q[x]];
                zeile[3 * x] = f.b;
                zeile[3 * x + 1] = f.g;
                zeile[3 * x + 2] = f.r;
            }
            JSAMPROW z = zeile;
            jpeg_write_scanlines(&c, &z, 1);
        } else {
            // The library only reads its input rows.
            JSAMPROW zeilen[kZeilenProAufruf];
            const JDIMENSION n = std::min<JDIMENSION>(kZeilenProAufruf, c.image_height - y);
            for (JDIMENSION i = 0; i < n; ++i)
                zeilen[i] = const_cast<JSAMPLE*>(p.Zeile(static_cast<int32_t>(y + i)));
            jpeg_write_scanlines(&c, zeilen, n);
        }
    }
    jpeg_finish_compress(&c);
    return true;
}

}  // namespace

void KodiereJpeg(const Pixeldaten& p, uint8_t qualitaet, std::vector<uint8_t>& bytes, const Abbruch* abbruch) {
    bytes.clear();
    if (p.breite <= 0 || p.hoehe <= 0) return;
    // An 8-bit image is converted through its palette, padded so that
    // every index has a colour.
    std::array<Palettenfarbe, 256> palette{};
    std::vector<JSAMPLE> zeile;
    const bool achtBit = p.format == Pixelformat::Palette;
    if (achtBit) {
        std::copy_n(p.palette.begin(), std::min<std::size_t>(p.palette.size(), palette.size()), palette.begin());
        zeile.resize(static_cast<std::size_t>(p.breite) * 3);
    }
    Kompressor k(bytes, abbruch);
    if (!Komprimiere(k, p, qualitaet, achtBit ? palette.data() : nullptr, zeile.data())) {
        bytes.clear();
        k.Wirf();
    }
}

}  // namespace quendrix
