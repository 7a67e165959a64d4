// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The metadata an output carries over from its source: none, the capture
// date, or all of it but the location unless asked for. Works on the marker
// segments of the file's bytes; nothing is decoded.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "image/Aufbau.h"

namespace quendrix {

enum class Metadatenwahl {
    Keine,  // the output holds only the picture; a copy stays a byte copy
    Datum,  // DateTimeOriginal, OffsetTimeOriginal, SubSecTimeOriginal and Orientation
    Alle,   // the EXIF (no thumbnail, no GPS unless mitOrt), the ICC profile, the XMP (only with mitOrt)
};

// The marker segments (FF En, length, payload) an output made from quelle
// carries for the choice, in the order they are to be written: the EXIF
// APP1, the XMP APP1, the ICC APP2 chunks in their order. The EXIF is made
// anew by libexif, with Orientation set to orientierung (1 for pixels
// already upright; a copy keeps the source's); a tag libexif cannot read
// is left out, and a block that would not fit in one segment is dropped
// whole. Empty for Keine, and when quelle has nothing to carry.
std::vector<uint8_t> MetadatenSegmente(const std::vector<uint8_t>& quelle, Metadatenwahl wahl, bool mitOrt,
                                       int orientierung);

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
// of the choice (Orientation as in the source, since the pixels are
// unchanged), then every segment and scan of the source in its order with
// no APPn or COM segment but the Adobe one (which says how the colours are
// stored), up to the end marker; nothing after it. A file that ends early
// keeps the segments that lie whole in it (vollstaendig false). Nothing
// when the bytes do not start with a start marker.
std::optional<Umschrieb> SchreibeMetadatenUm(const std::vector<uint8_t>& quelle, Metadatenwahl wahl, bool mitOrt);

}  // namespace quendrix
