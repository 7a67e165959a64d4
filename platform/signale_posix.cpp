// SPDX-License-Identifier: GPL-3.0-or-later
// Signals on POSIX systems.
#include <signal.h>
#include <unistd.h>

#include "platform/Dateisystem.h"
#include "platform/Signale.h"

namespace quendrix {

namespace {

std::atomic<bool> gStop{false};
std::atomic<int> gSignal{0};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "set from a signal handler");

extern "C" void BeiSignal(int signal) {
    // The kind first: whoever sees the stop finds the signal that asked for
    // it (the first one) already there.
    int keines = 0;
    gSignal.compare_exchange_strong(keines, signal);
    if (gStop.exchange(true)) {
        // Asked twice: end now, leaving no half-written file behind.
        EntferneVorlaeufigeSofort();
        ::_exit(128 + signal);
    }
}

}  // namespace

const std::atomic<bool>& RichteSignaleEin() {
    // SA_RESTART: a read or write under way goes on after the handler, so
    // a stop never turns into a failed file. A signal during the clean-up
    // question is a second one and ends the process in the handler.
    struct sigaction aktion {};
    aktion.sa_handler = BeiSignal;
    aktion.sa_flags = SA_RESTART;
    sigemptyset(&aktion.sa_mask);
    for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaction(s, &aktion, nullptr);
    struct sigaction ignorieren {};
    ignorieren.sa_handler = SIG_IGN;
    sigemptyset(&ignorieren.sa_mask);
    sigaction(SIGPIPE, &ignorieren, nullptr);
    return gStop;
}

bool StopVomBenutzer() { return gSignal.load() == SIGINT; }

int StoppRueckgabewert() { return 128 + (gSignal.load() ? gSignal.load() : SIGINT); }

}  // namespace quendrix
