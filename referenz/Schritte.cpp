// SPDX-License-Identifier: GPL-3.0-or-later
#include "referenz/Schritte.h"

#include <vector>

#include "image/Pixelbild.h"
#include "platform/Dateisystem.h"
#include "referenz/Codec.h"
#include "referenz/Pfade.h"

namespace quendrix {

// Reduces a picture in place and saves one encoded towards a wanted size. With p = 800 a picture
// of 800 x 600 is left alone; with p = 799 it goes through the scaling.
void PasseBildgroesseAn(Jpegbild& Bild, int32_t p) {
    const int32_t W = Pixelbreite(Bild);
    const int32_t H = Pixelhoehe(Bild);
    if (p >= W && p >= H) return;
    const Groesse neu = NeueGroesse(W, H, p);
    Pixelbild quelle = AlsPixelbild(Bild);
    Pixelbild verkleinert = SkaliereMitFlaechenmittel(quelle, neu.breite, neu.hoehe);
    UebernimmPixelbild(Bild, verkleinert);
}

Ergebnis SpeichereMitZielgroesse(const Jpegbild& Bild, const std::string& ziel, int64_t zielBytes) {
    std::vector<uint8_t> bytes;
    // Encoded in memory first: if this throws, the target file has not been touched.
    Ergebnis e = KodiereMitZielgroesse(Bild, zielBytes, bytes);
    SchreibeDateiSicherNach(ziel, bytes.data(), bytes.size());
    return e;
}

}  // namespace quendrix
