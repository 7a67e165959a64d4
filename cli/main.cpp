#include <csignal>
#include <clocale>

#include "cli/Befehl.h"

namespace {

std::atomic<bool> gStop{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

extern "C" void BeiUnterbrechung(int) { gStop = true; }

}  // namespace

int main(int argc, char** argv) {
    // The system's error texts in the user's language; numbers stay as they are.
    std::setlocale(LC_MESSAGES, "");
    std::setlocale(LC_CTYPE, "");

    // Ctrl+C is the stop button: files being treated are finished first. No
    // SA_RESTART, so a pending question is interrupted as well.
    struct sigaction aktion {};
    aktion.sa_handler = BeiUnterbrechung;
    sigemptyset(&aktion.sa_mask);
    sigaction(SIGINT, &aktion, nullptr);

    return quendrix::FuehreBefehlAus(argc, argv, gStop);
}
