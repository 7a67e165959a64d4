#pragma once
// Treats the files of a run on several threads at once (quendrix-batch).
// Each file is independent, so the outputs are the same whatever the number
// of threads.
#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>

#include "engine/Verkleinern.h"

namespace quendrix {

struct Rueckmeldung {
    // Called on a worker thread, one call at a time, with the file's index.
    std::function<void(std::size_t index)> beginnt;
    std::function<void(std::size_t index, const Ergebnis&)> fertig;
};

struct Ausgang {
    std::size_t erledigt = 0;     // files finished without error
    bool gestoppt = false;        // the stop request left files untreated
    std::exception_ptr fehler;    // the error of the first failed file, by index
    std::size_t fehlerIndex = 0;
};

// Treats the files 0 to anzahl-1 with bearbeite, taking them in index order
// on up to `threads` threads. No new file is started once `stop` is set or a
// file has failed; files already started are finished. Every file before a
// failed one has been started, so the error reported is the one a run on a
// single thread would report. When the system refuses a thread, the files
// are treated on the threads it gave (at least the calling one).
Ausgang FuehreParallelAus(std::size_t anzahl, int threads, const std::atomic<bool>& stop,
                          const std::function<Ergebnis(std::size_t index)>& bearbeite,
                          const Rueckmeldung& rueckmeldung = {});

}  // namespace quendrix
