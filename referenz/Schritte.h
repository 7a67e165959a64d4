// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The treatment of a decoded picture step by step, on the reference codec
// (referenz/Codec.h): the whole pixel image reduced, then the quality searched
// and written. The tests compare VerarbeiteDatei, which streams, against
// these steps. Not used by the programs.
#include <cstdint>
#include <string>

#include "engine/Verkleinern.h"
#include "image/Bild.h"

namespace quendrix {

// Reduces the picture's pixels to NeueGroesse (nothing when they fit).
void PasseBildgroesseAn(Jpegbild& Bild, int32_t p);

// Searches the quality from 100 downwards and writes the first encoding
// below zielBytes; when even quality 1 is not below, that smallest
// encoding is written.
Ergebnis SpeichereMitZielgroesse(const Jpegbild& Bild, const std::string& ziel, int64_t zielBytes);

}  // namespace quendrix
