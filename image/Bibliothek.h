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

#include "platform/Abbruch.h"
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

// The memory one decode may hold at its peak, the same for every picture,
// so that a small file whose header claims a huge frame fails before
// anything is allocated. The largest real photos it must take
// are 200-megapixel progressive panoramas: the pixel image (3 bytes a pixel)
// plus the library's whole-image coefficient buffer (2 bytes a sample, with
// full-resolution chroma 3 samples a pixel) need 9 bytes a pixel, 1.8 GB;
// with the 8-bit default the library's colour quantiser keeps another
// full-size copy (3 bytes a pixel) while our image shrinks to 1 byte, 2.0 GB.
// 2 GiB holds both with room for the row buffers. It is the budget of the
// whole process: a decode reserves its share before it allocates. A machine
// with less than twice that memory gives half of its own (Speicherbudget).
inline uint64_t ProzessBudget() { return Speicherbudget::Prozess().Gesamt(); }

// Scans a file may have. Real progressive photos have a few dozen at most
// (a common encoder writes 10); each scan walks every block of its
// components again, so a small file of thousands of empty scans would keep
// a worker busy for minutes.
constexpr int kHoechstensScans = 64;

// How often a decode's scans may visit the blocks of the picture, in all:
// kBesucheJeBlock for each block of the frame plus kBesucheJeByte for each
// byte of the file. A common encoder's progressive script visits a block at
// most five times (DC, two spectral bands, their refinement); a photo codes
// tens of bytes per block, so its own bytes pay for any script it has. What
// is left is a file of few bytes whose scans are runs of empty blocks, each
// one another walk over the whole picture at no cost to the file.
constexpr uint64_t kBesucheJeBlock = 8;
constexpr uint64_t kBesucheJeByte = 16;
inline uint64_t ErlaubteBesuche(uint64_t bloecke, uint64_t bytes) {
    return kBesucheJeBlock * bloecke + kBesucheJeByte * bytes;
}

// The largest real cameras make 200-megapixel photos: a frame up to that
// size is always decoded, however few its data (a photo cut off in a copy
// is all the user has of it). Above it a frame must be coded by its data,
// at least a bit per block.
constexpr uint64_t kHoechstensPixelOhneDatenpruefung = 200'000'000;

// ---------------------------------------------------------------- errors

// Why the decode was ended by our own progress hook rather than by the library.
enum class Endegrund : uint8_t { Keiner, ZuVieleScans, ZuVielArbeit, Abgebrochen };

struct Fehlerverwalter {
    jpeg_error_mgr basis;  // first member: the library sees only this part
    std::jmp_buf sprung;
    // A warning said the data are corrupt or end early; decoding went on.
    bool beschaedigt;
    Endegrund ende;
};

// Speichermangel for the library's memory errors, Codecfehler with its German
// reason for any other code.
[[noreturn]] void WirfBibliotheksfehler(int code);

// The German reason of one of the library's error codes, for "JPEG-Fehler #N: reason".
const char* GrundDesFehlers(int code);

// ---------------------------------------------------------------- source and destination

struct Speicherquelle {
    jpeg_source_mgr basis;  // first member
    const JOCTET* daten;
    std::size_t groesse;
    std::size_t gelesen;  // bytes handed to the library so far
};

struct Speicherziel {
    jpeg_destination_mgr basis;  // first member
    std::vector<uint8_t>* ausgabe;
    bool speichermangel;
    JOCTET block[kBlock];
};

// ---------------------------------------------------------------- progress

// The progress hook's state: called by the library at least once per row of
// blocks of every scan and of the output, it ends the decode when asked to
// and bounds the scans and the work of a file. An encoding has it too: it is
// called for every call that hands rows to the library, and ends the
// encoding when asked to.
struct Fortschritt {
    jpeg_progress_mgr basis;  // first member
    const Abbruch* abbruch;
    int letzterScan;         // the input scan counted last
    uint64_t besuche;        // blocks visited by the scans so far
    uint64_t besucheErlaubt; // 0 until the header is read: no bound
};

// ---------------------------------------------------------------- owners

// jpeg_destroy is safe on a zeroed object and on one whose creation failed.
// The library object is created by the first library step, not here.
struct Dekompressor {
    jpeg_decompress_struct cinfo{};
    Fehlerverwalter fehler{};
    Speicherquelle quelle{};
    Fortschritt fortschritt{};
    // The decode's share of the process's memory budget.
    Speicherbudget::Reservierung reservierung;

    // Reads from the bytes, which must outlive the object; ends with
    // Abgebrochen as soon as abbruch (when given) asks to.
    explicit Dekompressor(const std::vector<uint8_t>& bytes, const Abbruch* abbruch = nullptr);
    ~Dekompressor() { jpeg_destroy_decompress(&cinfo); }
    Dekompressor(const Dekompressor&) = delete;
    Dekompressor& operator=(const Dekompressor&) = delete;

    int Fehlercode() const { return fehler.basis.msg_code; }

    [[noreturn]] void Wirf() const;
};

struct Kompressor {
    jpeg_compress_struct cinfo{};
    Fehlerverwalter fehler{};
    Speicherziel ziel{};
    Fortschritt fortschritt{};

    // Appends to ausgabe, which must outlive the object; ends with
    // Abgebrochen as soon as abbruch (when given) asks to.
    explicit Kompressor(std::vector<uint8_t>& ausgabe, const Abbruch* abbruch = nullptr);
    ~Kompressor() { jpeg_destroy_compress(&cinfo); }
    Kompressor(const Kompressor&) = delete;
    Kompressor& operator=(const Kompressor&) = delete;

    [[noreturn]] void Wirf() const;
};

}  // namespace quendrix::bibliothek
