// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

namespace quendrix {

// Time spent in the steps of a treatment, in nanoseconds.
struct Zeitanteile {
    int64_t dekodieren = 0;
    int64_t verkleinern = 0;
    int64_t kodieren = 0;
    int64_t einAusgabe = 0;  // reading the source, writing or copying the output

    Zeitanteile& operator+=(const Zeitanteile& z) {
        dekodieren += z.dekodieren;
        verkleinern += z.verkleinern;
        kodieren += z.kodieren;
        einAusgabe += z.einAusgabe;
        return *this;
    }
};

}  // namespace quendrix
