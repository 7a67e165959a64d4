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
    // Without mitOrt a list of EXIF tags (camera, settings, lens, times, author,
    // rights) and the ICC profile; with it the EXIF without its thumbnail,
    // the ICC profile and the XMP with its extension.
    Alle,
};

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
// the end marker; nothing after it. A file that ends early keeps the
// segments that lie whole in it (vollstaendig false). Nothing when the
// bytes do not start with a start marker.
std::optional<Umschrieb> SchreibeMetadatenUm(const std::vector<uint8_t>& quelle, Metadatenwahl wahl, bool mitOrt);

}  // namespace quendrix
