// SPDX-License-Identifier: GPL-3.0-or-later
// The error manager, the memory source and destination, and the owner
// objects of the codec's libjpeg glue. The callbacks run inside library
// calls, under the setjmp of the step that made the call.
#include "image/Bibliothek.h"

#include <algorithm>
#include <csetjmp>
#include <cstdlib>

#include <jerror.h>

#include "platform/Fehler.h"
#include "platform/Texte.h"

namespace quendrix::bibliothek {

namespace {

// ---------------------------------------------------------------- errors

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
    f.ende = Endegrund::Keiner;
    jpeg_std_error(&f.basis);
    f.basis.error_exit = FehlerAusgang;
    f.basis.output_message = KeineAusgabe;
    f.basis.emit_message = Vermerke;
}

// ---------------------------------------------------------------- source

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
        q->basis.next_input_byte = kBildende;
        q->basis.bytes_in_buffer = sizeof kBildende;
        return TRUE;
    }
    const std::size_t n = std::min(rest, kBlock);
    q->basis.next_input_byte = q->daten + q->gelesen;
    q->basis.bytes_in_buffer = n;
    q->gelesen += n;
    return TRUE;
}

void QuelleUeberspringen(j_decompress_ptr c, long anzahl) {
    if (anzahl <= 0) return;
    auto* q = reinterpret_cast<Speicherquelle*>(c->src);
    auto n = static_cast<std::size_t>(anzahl);
    if (n <= q->basis.bytes_in_buffer) {
        q->basis.next_input_byte += n;
        q->basis.bytes_in_buffer -= n;
        return;
    }
    // Past the current block: move on in the data; the library asks for
    // the next block (or the end of image) when it needs one.
    n -= q->basis.bytes_in_buffer;
    q->gelesen += std::min(n, q->groesse - q->gelesen);
    q->basis.bytes_in_buffer = 0;
}

void QuelleBeenden(j_decompress_ptr) {}

// ---------------------------------------------------------------- destination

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
    z->basis.next_output_byte = z->block;
    z->basis.free_in_buffer = kBlock;
}

boolean ZielLeeren(j_compress_ptr c) {
    auto* z = reinterpret_cast<Speicherziel*>(c->dest);
    // The flag tells the caller to raise the buffer's own error instead.
    if (!Anhaengen(*z->ausgabe, z->block, kBlock)) {
        z->speichermangel = true;
        ERREXIT1(c, JERR_OUT_OF_MEMORY, 0);
    }
    z->basis.next_output_byte = z->block;
    z->basis.free_in_buffer = kBlock;
    return TRUE;
}

void ZielBeenden(j_compress_ptr c) {
    auto* z = reinterpret_cast<Speicherziel*>(c->dest);
    if (!Anhaengen(*z->ausgabe, z->block, kBlock - z->basis.free_in_buffer)) {
        z->speichermangel = true;
        ERREXIT1(c, JERR_OUT_OF_MEMORY, 0);
    }
}

// ---------------------------------------------------------------- progress

[[noreturn]] void Beende(j_common_ptr c, Endegrund grund) {
    reinterpret_cast<Fehlerverwalter*>(c->err)->ende = grund;
    ERREXIT(c, JERR_NOT_COMPILED);  // the code is not shown: ende says why
    std::abort();                   // the error exit never returns
}

// Called by the library while it reads and while it delivers rows, at least
// once per row of blocks of every scan, and while an encoding takes rows:
// ends the work when asked to; a decode also once
// the file passes the scan limit, or once its scans have visited more blocks
// than the file pays for.
void Fortschrittshaken(j_common_ptr c) {
    auto* f = reinterpret_cast<Fortschritt*>(c->progress);
    if (AbbruchVerlangt(f->abbruch)) Beende(c, Endegrund::Abgebrochen);
    if (!c->is_decompressor) return;
    auto* d = reinterpret_cast<j_decompress_ptr>(c);
    if (d->input_scan_number > kHoechstensScans) Beende(c, Endegrund::ZuVieleScans);
    if (f->besucheErlaubt == 0 || d->input_scan_number == f->letzterScan) return;
    // A new scan: it visits every block of its components.
    f->letzterScan = d->input_scan_number;
    for (int i = 0; i < d->comps_in_scan; ++i) {
        const jpeg_component_info* k = d->cur_comp_info[i];
        f->besuche += uint64_t{k->width_in_blocks} * k->height_in_blocks;
    }
    if (f->besuche > f->besucheErlaubt) Beende(c, Endegrund::ZuVielArbeit);
}

}  // namespace

