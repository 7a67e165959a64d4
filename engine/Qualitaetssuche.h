// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The search for the quality of the written encoding, apart from encoding
// and writing: a strategy asks "how large is the encoding at quality q" and
// answers with the quality to write. The size comes from a function, so the
// strategies are tested without real encodings.
#include <cstdint>
#include <functional>

#include "platform/Abbruch.h"

namespace quendrix {

enum class Suchweise {
    Stufen,           // the step table from 100 downwards (the desktop program, the command's default)
    BesteQualitaet,   // the highest quality below the target (quendrix-batch --best-quality)
};

// Size in bytes of the encoding at quality q (1 to 100).
using GroesseBeiQualitaet = std::function<int64_t(int qualitaet)>;

struct Suchergebnis {
    int qualitaet = 0;
    int versuche = 0;        // calls of the size function
    bool ueberZiel = false;  // even quality 1 was not below the target
};

// The quality decrement after an attempt of s bytes against the target t.
int Qualitaetsschritt(int64_t s, int64_t t);

// Each strategy looks at abbruch (when given) before every size it asks for
// and ends with Abgebrochen when it asks to end, so a stop during a search
// waits for no further encoding.

// From 100 downwards by Qualitaetsschritt to the first quality below the
// target; quality 1 when even that one is not.
Suchergebnis SucheMitStufen(const GroesseBeiQualitaet& groesse, int64_t zielBytes,
                            const Abbruch* abbruch = nullptr);

// A quality whose encoding is below the target while the next higher one's
// is not (or 100); quality 1 when even that one is not below. Bisection
// between a quality known below the target and one known not below: they
// end side by side, so the answer holds even where the size does not fall
// with the quality. About 8 sizes are asked for.
Suchergebnis SucheBesteQualitaet(const GroesseBeiQualitaet& groesse, int64_t zielBytes,
                                 const Abbruch* abbruch = nullptr);

Suchergebnis Suche(Suchweise weise, const GroesseBeiQualitaet& groesse, int64_t zielBytes,
                   const Abbruch* abbruch = nullptr);

}  // namespace quendrix
