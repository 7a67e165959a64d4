// SPDX-License-Identifier: GPL-3.0-or-later
// Loading, decoding and encoding over libjpeg (6b interface, version 62).
//
// libjpeg reports a fatal error through error_exit, which must not return.
// Ours jumps back to the setjmp of the small function that called into the
// library. Those functions hold only trivially destructible locals and touch
// no C++ object that a jump could leave half-built, so no destructor is ever
// skipped; they return false and their caller throws the system's error.
// Each operation owns one library object whose destructor destroys it.
#include <algorithm>
#include <array>
#include <chrono>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>

#include "image/Bild.h"
#include "image/Speicherbudget.h"
#include "image/Zeilen.h"
#include "platform/Dateisystem.h"
#include "platform/Fehler.h"

#if JPEG_LIB_VERSION != 62
#error "The codec needs libjpeg's version 62 interface (6b API)."
#endif

namespace quendrix {

namespace {

constexpr int kSchnittstelle = 62;
// Block size of the memory source and destination.
constexpr std::size_t kBlock = 4096;
// Rows handed to the library per call.
constexpr int kZeilenProAufruf = 16;

// The memory one decode may hold at its peak, the same for every picture
// and every machine, so that a small file whose header claims a huge frame
// fails before anything is allocated. The largest real photos it must take
// are 200-megapixel progressive panoramas: the pixel image (3 bytes a pixel)
// plus the library's whole-image coefficient buffer (2 bytes a sample, with
// full-resolution chroma 3 samples a pixel) need 9 bytes a pixel, 1.8 GB;
// with the 8-bit default the library's colour quantiser keeps another
// full-size copy (3 bytes a pixel) while our image shrinks to 1 byte, 2.0 GB.
// 2 GiB holds both with room for the row buffers. It is the budget of the
// whole process: a decode reserves its share before it allocates.
constexpr uint64_t kSpeicherbudget = Speicherbudget::kProzess;

// Scans a file may have. Real progressive photos have a few dozen at most
// (a common encoder writes 10); each scan walks every block of its
// components again, so a small file of thousands of empty scans would keep
// a worker busy for minutes.
constexpr int kHoechstensScans = 64;

// ---------------------------------------------------------------- errors

struct Fehlerverwalter {
    jpeg_error_mgr pub;  // first member: the library sees only this part
    std::jmp_buf sprung;
    // A warning said the data are corrupt or end early; decoding went on.
    bool beschaedigt;
    // The decode was ended because the file has more than kHoechstensScans.
    bool zuVieleScans;
};

void FehlerAusgang(j_common_ptr c) {
    // msg_code is already set by the ERREXIT macro.
    std::longjmp(reinterpret_cast<Fehlerverwalter*>(c->err)->sprung, 1);
}

// Warnings and trace messages are never printed; processing goes on. A
// warning about the data themselves marks the picture as damaged.
void KeineAusgabe(j_common_ptr) {}
void Vermerke(j_common_ptr c, int stufe) {
    if (stufe >= 0) return;  // trace messages
    switch (c->err->msg_code) {
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_EXTRANEOUS_DATA:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_JPEG_EOF:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_TOO_MUCH_DATA:
        reinterpret_cast<Fehlerverwalter*>(c->err)->beschaedigt = true;
        break;
    default: break;  // about the header's form only (an unknown JFIF version, ...)
    }
}

void RichteFehlerEin(Fehlerverwalter& f) {
    f.beschaedigt = false;
    f.zuVieleScans = false;
    jpeg_std_error(&f.pub);
    f.pub.error_exit = FehlerAusgang;
    f.pub.output_message = KeineAusgabe;
    f.pub.emit_message = Vermerke;
}

[[noreturn]] void WirfBibliotheksfehler(int code) {
    // Without a backing store the library reports a request beyond its
    // memory limit as a missing backing store.
    if (code == JERR_OUT_OF_MEMORY || code == JERR_NO_BACKING_STORE)
        throw EOutOfMemory(texte::kSpeichermangel);
    throw EJPEG(code);
}

// ---------------------------------------------------------------- source

struct Speicherquelle {
    jpeg_source_mgr pub;  // first member
    const JOCTET* daten;
    std::size_t groesse;
    std::size_t gelesen;  // bytes handed to the library so far
};

const JOCTET kBildende[2] = {0xFF, JPEG_EOI};

void QuelleBeginnen(j_decompress_ptr) {}

boolean QuelleFuellen(j_decompress_ptr c) {
    auto* q = reinterpret_cast<Speicherquelle*>(c->src);
    const std::size_t rest = q->groesse - q->gelesen;
    if (rest == 0) {
        if (q->gelesen == 0) ERREXIT(c, JERR_INPUT_EMPTY);
        // Data that ends early still finishes: an end of image follows, and
        // whatever is missing decodes as uniform grey.
        WARNMS(c, JWRN_JPEG_EOF);
        q->pub.next_input_byte = kBildende;
        q->pub.bytes_in_buffer = sizeof kBildende;
        return TRUE;
    }
    const std::size_t n = std::min(rest, kBlock);
    q->pub.next_input_byte = q->daten + q->gelesen;
    q->pub.bytes_in_buffer = n;
    q->gelesen += n;
    return TRUE;
}

void QuelleUeberspringen(j_decompress_ptr c, long anzahl) {
    if (anzahl <= 0) return;
    auto* q = reinterpret_cast<Speicherquelle*>(c->src);
    auto n = static_cast<std::size_t>(anzahl);
    if (n <= q->pub.bytes_in_buffer) {
        q->pub.next_input_byte += n;
        q->pub.bytes_in_buffer -= n;
        return;
    }
    // Past the current block: move on in the data; the library asks for
    // the next block (or the end of image) when it needs one.
    n -= q->pub.bytes_in_buffer;
    q->gelesen += std::min(n, q->groesse - q->gelesen);
    q->pub.bytes_in_buffer = 0;
}

void QuelleBeenden(j_decompress_ptr) {}

// ---------------------------------------------------------------- destination

struct Speicherziel {
    jpeg_destination_mgr pub;  // first member
    std::vector<uint8_t>* ausgabe;
    bool speichermangel;
    JOCTET block[kBlock];
};

bool Anhaengen(std::vector<uint8_t>& v, const JOCTET* p, std::size_t n) noexcept {
    try {
        v.insert(v.end(), p, p + n);
        return true;
    } catch (...) {
        return false;
    }
}

void ZielBeginnen(j_compress_ptr c) {
    auto* z = reinterpret_cast<Speicherziel*>(c->dest);
    z->pub.next_output_byte = z->block;
    z->pub.free_in_buffer = kBlock;
}

boolean ZielLeeren(j_compress_ptr c) {
    auto* z = reinterpret_cast<Speicherziel*>(c->dest);
    // The flag tells the caller to raise the buffer's own error instead.
    if (!Anhaengen(*z->ausgabe, z->block, kBlock)) {
        z->speichermangel = true;
        ERREXIT1(c, JERR_OUT_OF_MEMORY, 0);
    }
    z->pub.next_output_byte = z->block;
    z->pub.free_in_buffer = kBlock;
    return TRUE;
}

void ZielBeenden(j_compress_ptr c) {
    auto* z = reinterpret_cast<Speicherziel*>(c->dest);
    if (!Anhaengen(*z->ausgabe, z->block, kBlock - z->pub.free_in_buffer)) {
        z->speichermangel = true;
        ERREXIT1(c, JERR_OUT_OF_MEMORY, 0);
    }
}

// ---------------------------------------------------------------- owners

// Called by the library while it reads, at least once per row of blocks of
// every scan: ends the decode once the file passes the scan limit.
void PruefeScans(j_common_ptr c) {
    auto* d = reinterpret_cast<j_decompress_ptr>(c);
    if (d->input_scan_number > kHoechstensScans) {
        reinterpret_cast<Fehlerverwalter*>(c->err)->zuVieleScans = true;
        ERREXIT(c, JERR_NOT_COMPILED);  // the code is not shown: zuVieleScans says why
    }
}

// jpeg_destroy is safe on a zeroed object and on one whose creation failed.
struct Dekompressor {
    jpeg_decompress_struct cinfo{};
    Fehlerverwalter fehler{};
    Speicherquelle quelle{};
    jpeg_progress_mgr fortschritt{};
    // The decode's share of the process's memory budget.
    Speicherbudget::Reservierung reservierung;

