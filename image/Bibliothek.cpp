// SPDX-License-Identifier: GPL-3.0-or-later
// The error manager, the memory source and destination, and the owner
// objects of the codec's libjpeg glue. The callbacks run inside library
// calls, under the setjmp of the step that made the call.
#include "image/Bibliothek.h"

#include <algorithm>
#include <csetjmp>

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
    f.zuVieleScans = false;
    jpeg_std_error(&f.pub);
    f.pub.error_exit = FehlerAusgang;
    f.pub.output_message = KeineAusgabe;
    f.pub.emit_message = Vermerke;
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

// ---------------------------------------------------------------- scans

// Called by the library while it reads, at least once per row of blocks of
// every scan: ends the decode once the file passes the scan limit.
void PruefeScans(j_common_ptr c) {
    auto* d = reinterpret_cast<j_decompress_ptr>(c);
    if (d->input_scan_number > kHoechstensScans) {
        reinterpret_cast<Fehlerverwalter*>(c->err)->zuVieleScans = true;
        ERREXIT(c, JERR_NOT_COMPILED);  // the code is not shown: zuVieleScans says why
    }
}

}  // namespace

[[noreturn]] void WirfBibliotheksfehler(int code) {
    // Without a backing store the library reports a request beyond its
    // memory limit as a missing backing store.
    if (code == JERR_OUT_OF_MEMORY || code == JERR_NO_BACKING_STORE)
        throw EOutOfMemory(texte::kSpeichermangel);
    throw EJPEG(code);
}

// ---------------------------------------------------------------- owners

Dekompressor::Dekompressor(const std::vector<uint8_t>& bytes) {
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

void Dekompressor::Wirf() const {
    if (fehler.zuVieleScans) throw EJPEG(JERR_NOT_COMPILED, texte::ZuVieleScans(kHoechstensScans));
    WirfBibliotheksfehler(Code());
}

Kompressor::Kompressor(std::vector<uint8_t>& ausgabe) {
    RichteFehlerEin(fehler);
    cinfo.err = &fehler.pub;
    ziel.pub.init_destination = ZielBeginnen;
    ziel.pub.empty_output_buffer = ZielLeeren;
    ziel.pub.term_destination = ZielBeenden;
    ziel.ausgabe = &ausgabe;
}

void Kompressor::Wirf() const {
    if (ziel.speichermangel)
        throw EStreamError(texte::kStreamSpeichermangel);
    WirfBibliotheksfehler(fehler.pub.msg_code);
}

}  // namespace quendrix::bibliothek
