// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The treatment of one file: copy it when it is small enough, else decode,
// turn upright, reduce to the pixel size and search the quality of an
// encoding below the target size. Free of shared state, so several files
// may be treated at once on separate threads.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Qualitaetssuche.h"
#include "image/Bild.h"
#include "image/Zeitanteile.h"
#include "platform/Dateisystem.h"

namespace quendrix {

// The settings of a run, as its front end chose them: made by the front
// end and handed to the run, which hands them to every file.
struct Vorgaben {
    int32_t pixel = 600;  // longer side in pixels
    int32_t kB = 60;      // target size; 1 kB = 1000 bytes
    Suchweise suche = Suchweise::Stufen;
    // Colour decoded to at most 236 colours, as on a screen of 256 colours
    // (the desktop program on such a screen).
    bool achtBit = false;
};

struct Ergebnis {
    bool kopiert = false;
    int qualitaet = 0;      // quality of the written encoding (0 when copied)
    int versuche = 0;       // encodings tried
    int64_t bytes = 0;      // size of the output
    int32_t breite = 0, hoehe = 0;  // pixel size of a shrunk output
    // Even the smallest encoding (quality 1) was not below the target; it
    // was written all the same.
    bool ueberZiel = false;
    // Small enough to be copied, but its content is no JPEG (a key, a text
    // file under a .jpg name): nothing was written.
    bool uebersprungen = false;
    // The decoder met corrupt or missing data; what it gave was written.
    bool beschaedigt = false;
    Zeitanteile zeiten;
};

struct Groesse {
    int32_t breite = 0;
    int32_t hoehe = 0;
};

// Target size in bytes.
inline int64_t Zielbytes(int32_t kB) { return static_cast<int64_t>(kB) * 1000; }

// Copies or shrinks quelle into the file `name` of the target folder. Only a
// file whose content starts as a JPEG does is copied; any other is skipped
// (uebersprungen). Both kinds of output get the source's permission bits
// (under the umask) and modification time. Errors (EInOutError, EJPEG,
// EFCreateError, EWriteError, EEingabeFehler for a size of 0 or less) pass
// through; the source is never changed. A picture to be reduced is decoded
// straight into the reduction and turned upright when small: the same bytes
// as decoding it whole, turning it upright and reducing it (DecodePixels,
// Ausrichten, PasseBildgroesseAn), in memory that does not grow with the
// picture. Each thread keeps its decode buffers from file to file.
Ergebnis VerarbeiteDatei(const std::string& quelle, const Ausgabeordner& ziel, const std::string& name,
                         const Vorgaben& vorgaben);
// The same with the output named by its path (its folder opened anew).
Ergebnis VerarbeiteDatei(const std::string& quelle, const std::string& ziel, const Vorgaben& vorgaben);

// The size after the reduction to pixel size p: the longer side becomes p,
// the shorter one is truncated but at least 1. Unchanged when both sides
// are within p.
Groesse NeueGroesse(int32_t breite, int32_t hoehe, int32_t p);

// The search without the writing: the chosen encoding is left in bytes.
// Every attempt encodes the picture's pixels afresh at its quality, the
// same bytes as EncodeJpeg on a copy of the picture, into buffers reused
// from attempt to attempt.
Ergebnis KodiereMitZielgroesse(const TJPEGImage& Bild, int64_t zielBytes, std::vector<uint8_t>& bytes,
                               Suchweise weise = Suchweise::Stufen);

}  // namespace quendrix