    explicit Dekompressor(const std::vector<uint8_t>& bytes) {
        RichteFehlerEin(fehler);
        cinfo.err = &fehler.pub;
        fortschritt.progress_monitor = PruefeScans;
        quelle.pub.init_source = QuelleBeginnen;
        quelle.pub.fill_input_buffer = QuelleFuellen;
        quelle.pub.skip_input_data = QuelleUeberspringen;
        quelle.pub.resync_to_restart = jpeg_resync_to_restart;
        quelle.pub.term_source = QuelleBeenden;
        quelle.daten = bytes.data();
        quelle.groesse = bytes.size();
    }
    ~Dekompressor() { jpeg_destroy_decompress(&cinfo); }
    Dekompressor(const Dekompressor&) = delete;
    Dekompressor& operator=(const Dekompressor&) = delete;

    int Code() const { return fehler.pub.msg_code; }

    [[noreturn]] void Wirf() const {
        if (fehler.zuVieleScans) throw EJPEG(JERR_NOT_COMPILED, texte::ZuVieleScans(kHoechstensScans));
        WirfBibliotheksfehler(Code());
    }
};

struct Kompressor {
    jpeg_compress_struct cinfo{};
    Fehlerverwalter fehler{};
    Speicherziel ziel{};

    explicit Kompressor(std::vector<uint8_t>& ausgabe) {
        RichteFehlerEin(fehler);
        cinfo.err = &fehler.pub;
        ziel.pub.init_destination = ZielBeginnen;
        ziel.pub.empty_output_buffer = ZielLeeren;
        ziel.pub.term_destination = ZielBeenden;
        ziel.ausgabe = &ausgabe;
    }
    ~Kompressor() { jpeg_destroy_compress(&cinfo); }
    Kompressor(const Kompressor&) = delete;
    Kompressor& operator=(const Kompressor&) = delete;