const char* GrundDesFehlers(int code) {
    switch (code) {
    case JERR_NO_SOI: return texte::kJpegKeinJpeg;
    case JERR_INPUT_EMPTY: return texte::kJpegLeer;
    case JERR_NO_IMAGE:
    case JERR_SOF_NO_SOS: return texte::kJpegKeinBild;
    case JERR_EMPTY_IMAGE: return texte::kJpegBildLeer;
    case JERR_INPUT_EOF: return texte::kJpegZuFrueh;
    case JERR_ARITH_NOTIMPL:
    case JERR_NO_ARITH_TABLE:
    case JERR_DAC_INDEX:
    case JERR_DAC_VALUE: return texte::kJpegArithmetisch;
    case JERR_BAD_PRECISION: return texte::kJpegPraezision;
    case JERR_SOF_UNSUPPORTED: return texte::kJpegVerfahren;
    case JERR_IMAGE_TOO_BIG:
    case JERR_WIDTH_OVERFLOW: return texte::kJpegZuGross;
    case JERR_COMPONENT_COUNT: return texte::kJpegKomponenten;
    case JERR_BAD_SAMPLING:
    case JERR_BAD_MCU_SIZE:
    case JERR_FRACT_SAMPLE_NOTIMPL:
    case JERR_CCIR601_NOTIMPL: return texte::kJpegAbtastung;
    case JERR_BAD_J_COLORSPACE:
    case JERR_BAD_IN_COLORSPACE:
    case JERR_CONVERSION_NOTIMPL: return texte::kJpegFarbraum;
    case JERR_BAD_HUFF_TABLE:
    case JERR_DHT_INDEX:
    case JERR_DQT_INDEX:
    case JERR_NO_HUFF_TABLE:
    case JERR_NO_QUANT_TABLE:
    case JERR_HUFF_CLEN_OVERFLOW:
    case JERR_HUFF_MISSING_CODE:
    case JERR_MISMATCHED_QUANT_TABLE: return texte::kJpegTabellen;
    case JERR_BAD_LENGTH:
    case JERR_BAD_COMPONENT_ID:
    case JERR_BAD_PROGRESSION:
    case JERR_BAD_DCT_COEF:
    case JERR_EOI_EXPECTED:
    case JERR_SOF_DUPLICATE:
    case JERR_SOI_DUPLICATE:
    case JERR_SOS_NO_SOF:
    case JERR_UNKNOWN_MARKER: return texte::kJpegAufbau;
    default: return texte::kJpegAbgelehnt;  // a state of the library no file should reach
    }
}

[[noreturn]] void WirfBibliotheksfehler(int code) {
    // Without a backing store the library reports a request beyond its
    // memory limit as a missing backing store.
    if (code == JERR_OUT_OF_MEMORY || code == JERR_NO_BACKING_STORE)
        throw Speichermangel(texte::kSpeichermangel);
    throw Codecfehler(code, texte::JpegFehler(code, GrundDesFehlers(code)));
}

// ---------------------------------------------------------------- owners

Dekompressor::Dekompressor(const std::vector<uint8_t>& bytes, const Abbruch* abbruch) {
    RichteFehlerEin(fehler);
    cinfo.err = &fehler.basis;
    fortschritt.basis.progress_monitor = Fortschrittshaken;
    fortschritt.abbruch = abbruch;
    quelle.basis.init_source = QuelleBeginnen;
    quelle.basis.fill_input_buffer = QuelleFuellen;
    quelle.basis.skip_input_data = QuelleUeberspringen;
    quelle.basis.resync_to_restart = jpeg_resync_to_restart;
    quelle.basis.term_source = QuelleBeenden;
    quelle.daten = bytes.data();
    quelle.groesse = bytes.size();
}

void Dekompressor::Wirf() const {
    switch (fehler.ende) {
    case Endegrund::Abgebrochen: throw Abgebrochen(texte::kAbgebrochen);
    case Endegrund::ZuVieleScans: throw Codecfehler(JERR_NOT_COMPILED, texte::ZuVieleScans(kHoechstensScans));
    case Endegrund::ZuVielArbeit: throw Codecfehler(JERR_NOT_COMPILED, texte::kZuVielArbeit);
    case Endegrund::Keiner: break;
    }
    WirfBibliotheksfehler(Fehlercode());
}

Kompressor::Kompressor(std::vector<uint8_t>& ausgabe, const Abbruch* abbruch) {
    RichteFehlerEin(fehler);
    cinfo.err = &fehler.basis;
    fortschritt.basis.progress_monitor = Fortschrittshaken;
    fortschritt.abbruch = abbruch;
    ziel.basis.init_destination = ZielBeginnen;
    ziel.basis.empty_output_buffer = ZielLeeren;
    ziel.basis.term_destination = ZielBeenden;
    ziel.ausgabe = &ausgabe;
}

void Kompressor::Wirf() const {
    if (fehler.ende == Endegrund::Abgebrochen) throw Abgebrochen(texte::kAbgebrochen);
    if (ziel.speichermangel)
        throw Stromfehler(texte::kStreamSpeichermangel);
    WirfBibliotheksfehler(fehler.basis.msg_code);
}

}  // namespace quendrix::bibliothek
