#pragma once
// Treats the files of a run on several threads at once (quendrix-batch).
// Each file is independent, so the outputs are the same whatever the
// number of threads. The desktop program keeps the sequential TLauf.
#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "engine/Verkleinern.h"

namespace quendrix {

struct Auftrag {
    std::string name;    // the source's name, as listed
    std::string quelle;  // its full path
    std::string ziel;    // the output's full path
};

struct Rueckmeldung {
    // Called on a worker thread, one call at a time.
    std::function<void(std::size_t index)> beginnt;
    std::function<void(std::size_t index, const Ergebnis&)> fertig;
};

struct Ausgang {
    std::size_t erledigt = 0;     // files finished without error
    bool gestoppt = false;        // the stop request ended the run early
    std::exception_ptr fehler;    // the first error, by file order
    std::size_t fehlerIndex = 0;
};

// Takes the files in order; no new file is started once `stop` is set or a
// file has failed, while files already started are finished.
Ausgang FuehreParallelAus(const std::vector<Auftrag>& auftraege, const Vorgaben& vorgaben, int threads,
                          const std::atomic<bool>& stop, const Rueckmeldung& rueckmeldung = {});

}  // namespace quendrix
