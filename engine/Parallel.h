// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Treats the files of a run on several threads at once (quendrix-batch).
// Each file is independent, so the outputs are the same whatever the number
// of threads.
#include <atomic>
#include <cstddef>
#include <exception>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Verkleinern.h"

namespace quendrix {

struct Rueckmeldung {
    // Called one call at a time, on a worker thread or, at the end, on the
    // calling one. A file is announced (beginnt) once it and every file
    // before it in index order have been started, so announcements follow
    // index order whatever the order of starting; its result (fertig) is
    // given after its announcement. Files that started after a gap (a stop
    // left earlier ones untreated) are announced at the end, in index order.
    std::function<void(std::size_t index)> beginnt;
    std::function<void(std::size_t index, const Ergebnis&)> fertig;
};

struct Ausgang {
    std::size_t erledigt = 0;     // files finished without error
    bool gestoppt = false;        // the stop request left files untreated
    std::exception_ptr fehler;    // the error of the first failed file, by index
    std::size_t fehlerIndex = 0;
};

// Treats the files 0 to anzahl-1 with bearbeite on up to `threads` threads,
// starting them in the order `reihenfolge` gives (a permutation of the
// indices; empty, or of another length, for index order). No new file is started once `stop` is
// set; files already started are finished. Once a file has failed only files
// before it in index order are still started, so the error reported is the
// one a run on a single thread would report. When the system refuses a
// thread, the files are treated on the threads it gave (at least the calling
// one).
Ausgang FuehreParallelAus(std::size_t anzahl, int threads, const std::atomic<bool>& stop,
                          const std::function<Ergebnis(std::size_t index)>& bearbeite,
                          const Rueckmeldung& rueckmeldung = {}, const std::vector<std::size_t>& reihenfolge = {});

// The order that lets several threads finish soonest: the largest file
// first (a file's time grows with its size), ties in index order.
std::vector<std::size_t> GroessteZuerst(const std::vector<int64_t>& groessen);

}  // namespace quendrix
