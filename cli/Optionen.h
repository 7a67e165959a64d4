// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line of quendrix-batch.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/Vorgaben.h"

namespace quendrix {

// More threads than this gain nothing on any machine and only cost memory.
inline constexpr int32_t kHoechstensJobs = 64;

// The worker threads a run may have when the process may open
// offeneDateien files at once: each holds its source and its temporary
// output open, and the outputs it made ahead until their turn, and so may
// the run's own thread beside them, next to the standard streams, the
// folders of the run and the terminal. At least 1.
int32_t JobsFuerDateigrenze(int64_t offeneDateien);

struct Optionen {
    Vorgaben vorgaben;  // --pixel, --kb, --best-quality
    int jobs = 1;
    bool leise = false;
    bool weiterNachFehler = false;  // --keep-going
    bool zeitanteile = false;     // --timings
    bool alleLinksFolgen = false;  // --links-folgen
    bool rekursiv = false;  // --rekursiv: every folder below ORDNER too
    std::string ordner;  // absolute
};

// A wrong call: the text says what is wrong.
struct Nutzungsfehler {
    std::string text;
};

// Parses the arguments; nothing when --help or --version was answered (on
// standard output). Nutzungsfehler for a wrong call.
std::optional<Optionen> LiesOptionen(int argc, char** argv);

}  // namespace quendrix
