// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// quendrix-batch: the engine as a command for scripts and for people with
// thousands of photos.
#include <atomic>

namespace quendrix {

// Runs the command; the result is the exit code (0 done, 1 an error,
// 2 wrong usage, 128 + the signal when stopped: 130 for Ctrl+C). `stop` is
// the stop request of the signals.
int FuehreBefehlAus(int argc, char** argv, const std::atomic<bool>& stop);

}  // namespace quendrix
