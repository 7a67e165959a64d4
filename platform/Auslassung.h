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
};

}  // namespace quendrix
