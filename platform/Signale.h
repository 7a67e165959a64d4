// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The signals of a command: Ctrl+C (SIGINT), SIGTERM and SIGHUP ask the run
// to stop at once (the files in hand are ended, not written); a second one
// ends the process at once,
// removing the temporary files it was writing. A closed standard output (a
// pipe whose reader has gone) no longer ends the process: writes to it just
// fail. The POSIX implementation lives in signale_posix.cpp.
#include <atomic>

namespace quendrix {

// Installs the handlers; returns the stop request they set.
const std::atomic<bool>& RichteSignaleEin();

// Whether the signal that asked to stop came from the user at the terminal (Ctrl+C), who can
// then be asked the clean-up question; SIGTERM and SIGHUP ask nobody.
bool StopVomBenutzer();

// The exit code of a command stopped by that signal (128 + its number).
int StoppRueckgabewert();

}  // namespace quendrix
