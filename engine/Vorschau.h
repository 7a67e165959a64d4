// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The preview of one file: what a run at the given settings makes of it,
// made in memory by the run's own treatment (BerechneAusgabe) and never
// written, with the pictures to show before and after side by side.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Verkleinern.h"
#include "engine/Vorgaben.h"
#include "image/Bild.h"
#include "platform/Abbruch.h"
#include "platform/Dateisystem.h"

namespace quendrix {

// How much larger than the output the source is kept to look at.
inline constexpr int32_t kVorherFaktor = 4;

struct Vorschau {
    // As the run's for the file: copied or shrunk, quality, pixel size,
    // bytes, damaged, or skipped and why.
    Ergebnis ergebnis;
    // The output's bytes, as the run writes them; empty when skipped.
    std::vector<uint8_t> bytes;
    // The source's pixel size, upright, and its size in bytes.
    Groesse original;
    int64_t originalBytes = 0;
    // Both upright, their memory counted in the process's budget while
    // they live: the output decoded, and the source reduced as the run
    // reduces to kVorherFaktor times the output's pixel size (or whole
    // when smaller), so an area enlarged shows the detail the reduction
    // takes away. For a copy the output is the source: vorher stays empty.
    // None when skipped.
    Jpegbild vorher, nachher;
};

// The file `quelle` of the chosen folder at vorgaben. Nothing is written;
// errors, Eingabefehler for a size of 0 or less and Abgebrochen (as soon
// as abbruch, when given, asks to end) as VerarbeiteDatei.
Vorschau BerechneVorschau(const Quellordner& quellen, const std::string& quelle, const Vorgaben& vorgaben,
                          const Abbruch* abbruch = nullptr);

}  // namespace quendrix