    [[noreturn]] void Wirf() const {
        if (ziel.speichermangel)
            throw EStreamError(texte::kStreamSpeichermangel);
        WirfBibliotheksfehler(fehler.pub.msg_code);
    }
};

// ---------------------------------------------------------------- library steps
// Every function below calls setjmp first and holds only trivial locals.

bool OeffneUndLeseKopf(Dekompressor& d, bool exifBehalten) {
    if (setjmp(d.fehler.sprung)) return false;
    jpeg_CreateDecompress(&d.cinfo, kSchnittstelle, sizeof d.cinfo);
    // Never a temporary file: the library has no backing store and fails
    // when its whole-image buffers would exceed this limit. DecodePixels
    // lowers it by our own pixel image before the buffers are made.
    d.cinfo.mem->max_memory_to_use = static_cast<long>(kSpeicherbudget);
    d.cinfo.src = &d.quelle.pub;
    d.cinfo.progress = &d.fortschritt;
    if (exifBehalten) jpeg_save_markers(&d.cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&d.cinfo, TRUE);
    return true;
}

// The output's size and components, and whether the file has more than
// one scan, as the start will see them.
bool BerechneAusgabe(Dekompressor& d, bool& mehrereScans) {
    if (setjmp(d.fehler.sprung)) return false;
    jpeg_calc_output_dimensions(&d.cinfo);
    mehrereScans = jpeg_has_multiple_scans(&d.cinfo);
    return true;
}

bool StarteDekodierung(Dekompressor& d) {
    if (setjmp(d.fehler.sprung)) return false;
    jpeg_start_decompress(&d.cinfo);
    return true;
}

// Rows go straight into the pixel image, which is sized for the output.
bool LeseZeilen(Dekompressor& d, Pixelbild& p) {
    if (setjmp(d.fehler.sprung)) return false;
    jpeg_decompress_struct& c = d.cinfo;
    while (c.output_scanline < c.output_height) {
        JSAMPROW zeilen[kZeilenProAufruf];
        const JDIMENSION y = c.output_scanline;
        const JDIMENSION n = std::min<JDIMENSION>(kZeilenProAufruf, c.output_height - y);
        for (JDIMENSION i = 0; i < n; ++i) zeilen[i] = p.Zeile(static_cast<int32_t>(y + i));
        jpeg_read_scanlines(&c, zeilen, n);
    }
    return true;
}

// x * k / 255, rounded, for 0 <= x, k <= 255.
inline uint8_t MalAnteil(unsigned x, unsigned k) {
    const unsigned t = x * k + 128;
    return static_cast<uint8_t>((t + (t >> 8)) >> 8);
}

// The library delivers four-component data as Adobe-style inverted CMYK
// (255 means no ink), so each colour is its channel scaled by K.
inline void CmykNachBgr(const JSAMPLE* q, uint8_t* z) {
    z[0] = MalAnteil(q[2], q[3]);
    z[1] = MalAnteil(q[1], q[3]);
    z[2] = MalAnteil(q[0], q[3]);
}

void CmykZeileNachBgr(const JSAMPLE* q, int32_t breite, uint8_t* z) {
    for (int32_t x = 0; x < breite; ++x) CmykNachBgr(q + 4 * x, z + 3 * x);
}

// CMYK rows through one row buffer of breite * 4 bytes, converted to BGR.
bool LeseCmykZeilen(Dekompressor& d, Pixelbild& p, JSAMPLE* puffer) {
    if (setjmp(d.fehler.sprung)) return false;
    jpeg_decompress_struct& c = d.cinfo;
    while (c.output_scanline < c.output_height) {
        const auto y = static_cast<int32_t>(c.output_scanline);
        JSAMPROW zeile = puffer;
        jpeg_read_scanlines(&c, &zeile, 1);
        CmykZeileNachBgr(puffer, p.breite, p.Zeile(y));
    }
    return true;
}

// Up to anzahl rows into zeilen, fewer only at the end of the picture;
// gelesen says how many.
bool LeseBand(Dekompressor& d, JSAMPROW* zeilen, JDIMENSION anzahl, JDIMENSION& gelesen) {
    if (setjmp(d.fehler.sprung)) return false;
    jpeg_decompress_struct& c = d.cinfo;
    gelesen = 0;
    while (gelesen < anzahl && c.output_scanline < c.output_height)
        gelesen += jpeg_read_scanlines(&c, zeilen + gelesen, anzahl - gelesen);
    return true;
}

bool BeendeDekodierung(Dekompressor& d) {
    if (setjmp(d.fehler.sprung)) return false;
    jpeg_finish_decompress(&d.cinfo);
    return true;
}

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

// Encodes the 24-bit BGR rows; an 8-bit image goes row by row through the
// palette table into zeile (breite * 3 bytes), a 24-bit one is read in place.
bool Komprimiere(Kompressor& k, const Pixelbild& p, int qualitaet, const Palettenfarbe* palette,
                 JSAMPLE* zeile) {
    if (setjmp(k.fehler.sprung)) return false;
    jpeg_compress_struct& c = k.cinfo;
    jpeg_CreateCompress(&c, kSchnittstelle, sizeof c);
    // The fixed set-up needs no whole-image buffer; the limit only keeps
    // every library object under the same budget.
    c.mem->max_memory_to_use = static_cast<long>(kSpeicherbudget);
    c.dest = &k.ziel.pub;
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

// ---------------------------------------------------------------- helpers

uint64_t AufgerundetAuf(JDIMENSION wert, int vielfaches) {
    const uint64_t v = static_cast<uint64_t>(std::max(vielfaches, 1));
    return (wert + v - 1) / v * v;
}

[[noreturn]] void WirfKopffehler(const Dekompressor& d) {
    // A frame header with no scan after it holds no image either.
    if (d.Code() == JERR_SOF_NO_SOS) WirfBibliotheksfehler(JERR_NO_IMAGE);
    d.Wirf();
}

std::vector<uint8_t> ExifNutzdaten(const jpeg_decompress_struct& c) {
    static const char kKennung[6] = {'E', 'x', 'i', 'f', 0, 0};
    for (jpeg_saved_marker_ptr m = c.marker_list; m; m = m->next) {
        if (m->marker == JPEG_APP0 + 1 && m->data_length >= sizeof kKennung &&
            std::memcmp(m->data, kKennung, sizeof kKennung) == 0)
            return std::vector<uint8_t>(m->data, m->data + m->data_length);
    }
    return {};
}

// The library's whole-image buffers for this decode, as it will request
// them in jpeg_start_decompress: the coefficients of every component when
// the file has more than one scan (progressive or non-interleaved), and
// the full-size output the two-pass colour quantiser reads twice.
uint64_t BibliotheksBedarf(const jpeg_decompress_struct& c, bool mehrereScans) {
    uint64_t bedarf = 0;
    if (mehrereScans) {
        for (int i = 0; i < c.num_components; ++i) {
            const jpeg_component_info& k = c.comp_info[i];
            const auto breite = AufgerundetAuf(k.width_in_blocks, k.h_samp_factor);
            const auto hoehe = AufgerundetAuf(k.height_in_blocks, k.v_samp_factor);
            bedarf += breite * hoehe * sizeof(JBLOCK);
        }
    }
    if (c.quantize_colors && c.two_pass_quantize && c.out_color_components == 3)
        bedarf += uint64_t{c.output_width} * 3 * AufgerundetAuf(c.output_height, c.max_v_samp_factor);
    return bedarf;
}

// The quantiser's colour map as a palette. The map's components follow the
// output's byte order: grey, or blue, green, red.
std::vector<Palettenfarbe> PaletteAus(const jpeg_decompress_struct& c) {
    std::vector<Palettenfarbe> palette(static_cast<std::size_t>(c.actual_number_of_colors));
    for (int i = 0; i < c.actual_number_of_colors; ++i) {
        Palettenfarbe& f = palette[static_cast<std::size_t>(i)];
        if (c.out_color_components == 1) {
            f.r = f.g = f.b = c.colormap[0][i];
        } else {
            f.b = c.colormap[0][i];
            f.g = c.colormap[1][i];
            f.r = c.colormap[2][i];
        }
    }
    return palette;
}

// Reads the header with the APP1 markers; EJPEG for a file the codec does
// not take.
void LeseKopfZumDekodieren(Dekompressor& d) {
    if (!OeffneUndLeseKopf(d, true)) WirfKopffehler(d);
    // This library build could decode arithmetic coding; the codec's
    // contract is the 6b one, which cannot.
    if (d.cinfo.arith_code) throw EJPEG(JERR_ARITH_NOTIMPL);
}

// What a decode delivers, as StelleAusgabeEin set it up.
struct Ausgabeart {
    bool cmyk = false;     // four components, turned into BGR row by row
    bool achtBit = false;  // palette indices (grey, or an 8-bit decode)
    bool mehrereScans = false;
};

// The decode's settings after the header, one place for every way of
// decoding, so that all of them give the same pixels.
Ausgabeart StelleAusgabeEin(Dekompressor& d, bool achtBit) {
    jpeg_decompress_struct& c = d.cinfo;
    c.scale_num = 1;
    c.scale_denom = 1;
    c.dct_method = JDCT_FLOAT;
    c.do_fancy_upsampling = TRUE;
    c.do_block_smoothing = TRUE;
    c.buffered_image = FALSE;
    const bool grau = c.out_color_space == JCS_GRAYSCALE;
    Ausgabeart art;
    art.cmyk = c.out_color_space == JCS_CMYK;
    // Colour comes out in the bitmap's byte order. Anything the library
    // cannot turn into it (an unknown colour space) fails in the start.
    if (!grau && !art.cmyk) c.out_color_space = JCS_EXT_BGR;
    // Four components always come out as 24 bits: the library's quantiser
    // would work on CMYK with its one-pass, per-channel levels, far coarser
    // than its two-pass colour palette.
    art.achtBit = grau || (achtBit && !art.cmyk);
    if (art.achtBit) {
        c.quantize_colors = TRUE;
        c.desired_number_of_colors = 236;
        c.dither_mode = JDITHER_FS;
        c.two_pass_quantize = TRUE;
    }
    if (!BerechneAusgabe(d, art.mehrereScans)) d.Wirf();
    return art;
}

}  // namespace

TJPEGImage LadeJpegAusSpeicher(std::vector<uint8_t> bytes) {
    TJPEGImage bild;
    TJPEGData& daten = *bild.daten_;
    daten.bytes = std::move(bytes);
    if (daten.bytes.empty()) return bild;
    Dekompressor d(daten.bytes);
    if (!OeffneUndLeseKopf(d, false)) WirfKopffehler(d);
    daten.breite = static_cast<int32_t>(d.cinfo.image_width);
    daten.hoehe = static_cast<int32_t>(d.cinfo.image_height);
    daten.grau = d.cinfo.jpeg_color_space == JCS_GRAYSCALE;
    return bild;
}

TJPEGImage LoadJpeg(const std::string& pfad) { return LadeJpegAusSpeicher(LeseDatei(pfad)); }

void DecodePixels(TJPEGImage& bild, bool achtBitGewuenscht) {
    if (bild.bitmap_) return;
    // The picture keeps this bitmap, empty or partly filled, if a step fails.
    bild.bitmap_ = std::make_unique<TBitmap>();
    TJPEGData& daten = *bild.daten_;
    Dekompressor d(daten.bytes);
    LeseKopfZumDekodieren(d);
    jpeg_decompress_struct& c = d.cinfo;
    daten.exif = ExifNutzdaten(c);
    const Ausgabeart art = StelleAusgabeEin(d, achtBitGewuenscht);
    const bool cmyk = art.cmyk, achtBit = art.achtBit;

    // The budget is checked before anything of the picture's size exists:
    // our pixel image and CMYK row, plus the library's whole-image buffers,
    // which it allocates in the start. Its own limit then covers whatever
    // else it asks for.
    const std::size_t bpp = achtBit ? 1 : 3;
    const uint64_t eigenerBedarf = uint64_t{c.output_width} * c.output_height * bpp +
                                   (cmyk ? uint64_t{c.output_width} * 4 : 0);
    // Waits while other threads' decodes hold the budget; fails at once
    // when the picture alone exceeds it.
    d.reservierung = Speicherbudget::Prozess().Reserviere(eigenerBedarf + BibliotheksBedarf(c, art.mehrereScans));
    c.mem->max_memory_to_use = static_cast<long>(kSpeicherbudget - eigenerBedarf);
    if (!StarteDekodierung(d)) d.Wirf();

    Pixelbild& p = bild.bitmap_->PixelZumAendern();
    const int32_t breite = static_cast<int32_t>(c.output_width);
    const int32_t hoehe = static_cast<int32_t>(c.output_height);
    // Sized before the dimensions are set: the bitmap never claims rows it
    // does not hold.
    std::vector<uint8_t> pixel(static_cast<std::size_t>(breite) * static_cast<std::size_t>(hoehe) * bpp);
    p.palette = achtBit ? PaletteAus(c) : std::vector<Palettenfarbe>();
    p.format = achtBit ? Pixelformat::pf8bit : Pixelformat::pf24bit;
    p.daten = std::move(pixel);
    p.breite = breite;
    p.hoehe = hoehe;

    bool ok;
    if (cmyk) {
        std::vector<JSAMPLE> puffer(static_cast<std::size_t>(breite) * 4);
        ok = LeseCmykZeilen(d, p, puffer.data());
    } else {
        ok = LeseZeilen(d, p);
    }
    if (!ok || !BeendeDekodierung(d)) d.Wirf();
    daten.beschaedigt = d.fehler.beschaedigt;
    // The pixel image keeps its share of the budget while the picture lives.
    bild.reservierung_ = std::make_shared<Speicherbudget::Reservierung>(std::move(d.reservierung));
}

void KodiereJpeg(const Pixelbild& p, uint8_t qualitaet, std::vector<uint8_t>& bytes) {
    bytes.clear();
    if (p.breite <= 0 || p.hoehe <= 0) return;
    // An 8-bit image is converted through its palette, padded so that
    // every index has a colour.
    std::array<Palettenfarbe, 256> palette{};
    std::vector<JSAMPLE> zeile;
    const bool achtBit = p.format == Pixelformat::pf8bit;
    if (achtBit) {
        std::copy_n(p.palette.begin(), std::min<std::size_t>(p.palette.size(), palette.size()), palette.begin());
        zeile.resize(static_cast<std::size_t>(p.breite) * 3);
    }
    Kompressor k(bytes);
    if (!Komprimiere(k, p, qualitaet, achtBit ? palette.data() : nullptr, zeile.data())) {
        bytes.clear();
        k.Wirf();
    }
}

void EncodeJpeg(TJPEGImage& bild, uint8_t qualitaet, TMemoryStream& puffer) {
    bild.qualitaet_ = qualitaet;
    // Pictures that shared the old record keep it.
    bild.daten_ = std::make_shared<TJPEGData>();
    if (!bild.bitmap_) return;
    const Pixelbild& p = bild.bitmap_->Pixel();
    if (p.breite <= 0 || p.hoehe <= 0) return;
    TJPEGData& daten = *bild.daten_;
    daten.breite = p.breite;
    daten.hoehe = p.hoehe;
    KodiereJpeg(p, qualitaet, daten.bytes);
    puffer.Write(daten.bytes.data(), daten.bytes.size());
}

// ---------------------------------------------------------------- streamed decode

struct VerkleinerndeDekodierung::Zustand {
    explicit Zustand(const std::vector<uint8_t>& bytes) : d(bytes) {}
    Dekompressor d;
    std::vector<uint8_t> exif;
    Ausgabeart art;
};

VerkleinerndeDekodierung::VerkleinerndeDekodierung(const std::vector<uint8_t>& bytes, Dekodierspeicher& speicher,
                                                   bool achtBit)
    : zustand_(std::make_unique<Zustand>(bytes)), speicher_(speicher) {
    Dekompressor& d = zustand_->d;
    LeseKopfZumDekodieren(d);
    zustand_->exif = ExifNutzdaten(d.cinfo);
    zustand_->art = StelleAusgabeEin(d, achtBit);
}

VerkleinerndeDekodierung::~VerkleinerndeDekodierung() = default;

int32_t VerkleinerndeDekodierung::Breite() const { return static_cast<int32_t>(zustand_->d.cinfo.output_width); }

int32_t VerkleinerndeDekodierung::Hoehe() const { return static_cast<int32_t>(zustand_->d.cinfo.output_height); }

const std::vector<uint8_t>& VerkleinerndeDekodierung::Exif() const { return zustand_->exif; }

bool VerkleinerndeDekodierung::Beschaedigt() const { return zustand_->d.fehler.beschaedigt; }

TBitmap VerkleinerndeDekodierung::Verkleinere(int32_t breite, int32_t hoehe, Zeitanteile& zeiten) {
    using Uhr = std::chrono::steady_clock;
    auto nanos = [](Uhr::duration d) { return std::chrono::duration_cast<std::chrono::nanoseconds>(d).count(); };
    Dekompressor& d = zustand_->d;
    jpeg_decompress_struct& c = d.cinfo;
    const Ausgabeart& art = zustand_->art;
    const int32_t qb = Breite(), qh = Hoehe();

    // Our part is the band, a BGR row and the reduction, all of the width
    // only, and the small target: the library's whole-image buffers are
    // the only part that grows with the picture's area.
    const auto zeile = static_cast<std::size_t>(qb) * static_cast<std::size_t>(c.output_components);
    const uint64_t eigenerBedarf = uint64_t{zeile} * kZeilenProAufruf + uint64_t(qb) * 3 +
                                   Flaechenmittel::Bedarf(qb, breite, hoehe);
    // Waits while other threads' decodes hold the budget; fails at once
    // when the picture alone exceeds it.
    d.reservierung = Speicherbudget::Prozess().Reserviere(eigenerBedarf + BibliotheksBedarf(c, art.mehrereScans));
    c.mem->max_memory_to_use = static_cast<long>(kSpeicherbudget - eigenerBedarf);

    Uhr::time_point t0 = Uhr::now();
    // A file of several scans is read whole here.
    if (!StarteDekodierung(d)) d.Wirf();
    Farbtabelle farben{};
    if (art.achtBit) farben = FarbtabelleAus(PaletteAus(c));
    Dekodierspeicher& s = speicher_;
    s.band.resize(zeile * kZeilenProAufruf);
    if (art.achtBit || art.cmyk) s.bgr.resize(static_cast<std::size_t>(qb) * 3);
    JSAMPROW zeilen[kZeilenProAufruf];
    for (int i = 0; i < kZeilenProAufruf; ++i) zeilen[i] = s.band.data() + zeile * static_cast<std::size_t>(i);
    s.mittel.Beginne(qb, qh, breite, hoehe);

    while (c.output_scanline < c.output_height) {
        JDIMENSION n = 0;
        if (!LeseBand(d, zeilen, kZeilenProAufruf, n)) d.Wirf();
        const Uhr::time_point t1 = Uhr::now();
        for (JDIMENSION i = 0; i < n; ++i) {
            const uint8_t* bgr = zeilen[i];
            if (art.achtBit) {
                PaletteNachBgr(zeilen[i], qb, farben, s.bgr.data());
                bgr = s.bgr.data();
            } else if (art.cmyk) {
                CmykZeileNachBgr(zeilen[i], qb, s.bgr.data());
                bgr = s.bgr.data();
            }
            s.mittel.NimmZeile(bgr);
        }
        const Uhr::time_point t2 = Uhr::now();
        zeiten.dekodieren += nanos(t1 - t0);
        zeiten.verkleinern += nanos(t2 - t1);
        t0 = t2;
    }
    if (!BeendeDekodierung(d)) d.Wirf();
    zeiten.dekodieren += nanos(Uhr::now() - t0);
    return TBitmap(s.mittel.NimmErgebnis());
}

}  // namespace quendrix
