// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reference codec: the whole-picture path, step by step, that the tests
// compare the product's streamed path against. A picture is loaded from its
// file (LoadJpeg), decoded whole (DekodierePixel), its whole pixel image
// reduced (SkaliereMitFlaechenmittel) and encoded through a memory stream
// (EncodeJpeg); the streamed decode (image/VerkleinerndeDekodierung.h) and
// the encoding into reused buffers must give the same bytes. Kept simple on
// purpose, and not used by the programs: quendrix and quendrix-batch do not
// link it, only the tests and the sample and measuring tools of bench/ do.
// The steps the product shares with it (DekodierePixel, AlsPixelbild,
// UebernimmPixelbild, KodiereJpeg) live in image/.
#include <cstdint>
#include <string>

#include "image/Bild.h"
#include "image/Pixelbild.h"
#include "referenz/Speicherstrom.h"

namespace quendrix {

// The whole file as the picture's JPEG bytes, read as a run reads a source;
// the header gives width, height and the grey flag. Decodes nothing. An
// empty file loads as 0 x 0.
Jpegbild LoadJpeg(const std::string& pfad);

// Area-average reduction of the whole source onto a new 24-bit pixel image of
// breite x hoehe: every target pixel is the exact area-weighted mean of the
// source pixels under it. Sides of 0 give an empty pixel image.
Pixelbild SkaliereMitFlaechenmittel(const Pixelbild& quelle, int32_t breite, int32_t hoehe);

// Encodes the picture's pixel image afresh (KodiereJpeg) and writes the
// bytes into the buffer at its position; the picture stays as it is. A
// missing or empty pixel image gives 0 bytes and no error. Quality bytes: 0
// acts as 1, 101 to 255 act as 100.
void EncodeJpeg(const Jpegbild& bild, uint8_t qualitaet, Speicherstrom& puffer);

void ClearBuffer(Speicherstrom& puffer);
int64_t BufferSize(const Speicherstrom& puffer);
// Writes all bytes of the buffer to the file, whole or not at all
// (SchreibeDateiSicherNach: its folder made when missing).
void SaveBufferToFile(const Speicherstrom& puffer, const std::string& pfad);

}  // namespace quendrix
