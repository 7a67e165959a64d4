#pragma once
// The command line of quendrix-batch.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/Verkleinern.h"

namespace quendrix {

// More threads than this gain nothing on any machine and only cost memory.
inline constexpr int32_t kHoechstensJobs = 64;

struct Optionen {
    Vorgaben vorgaben;
    int jobs = 1;
    bool leise = false;
    bool besteQualitaet = false;  // --best-quality
    bool zeitanteile = false;     // --timings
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
