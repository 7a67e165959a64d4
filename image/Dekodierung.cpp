// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding over libjpeg: the header of a picture, its whole decode, and the
// streamed decode that reduces on the way. Both decodes set the library up
// in one place (StelleAusgabeEin) and turn rows into BGR the same way, so
// they give the same pixels.
#include <algorithm>
#include <chrono>
#include <csetjmp>
#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <jerror.h>

#include "image/Aufbau.h"
#include "image/Bibliothek.h"
#include "image/Bild.h"
#include "image/Farbumwandlung.h"
#include "image/Speicherbudget.h"
#include "image/VerkleinerndeDekodierung.h"
#include "image/Zeilen.h"
#include "platform/Fehler.h"

namespace quendrix {

using namespace bibliothek;

namespace {

// ---------------------------------------------------------------- library steps
// Each function here that calls into the library calls setjmp first and
// holds only trivial locals (see image/Bibliothek.h).

bool OeffneUndLeseKopf(Dekompressor& d, bool exifBehalten) {
    if (setjmp(d.fehler.sprung)) return false;
    jpeg_CreateDecompress(&d.cinfo, kSchnittstelle, sizeof d.cinfo);
    // Never a temporary file: the library has no backing store and fails
    // when its whole-image buffers would exceed this limit. DekodierePixel
    // lowers it by our own pixel image before the buffers are made.
    d.cinfo.mem->max_memory_to_use = static_cast<long>(ProzessBudget());
    d.cinfo.src = &d.quelle.basis;
    d.cinfo.progress = &d.fortschritt.basis;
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
bool LeseZeilen(Dekompressor& d, Pixeldaten& p) {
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

// CMYK rows through one row buffer of breite * 4 bytes, converted to BGR,
// through the source's profile when there is one for it.
bool LeseCmykZeilen(Dekompressor& d, Pixeldaten& p, JSAMPLE* puffer, const Farbumwandlung* farbe) {
    if (setjmp(d.fehler.sprung)) return false;
    jpeg_decompress_struct& c = d.cinfo;
    while (c.output_scanline < c.output_height) {
        const auto y = static_cast<int32_t>(c.output_scanline);
        JSAMPROW zeile = puffer;
        jpeg_read_scanlines(&c, &zeile, 1);
        if (farbe) farbe->WandleCmykZeile(puffer, p.breite, p.Zeile(y));
        else CmykZeileNachBgr(puffer, p.breite, p.Zeile(y));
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

// ---------------------------------------------------------------- helpers

uint64_t AufgerundetAuf(JDIMENSION wert, int vielfaches) {
    const uint64_t v = static_cast<uint64_t>(std::max(vielfaches, 1));
    return (wert + v - 1) / v * v;
}

[[noreturn]] void WirfKopffehler(const Dekompressor& d) {
    // A frame header with no scan after it holds no image either.
    if (d.Fehlercode() == JERR_SOF_NO_SOS) WirfBibliotheksfehler(JERR_NO_IMAGE);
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

// Blocks of 8 x 8 samples in the frame, over all its components.
uint64_t BloeckeDesBildes(const jpeg_decompress_struct& c) {
    uint64_t bloecke = 0;
    for (int i = 0; i < c.num_components; ++i)
        bloecke += uint64_t{c.comp_info[i].width_in_blocks} * c.comp_info[i].height_in_blocks;
    return bloecke;
}

// Refuses, before anything of the frame's size is allocated, a file its
// marker structure shows is no photo to decode (image/Aufbau.h): a frame
// above the largest real photos that its data cannot code, more scans than
// any photo has, scans that cost far more work than the file pays for. The
// progress hook keeps the same bounds on the scans the library reads.
void PruefeBildGegenDaten(Dekompressor& d) {
    const Speicherquelle& q = d.quelle;
    const std::optional<Zerlegung> z = ZerlegeJpeg(q.daten, q.groesse, false);
    if (z) {
        switch (PruefeVorDemDekodieren(*z, q.groesse)) {
        case Auslassung::ZuWenigDaten:
            throw Codecfehler(JERR_IMAGE_TOO_BIG,
                              texte::ZuWenigDaten(z->rahmen.breite, z->rahmen.hoehe,
                                                  static_cast<int64_t>(q.groesse - z->datenAb)));
        case Auslassung::ZuVieleScans:
            d.fehler.ende = Endegrund::ZuVieleScans;
            d.Wirf();
        case Auslassung::ZuVielArbeit:
            d.fehler.ende = Endegrund::ZuVielArbeit;
            d.Wirf();
        default: break;  // what else is wrong the library tells
        }
    }
    d.fortschritt.besucheErlaubt = ErlaubteBesuche(BloeckeDesBildes(d.cinfo), q.groesse);
}

// The conversion when it is for the frame's components, else nothing.
const Farbumwandlung* PassendeFarbe(const jpeg_decompress_struct& c, const Farbumwandlung* farbe) {
    return farbe && *farbe && farbe->Komponenten() == c.num_components ? farbe : nullptr;
}

// The bytes a decode's share covers of its input: the file's, or what the
// reservation that held them covered, when more (a colour conversion).
uint64_t EingabeBedarf(std::size_t bytes, const Speicherbudget::Reservierung* eingabe) {
    return std::max<uint64_t>(bytes, eingabe ? eingabe->Bytes() : 0);
}

// Reads the header with the APP1 markers; Codecfehler for a file the codec does
// not take.
void LeseKopfZumDekodieren(Dekompressor& d) {
    if (!OeffneUndLeseKopf(d, true)) WirfKopffehler(d);
    // This library build could decode arithmetic coding; the codec's
    // contract is the 6b one, which cannot.
    if (d.cinfo.arith_code) WirfBibliotheksfehler(JERR_ARITH_NOTIMPL);
    PruefeBildGegenDaten(d);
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
    // Colour comes out in the pixel image's byte order. Anything the library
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

Jpegbild LadeJpegAusSpeicher(std::vector<uint8_t> bytes) {
    Jpegbild bild;
    Jpegdaten& daten = *bild.daten_;
    daten.bytes = std::move(bytes);
    if (daten.bytes.empty()) return bild;
    Dekompressor d(daten.bytes);
    if (!OeffneUndLeseKopf(d, false)) WirfKopffehler(d);
    daten.breite = static_cast<int32_t>(d.cinfo.image_width);
    daten.hoehe = static_cast<int32_t>(d.cinfo.image_height);
    daten.grau = d.cinfo.jpeg_color_space == JCS_GRAYSCALE;
    return bild;
}

void DekodierePixel(Jpegbild& bild, bool achtBitGewuenscht, const Abbruch* abbruch,
                    Speicherbudget::Reservierung* eingabe, const Farbumwandlung* farbe) {
    if (bild.pixel_) return;
    // The picture keeps this pixel image, empty or partly filled, if a step
    // fails.
    bild.pixel_ = std::make_unique<Pixelbild>();
    Jpegdaten& daten = *bild.daten_;
    Dekompressor d(daten.bytes, abbruch);
    LeseKopfZumDekodieren(d);
    jpeg_decompress_struct& c = d.cinfo;
    daten.exif = ExifNutzdaten(c);
    const Ausgabeart art = StelleAusgabeEin(d, achtBitGewuenscht);
    const bool cmyk = art.cmyk, achtBit = art.achtBit;
    farbe = PassendeFarbe(c, farbe);

    // The budget is checked before anything of the picture's size exists:
    // our pixel image and CMYK row, plus the library's whole-image buffers,
    // which it allocates in the start. Its own limit then covers whatever
    // else it asks for.
    const std::size_t bpp = achtBit ? 1 : 3;
    const uint64_t eigenerBedarf = uint64_t{c.output_width} * c.output_height * bpp +
                                   (cmyk ? uint64_t{c.output_width} * 4 : 0);
    // Waits while other threads' decodes hold the budget; fails at once
    // when the picture alone exceeds it. The file's bytes are part of it.
    d.reservierung = Speicherbudget::Prozess().Reserviere(
        eigenerBedarf + BibliotheksBedarf(c, art.mehrereScans) + EingabeBedarf(daten.bytes.size(), eingabe), abbruch,
        eingabe);
    c.mem->max_memory_to_use = static_cast<long>(ProzessBudget() - eigenerBedarf);
    if (!StarteDekodierung(d)) d.Wirf();

    Pixeldaten& p = bild.pixel_->DatenZumAendern();
    const int32_t breite = static_cast<int32_t>(c.output_width);
    const int32_t hoehe = static_cast<int32_t>(c.output_height);
    // Sized before the dimensions are set: the pixel image never claims rows it
    // does not hold.
    std::vector<uint8_t> pixel(static_cast<std::size_t>(breite) * static_cast<std::size_t>(hoehe) * bpp);
    p.palette = achtBit ? PaletteAus(c) : std::vector<Palettenfarbe>();
    p.format = achtBit ? Pixelformat::Palette : Pixelformat::Echtfarbe;
    p.daten = std::move(pixel);
    p.breite = breite;
    p.hoehe = hoehe;

    bool ok;
    if (cmyk) {
        std::vector<JSAMPLE> puffer(static_cast<std::size_t>(breite) * 4);
        ok = LeseCmykZeilen(d, p, puffer.data(), farbe);
    } else {
        ok = LeseZeilen(d, p);
    }
    if (!ok || !BeendeDekodierung(d)) d.Wirf();
    if (farbe && !cmyk) farbe->Wandle(p);
    daten.beschaedigt = d.fehler.beschaedigt;
    // The pixel image keeps its share of the budget while the picture lives.
    bild.reservierung_ = std::make_shared<Speicherbudget::Reservierung>(std::move(d.reservierung));
}

// ---------------------------------------------------------------- streamed decode

struct VerkleinerndeDekodierung::Zustand {
    Zustand(const std::vector<uint8_t>& bytes, const Abbruch* abbruch, Speicherbudget::Reservierung* eingabe,
            const Farbumwandlung* farbe)
        : d(bytes, abbruch), abbruch(abbruch), eingabe(eingabe), farbe(farbe) {}
    Dekompressor d;
    const Abbruch* abbruch;
    Speicherbudget::Reservierung* eingabe;
    const Farbumwandlung* farbe;
    std::vector<uint8_t> exif;
    Ausgabeart art;
};

VerkleinerndeDekodierung::VerkleinerndeDekodierung(const std::vector<uint8_t>& bytes, Dekodierspeicher& speicher,
                                                   bool achtBit, const Abbruch* abbruch,
                                                   Speicherbudget::Reservierung* eingabe, const Farbumwandlung* farbe)
    : zustand_(std::make_unique<Zustand>(bytes, abbruch, eingabe, farbe)), speicher_(speicher) {
    Dekompressor& d = zustand_->d;
    LeseKopfZumDekodieren(d);
    zustand_->exif = ExifNutzdaten(d.cinfo);
    zustand_->art = StelleAusgabeEin(d, achtBit);
    zustand_->farbe = PassendeFarbe(d.cinfo, farbe);
}

VerkleinerndeDekodierung::~VerkleinerndeDekodierung() = default;

int32_t VerkleinerndeDekodierung::Breite() const { return static_cast<int32_t>(zustand_->d.cinfo.output_width); }

int32_t VerkleinerndeDekodierung::Hoehe() const { return static_cast<int32_t>(zustand_->d.cinfo.output_height); }

const std::vector<uint8_t>& VerkleinerndeDekodierung::Exif() const { return zustand_->exif; }

bool VerkleinerndeDekodierung::Beschaedigt() const { return zustand_->d.fehler.beschaedigt; }

Pixelbild VerkleinerndeDekodierung::Verkleinere(int32_t breite, int32_t hoehe, Zeitanteile& zeiten) {
    using Uhr = std::chrono::steady_clock;
    auto nanos = [](Uhr::duration d) { return std::chrono::duration_cast<std::chrono::nanoseconds>(d).count(); };
    Dekompressor& d = zustand_->d;
    jpeg_decompress_struct& c = d.cinfo;
    const Ausgabeart& art = zustand_->art;
    const Farbumwandlung* farbe = zustand_->farbe;
    const int32_t qb = Breite(), qh = Hoehe();

    // Our part is the band, a BGR row and the reduction, all of the width
    // only, and the small target: the library's whole-image buffers are
    // the only part that grows with the picture's area.
    const auto zeile = static_cast<std::size_t>(qb) * static_cast<std::size_t>(c.output_components);
    const uint64_t eigenerBedarf = uint64_t{zeile} * kZeilenProAufruf + uint64_t(qb) * 3 +
                                   Flaechenmittel::Bedarf(qb, breite, hoehe);
    // Waits while other threads' decodes hold the budget; fails at once
    // when the picture alone exceeds it. The file's bytes are part of it.
    d.reservierung = Speicherbudget::Prozess().Reserviere(
        eigenerBedarf + BibliotheksBedarf(c, art.mehrereScans) + EingabeBedarf(d.quelle.groesse, zustand_->eingabe),
        zustand_->abbruch, zustand_->eingabe);
    c.mem->max_memory_to_use = static_cast<long>(ProzessBudget() - eigenerBedarf);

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
                if (farbe) farbe->WandleCmykZeile(zeilen[i], qb, s.bgr.data());
                else CmykZeileNachBgr(zeilen[i], qb, s.bgr.data());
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
    const Uhr::time_point t1 = Uhr::now();
    zeiten.dekodieren += nanos(t1 - t0);
    Pixeldaten klein = s.mittel.NimmErgebnis();
    // Grey and colour after the reduction: once per pixel of the output.
    if (farbe && !art.cmyk) {
        farbe->Wandle(klein);
        zeiten.verkleinern += nanos(Uhr::now() - t1);
    }
    return Pixelbild(std::move(klein));
}

}  // namespace quendrix
