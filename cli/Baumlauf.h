// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// quendrix-batch --rekursiv: a run over ORDNER and every folder below it.
#include <atomic>

#include "cli/Optionen.h"

namespace quendrix {

// Treats each folder of the tree as a run over that folder alone would,
// one after the other, on one console. The exit code is the worst of the
// folders': 0 all done, 1 a folder or a file failed, 128 + the signal when
// stopped. Dateifehler when ORDNER itself cannot be read.
int FuehreBaumlaufAus(const Optionen& optionen, const std::atomic<bool>& stop);

}  // namespace quendrix
