// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The metadata an output carries over from its source: none, the capture
// date, or all of it but the location unless asked for. Works on the marker
// segments of the file's bytes; nothing is decoded.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace quendrix {

enum class Metadatenwahl {
    Keine,  // the output holds only the picture; a copy stays a byte copy
    Datum,  // DateTimeOriginal, OffsetTimeOriginal, SubSecTimeOriginal and Orientation
    // Without mitOrt a list of EXIF tags (camera, settings, lens, times, author,
    // rights) and the ICC profile; with it the EXIF without its thumbnail,
    // the ICC profile and the XMP with its extension.
    Alle,
};

// One marker segment or, for a start of scan, the segment with the
// entropy-coded data after it: bytes [anfang, ende) of the file.
struct Abschnitt {
    uint8_t marker = 0;
    std::size_t anfang = 0, ende = 0;
};

struct Zerlegung {
    std::vector<Abschnitt> abschnitte;  // after the start marker, in file order
    // The walk reached the first scan: every segment before it lies whole
    // within the bytes.
    bool kopfGanz = false;
    // An end marker follows the last scan; what comes after it (a trailer,
    // a second picture) is not in abschnitte.
    bool endeGefunden = false;
};

// The marker structure of a JPEG file, as far as its bytes allow; with
// nurKopf up to the first scan. Nothing when the bytes do not start with a
// start marker. Fill bytes and stray bytes between segments are skipped as
// the decoder skips them.
std::optional<Zerlegung> ZerlegeJpeg(const std::vector<uint8_t>& bytes, bool nurKopf);

// The marker segments (FF En, length, payload) a shrunk output made from
// quelle carries for the choice, in the order they are to be written: the
// EXIF APP1, the XMP APP1 and its extension's, the ICC APP2 chunks in their
// order. The EXIF is made anew by libexif, with Orientation set to
// orientierung (1 for pixels already upright; a copy keeps the source's); a
// tag libexif cannot read is left out, and a block that would not fit in
// one segment is dropped whole. Without mitFarbprofil no ICC chunk (for
// pixels converted from the source's profile). Empty for Keine, and when
// quelle has nothing to carry.
std::vector<uint8_t> MetadatenSegmente(const std::vector<uint8_t>& quelle, Metadatenwahl wahl, bool mitOrt,
                                       int orientierung, bool mitFarbprofil = true);

// The encoder's output with segmente written right after its start marker
// and JFIF segment. Unchanged when segmente is empty or jpeg does not start
// with those two.
void FuegeSegmenteEin(std::vector<uint8_t>& jpeg, const std::vector<uint8_t>& segmente);

struct Umschrieb {
    std::vector<uint8_t> bytes;
    bool vollstaendig = false;  // an end marker follows the last scan
};

// quelle with its metadata replaced, without a new encoding: the start
// marker, the source's JFIF segment (without its thumbnail), the segments
// of the choice (Orientation as in the source, and the ICC profile at every
// choice, since the pixels are unchanged), then every segment and scan of
// the source in its order with no APPn or COM segment but the Adobe one
// (which says how the colours are stored; its defined 12 bytes only), up to
// the end marker; nothing after it. Nothing when the segments before the
// first scan cannot be followed.
std::optional<Umschrieb> SchreibeMetadatenUm(const std::vector<uint8_t>& quelle, Metadatenwahl wahl, bool mitOrt);

}  // namespace quendrix
