// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The streamed decode the treatment of a file reduces pictures with.
#include <cstdint>
#include <memory>
#include <vector>

#include "image/Flaechenmittel.h"
#include "platform/Abbruch.h"
#include "image/Pixelbild.h"
#include "image/Speicherbudget.h"
#include "image/Zeitanteile.h"

namespace quendrix {

class Farbumwandlung;

// What a worker keeps from one streamed decode to the next: the band of
// decoded rows, a row in BGR, the reduction's sums. Never shared between
// threads.
struct Dekodierspeicher {
    std::vector<uint8_t> band;
    std::vector<uint8_t> bgr;
    Flaechenmittel mittel;
};

// A decode that reduces on the way: the rows go from the library straight
// into the area-average reduction, a band at a time, so the full-size picture
// never exists. The result has the bytes of DekodierePixel followed by
// SkaliereMitFlaechenmittel, for every source DekodierePixel takes (grey and
// the 8-bit decode through their palette, CMYK converted to BGR). The memory
// budget covers only what cannot stream: the library's whole-image buffers of
// a progressive file or of the 8-bit default's colour quantiser.
class VerkleinerndeDekodierung {
public:
    // Reads the header, keeping the APP1 Exif payload; the bytes must outlive
    // the object. achtBit, abbruch and eingabe as for DekodierePixel. Errors as
    // LadeJpegAusSpeicher and DekodierePixel. With farbe, which must outlive
    // the object, the result is in sRGB as DekodierePixel gives it; grey and
    // colour are converted after the reduction, on the small picture.
    VerkleinerndeDekodierung(const std::vector<uint8_t>& bytes, Dekodierspeicher& speicher, bool achtBit,
                             const Abbruch* abbruch = nullptr, Speicherbudget::Reservierung* eingabe = nullptr,
                             const Farbumwandlung* farbe = nullptr);
    ~VerkleinerndeDekodierung();
    VerkleinerndeDekodierung(const VerkleinerndeDekodierung&) = delete;
    VerkleinerndeDekodierung& operator=(const VerkleinerndeDekodierung&) = delete;

    // Size of the full decode, as stored (not turned upright).
    int32_t Breite() const;
    int32_t Hoehe() const;
    const std::vector<uint8_t>& Exif() const;
    // After Verkleinere: the library met corrupt or missing data (the rows
    // it could not read are grey).
    bool Beschaedigt() const;

    // Decodes every row onto a breite x hoehe 24-bit pixel image (each side
    // from 1 to the decoded one). Once per object. Codecfehler on failure,
    // Speichermangel beyond the budget. The time of the library and of the
    // reduction is added to zeiten.
    Pixelbild Verkleinere(int32_t breite, int32_t hoehe, Zeitanteile& zeiten);

private:
    struct Zustand;
    std::unique_ptr<Zustand> zustand_;
    Dekodierspeicher& speicher_;
};

}  // namespace quendrix
