// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures and their whole decode over libjpeg.
//
// A Jpegbild holds a shared JPEG data record (the file's or the last
// encoding's bytes) and, once decoded, a pixel image of its own. The
// treatment of a file decodes a picture whole only when it is not reduced
// (a reduced one streams, image/VerkleinerndeDekodierung.h).
//
// A picture is never shared between threads; separate pictures may be
// worked on by separate threads at the same time.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Abbruch.h"
#include "image/Pixelbild.h"
#include "image/Speicherbudget.h"

namespace quendrix {

class Farbumwandlung;

// The JPEG data record of a picture.
struct Jpegdaten {
    std::vector<uint8_t> bytes;   // one complete JPEG file, or empty
    int32_t breite = 0;
    int32_t hoehe = 0;
    bool grau = false;            // single-component grey source
    std::vector<uint8_t> exif;    // payload of the first APP1 "Exif" segment, when decoded
    bool beschaedigt = false;     // the decode met corrupt or missing data
};

class Jpegbild {
public:
    Jpegbild();  // new empty record, no pixel image

    const Jpegdaten& Daten() const { return *daten_; }
    bool HatPixel() const { return pixel_ != nullptr; }
    const Pixelbild* Pixel() const { return pixel_.get(); }

    // Sets the picture's share of the process's memory budget to `bytes`:
    // what it holds now and what the next step makes beside it (a turned
    // copy, the encoding buffers). Let go and taken anew in one step, as
    // Speicherbudget::Reserviere does with a share given as bisher, so the
    // wait never holds a share. Speichermangel when it exceeds the whole
    // budget, Abgebrochen as soon as abbruch (when given) asks to end.
    void Beanspruche(uint64_t bytes, const Abbruch* abbruch = nullptr);

private:
    friend Jpegbild LadeJpegAusSpeicher(std::vector<uint8_t>);
    friend void DekodierePixel(Jpegbild&, bool, const Abbruch*, Speicherbudget::Reservierung*,
                               const Farbumwandlung*);
    friend Pixelbild AlsPixelbild(Jpegbild&);
    friend void UebernimmPixelbild(Jpegbild&, const Pixelbild&);

    std::shared_ptr<Jpegdaten> daten_;
    std::unique_ptr<Pixelbild> pixel_;
    // The decode's share of the process's memory budget, held while the
    // picture (or a copy sharing its pixels) lives.
    std::shared_ptr<Speicherbudget::Reservierung> reservierung_;
};

// The bytes of one whole file as the picture's JPEG bytes; the header gives
// width, height and the grey flag. Decodes nothing. No bytes load as 0 x 0.
Jpegbild LadeJpegAusSpeicher(std::vector<uint8_t> bytes);

// Full-size pixel image from the JPEG bytes; nothing when there is one
// already. Keeps the APP1 Exif payload in the data record. Codecfehler on
// failure (the picture then keeps an empty or partly filled pixel image);
// Speichermangel, before the pixel image is made, when the decode would need
// more than the whole memory budget of the process (at most 2 GiB, see
// image/Bibliothek.h); waits while other threads' decodes hold so much of it
// that this one's share would not fit. The share includes the JPEG bytes; a
// reservation given as eingabe (the one that covered them while they were
// read) is let go in the same step. The picture holds its share while it
// lives. Codecfehler with its reason, before anything of the picture's size
// exists, when its marker structure shows no photo to decode
// (PruefeVorDemDekodieren: a frame above 200 megapixels its data are far too
// few for, more than 64 scans, scans that cost far more work than its data
// pay for). A photo cut off decodes with grey where its data end, marked
// beschaedigt. Abgebrochen as soon as abbruch (when given) asks to end. With
// achtBit a colour decode is quantised to at most 236 colours (the desktop
// program on a screen of 8 bits per pixel); four-component (CMYK) sources
// still decode to 24 bits. With farbe (when it converts and is for the
// frame's components) the pixels, or the palette, come out in sRGB: CMYK row
// by row in place of the plain inversion, grey and colour once decoded. The
// share of the budget covers what eingabe covered beyond the bytes (the
// conversion's own memory).
void DekodierePixel(Jpegbild& bild, bool achtBit = false, const Abbruch* abbruch = nullptr,
                    Speicherbudget::Reservierung* eingabe = nullptr, const Farbumwandlung* farbe = nullptr);

int32_t Pixelbreite(const Jpegbild& bild);
int32_t Pixelhoehe(const Jpegbild& bild);

// A pixel image sharing the picture's pixel data (decoded first if needed).
Pixelbild AlsPixelbild(Jpegbild& bild);

// The picture drops its JPEG bytes (new empty record) and takes the
// pixel image's data, shared.
void UebernimmPixelbild(Jpegbild& bild, const Pixelbild& pixel);

}  // namespace quendrix
