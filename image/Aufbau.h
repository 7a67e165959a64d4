// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The marker structure of a JPEG file, walked once as its bytes pass: the
// one walk the copy check, the metadata rewrite, the reading of a file to
// be shrunk and the judgement before a decode all use. Segments are skipped
// by their length, so the start and end markers of an EXIF thumbnail inside
// its APP1 segment are never taken for the picture's own.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Auslassung.h"

namespace quendrix {

// One marker segment or, for a start of scan, the segment with the
// entropy-coded data after it: bytes [anfang, ende) of the file.
struct Abschnitt {
    uint8_t marker = 0;
    std::size_t anfang = 0, ende = 0;
};

// What the frame header says of the picture.
struct Rahmen {
    struct Komponente {
        uint8_t kennung = 0, h = 1, v = 1;  // id and sampling factors
    };
    bool gefunden = false;
    bool progressiv = false;
    uint32_t breite = 0, hoehe = 0;
    std::vector<Komponente> komponenten;
    // Blocks of 8 x 8 samples of one component, across and down, as the
    // decoder counts them.
    uint64_t BloeckeBreit(const Komponente& k) const;
    uint64_t BloeckeHoch(const Komponente& k) const;
    // Of all components.
    uint64_t Bloecke() const;
};

struct Zerlegung {
    std::vector<Abschnitt> abschnitte;  // after the start marker, in file order (when asked for)
    // The walk reached the first scan: every segment before it lies whole
    // within the bytes.
    bool kopfGanz = false;
    // An end marker follows the last scan; what comes after it (a trailer,
    // a second picture) is not in abschnitte.
    bool endeGefunden = false;
    // The first byte after the end marker when it was found, else the
    // bytes seen.
    std::size_t ende = 0;
    // The first byte after the first scan's header: where the picture's
    // data begin.
    std::size_t datenAb = 0;
    Rahmen rahmen;
    int scans = 0;
    // Blocks the scans visit, all together: each scan walks every block
    // of its components.
    uint64_t besuche = 0;
};

// Walks the marker structure of bytes handed over piece by piece, in file
// order, without keeping them. Fill bytes and stray bytes between segments
// are skipped as the decoder skips them.
class Markerleser {
public:
    // mitAbschnitten: keep the list of segments. nurKopf: stop at the first
    // scan's header.
    explicit Markerleser(bool mitAbschnitten = false, bool nurKopf = false);
    // The next bytes of the file. Returns false once the walk needs no
    // more: after the end marker, at the first scan with nurKopf, when the
    // bytes do not start as a JPEG does or a segment's length breaks the
    // structure.
    bool Sieh(const uint8_t* daten, std::size_t anzahl);
    bool Fertig() const { return zustand_ == Zustand::Fertig; }
    // The bytes start with a start marker (after two bytes seen).
    bool IstJpeg() const { return jpeg_; }
    // The structure of the bytes seen so far; a scan still open ends with
    // them.
    Zerlegung Ergebnis() const;

private:
    enum class Zustand : uint8_t { Anfang, Zwischen, NachFF, Laenge, Nutzdaten, Scan, ScanFF, Fertig };
    void Marker(uint8_t m, std::size_t stelle);
    void SegmentGanz(std::size_t ende);
    void Rahmenkopf();
    void Scankopf();

    bool mitAbschnitten_, nurKopf_;
    Zustand zustand_ = Zustand::Anfang;
    bool jpeg_ = false;
    std::size_t gesehen_ = 0;    // bytes seen so far
    std::size_t ffStelle_ = 0;   // the FF of the marker being read
    uint8_t marker_ = 0;         // the segment being read
    std::size_t segmentAnfang_ = 0;
    std::size_t rest_ = 0;       // of its payload
    int laengeBytes_ = 0;
    std::size_t laenge_ = 0;
    std::vector<uint8_t> nutzdaten_;  // a frame or scan header's
    bool gebrochen_ = false;
    Zerlegung z_;
};

// The structure of a whole file in memory; nothing when it does not start
// with a start marker. With nurKopf up to the first scan.
std::optional<Zerlegung> ZerlegeJpeg(const uint8_t* bytes, std::size_t anzahl, bool nurKopf);
std::optional<Zerlegung> ZerlegeJpeg(const std::vector<uint8_t>& bytes, bool nurKopf);

// Why a picture of this structure, groesse bytes long, is not to be
// decoded, judged before anything of its size is allocated; Keine when it
// is. ZuWenigDaten: a frame above the largest real photos (200 megapixels)
// whose data cannot code it, at least a bit per block; ZuVieleScans: more
// scans than any real photo has; ZuVielArbeit: scans that visit the blocks
// far more often than the file's bytes pay for. A file without a whole scan
// header is left to the decoder, which says what is wrong with it.
Auslassung PruefeVorDemDekodieren(const Zerlegung& z, uint64_t groesse);

}  // namespace quendrix
