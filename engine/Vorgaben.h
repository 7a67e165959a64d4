// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings a file is treated with, and what its treatment gives.
#include <cstdint>

#include "engine/Qualitaetssuche.h"
#include "image/Metadaten.h"
#include "image/Zeitanteile.h"
#include "platform/Dateisystem.h"

namespace quendrix {

// The settings of a run, as its front end chose them: made by the front
// end and handed to the run, which hands them to every file.
struct Vorgaben {
    int32_t pixel = 600;  // longer side in pixels
    int32_t kB = 60;      // target size; 1 kB = 1000 bytes
    Suchweise suche = Suchweise::Stufen;
    // Colour decoded to at most 236 colours, for a screen of 8 bits per pixel
    // (the desktop program on such a screen).
    bool achtBit = false;
    // What the outputs carry of their sources' metadata. With Keine a
    // shrunk output holds only the picture and a copy is a byte copy; else
    // copies are rewritten without a new encoding to carry the same.
    Metadatenwahl metadaten = Metadatenwahl::Keine;
    // With Alle: the GPS block and the XMP (which may name the place) too.
    bool mitOrt = false;
};

struct Ergebnis {
    bool kopiert = false;
    int qualitaet = 0;      // quality of the written encoding (0 when copied)
    int versuche = 0;       // encodings tried
    int64_t bytes = 0;      // size of the output
    int64_t quellBytes = 0;  // size of the source it was made from (0 when skipped)
    int32_t breite = 0, hoehe = 0;  // pixel size of a shrunk output
    // Even the smallest encoding (quality 1) was not below the target; it
    // was written all the same.
    bool ueberZiel = false;
    // Left out, and why: no JPEG by its content whatever its size (a key, a
    // text file, a sidecar or a film under a .jpg name), a link to a file
    // outside the chosen folder, a folder, a pipe or a device, a file its
    // structure shows is no photo to decode (image/Aufbau.h). Nothing was
    // written.
    Auslassung uebersprungen = Auslassung::Keine;
    // The decoder met corrupt or missing data, or a copied file ends before
    // its last scan does; what it gave was written.
    bool beschaedigt = false;
    // The source as it was opened: what the output was made from.
    Dateikennung quelle;
    Zeitanteile zeiten;
};

}  // namespace quendrix
