// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The request to end the work on a file at once: the run's stop, or the end
// of the workers that treat files ahead. Long work (a decode's progress
// hook, a wait for memory) looks at it often and ends with Abgebrochen.
#include <atomic>

namespace quendrix {

struct Abbruch {
    // Either flag, when given and set, asks to end; both are set from any
    // thread and read here without a lock.
    const std::atomic<bool>* stop = nullptr;
    const std::atomic<bool>* ende = nullptr;

    bool Verlangt() const {
        return (stop && stop->load(std::memory_order_relaxed)) || (ende && ende->load(std::memory_order_relaxed));
    }
};

// True when abbruch is given and asks to end.
inline bool AbbruchVerlangt(const Abbruch* abbruch) { return abbruch && abbruch->Verlangt(); }

}  // namespace quendrix
