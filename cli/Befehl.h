#pragma once
// quendrix-batch: the engine as a command for scripts and for people with
// thousands of photos.
#include <atomic>

namespace quendrix {

// Runs the command; the result is the exit code (0 done, 1 an error,
// 2 wrong usage, 130 stopped). `stop` is the Ctrl+C request.
int FuehreBefehlAus(int argc, char** argv, std::atomic<bool>& stop);

}  // namespace quendrix
