#pragma once
// The command line of quendrix-batch.
#include <optional>
#include <string>

#include "engine/Verkleinern.h"

namespace quendrix {

struct Optionen {
    Vorgaben vorgaben;
    int jobs = 1;
    bool leise = false;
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
