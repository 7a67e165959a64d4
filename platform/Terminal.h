// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the command needs of the terminal it runs in. The POSIX
// implementation lives in terminal_posix.cpp.
#include <optional>
#include <string>

namespace quendrix {

// Whether standard output is a terminal (a person watches the progress).
bool AusgabeIstTerminal();

// Whether the process is in the foreground of the terminal on standard
// output: a command started with & (or sent there) draws no progress line
// over what the user types.
bool AusgabeImVordergrund();

// Columns of the terminal on standard output; 80 when it says none.
int Terminalbreite();

// Asks a yes/no question on the controlling terminal itself, so the question
// is seen and answered even when standard input or output are redirected.
// Nothing when there is no terminal, when the process runs in the
// terminal's background (reading would stop it for ever, `quendrix-batch
// ORDNER &`), or when reading ends without a line (end of input, or a
// signal such as a second Ctrl+C); the caller then takes the default answer.
std::optional<std::string> FrageAmTerminal(const std::string& frage);

}  // namespace quendrix
