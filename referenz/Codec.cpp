// SPDX-License-Identifier: GPL-3.0-or-later
#include "referenz/Codec.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "image/Flaechenmittel.h"
#include "image/Kodierung.h"
#include "image/Zeilen.h"
#include "platform/Dateisystem.h"
#include "referenz/Pfade.h"

namespace quendrix {

// Carries a picture from file to file in whole steps: the file's bytes become a Jpegbild, a pixel
// image is reduced row by row, and the encoded bytes go into a Speicherstrom that is then saved.
// Nothing is remembered between calls; picture and buffer belong to the caller. EncodeJpeg does
// not decode, so the pixel image must be there before it is called.
Jpegbild LoadJpeg(const std::string& pfad) { return LadeJpegAusSpeicher(QuelleAusPfad(pfad).LiesAlles()); }

Pixelbild SkaliereMitFlaechenmittel(const Pixelbild& quelle, int32_t breite, int32_t hoehe) {
    const Pixeldaten& q = quelle.Daten();
    // Nothing to map: an empty target, or an empty source that leaves the
    // target black.
    if (breite <= 0 || hoehe <= 0 || q.breite <= 0 || q.hoehe <= 0) {
        Pixeldaten ziel;
        // A negative side becomes 0, as the cast to size_t below would make a huge number of it.
        ziel.breite = std::max<int32_t>(breite, 0);
        ziel.hoehe = std::max<int32_t>(hoehe, 0);
        ziel.daten.assign(ziel.Zeilenlaenge() * static_cast<std::size_t>(ziel.hoehe), 0);
        return Pixelbild(std::move(ziel));
    }

    // 8-bit rows are turned into 24-bit ones through the palette first.
    const bool achtBit = q.format == Pixelformat::Palette;
    const Farbtabelle farben = FarbtabelleAus(q.palette);
    // Room for one row, 3 bytes a pixel: 5 pixels need 15. It is overwritten by each row, so
    // NimmZeile must be done with it on return.
    std::vector<uint8_t> bgr(achtBit ? static_cast<std::size_t>(q.breite) * 3 : 0);

    Flaechenmittel mittel;
    mittel.Beginne(q.breite, q.hoehe, breite, hoehe);
    for (int32_t y = 0; y < q.hoehe; ++y) {
        const uint8_t* zeile = q.Zeile(y);
        if (achtBit) {
            PaletteNachBgr(zeile, q.breite, farben, bgr.data());
            zeile = bgr.data();
        }
        mittel.NimmZeile(zeile);
    }
    return Pixelbild(mittel.NimmErgebnis());
}

void EncodeJpeg(const Jpegbild& bild, uint8_t qualitaet, Speicherstrom& puffer) {
    if (!bild.HatPixel()) return;
    const Pixeldaten& p = bild.Pixel()->Daten();
    if (p.breite <= 0 || p.hoehe <= 0) return;
    // Encoded apart from the stream, so an exception from KodiereJpeg leaves the stream unchanged.
    std::vector<uint8_t> bytes;
    KodiereJpeg(p, qualitaet, bytes);
    puffer.Write(bytes.data(), bytes.size());
}

void ClearBuffer(Speicherstrom& puffer) { puffer.Clear(); }

int64_t BufferSize(const Speicherstrom& puffer) { return puffer.Size(); }

void SaveBufferToFile(const Speicherstrom& puffer, const std::string& pfad) {
    // An empty buffer still leaves an empty file behind.
    static const uint8_t nichts = 0;
    const uint8_t* daten = puffer.Size() > 0 ? puffer.Memory() : &nichts;
    SchreibeDateiSicherNach(pfad, daten, static_cast<std::size_t>(puffer.Size()));
}

}  // namespace quendrix
