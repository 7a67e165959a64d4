// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace quendrix {

// Why a file of the chosen folder is left out: nothing is written for it,
// it is named after the run, and the run goes on.
enum class Auslassung {
    Keine,
    KeinJpeg,    // small enough to be copied, but its content is no JPEG
    Ausserhalb,  // a link to a file outside the chosen folder
    Ziellos,     // a link that leads to no file (dangling, or a loop)
    Ordner,      // a folder with a JPG name
    KeineDatei,  // no regular file: a pipe, a device, a socket (or a link to one)
    // Refused before decoding, by the marker structure (image/Aufbau.h):
    ZuWenigDaten,   // a frame above 200 megapixels that its data cannot code
    ZuVieleScans,   // more scans than any real photo has
    ZuVielArbeit,   // scans that visit the picture far more often than its data pay for
    ZuGross,        // the picture's bytes run past kHoechstensBildbytes
};

// The most bytes of one picture a run reads into memory: what the whole
// memory budget of the decodes may hold at most.
inline constexpr long long kHoechstensBildbytes = 2LL << 30;

}  // namespace quendrix
