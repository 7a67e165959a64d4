// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The codec's glue to libjpeg (6b interface, version 62), shared by the
// decoding and the encoding and used nowhere else: the error manager, the
// memory source and destination, and the owner objects.
//
// libjpeg reports a fatal error through error_exit, which must not return.
// Ours jumps back to the setjmp of the small function that called into the
// library. Those functions hold only trivially destructible locals and touch
// no C++ object that a jump could leave half-built, so no destructor is ever
// skipped; they return false and their caller throws the system's error.
// Each operation owns one library object whose destructor destroys it.
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

#include "image/Speicherbudget.h"

#if JPEG_LIB_VERSION != 62
#error "The codec needs libjpeg's version 62 interface (6b API)."
#endif

namespace quendrix::bibliothek {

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

// EOutOfMemory for the library's memory errors, EJPEG for any other code.
[[noreturn]] void WirfBibliotheksfehler(int code);

// ---------------------------------------------------------------- source and destination

struct Speicherquelle {
    jpeg_source_mgr pub;  // first member
    const JOCTET* daten;
    std::size_t groesse;
    std::size_t gelesen;  // bytes handed to the library so far
};

struct Speicherziel {
    jpeg_destination_mgr pub;  // first member
    std::vector<uint8_t>* ausgabe;
    bool speichermangel;
    JOCTET block[kBlock];
};

// ---------------------------------------------------------------- owners

// jpeg_destroy is safe on a zeroed object and on one whose creation failed.
// The library object is created by the first library step, not here.
struct Dekompressor {
    jpeg_decompress_struct cinfo{};
    Fehlerverwalter fehler{};
    Speicherquelle quelle{};
    jpeg_progress_mgr fortschritt{};
    // The decode's share of the process's memory budget.
    Speicherbudget::Reservierung reservierung;

    // Reads from the bytes, which must outlive the object.
    explicit Dekompressor(const std::vector<uint8_t>& bytes);
    ~Dekompressor() { jpeg_destroy_decompress(&cinfo); }
    Dekompressor(const Dekompressor&) = delete;
    Dekompressor& operator=(const Dekompressor&) = delete;

    int Code() const { return fehler.pub.msg_code; }

    [[noreturn]] void Wirf() const;
};

struct Kompressor {
    jpeg_compress_struct cinfo{};
    Fehlerverwalter fehler{};
    Speicherziel ziel{};

    // Appends to ausgabe, which must outlive the object.
    explicit Kompressor(std::vector<uint8_t>& ausgabe);
    ~Kompressor() { jpeg_destroy_compress(&cinfo); }
    Kompressor(const Kompressor&) = delete;
    Kompressor& operator=(const Kompressor&) = delete;

    [[noreturn]] void Wirf() const;
};

}  // namespace quendrix::bibliothek
