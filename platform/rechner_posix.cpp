// SPDX-License-Identifier: GPL-3.0-or-later
// The machine on POSIX systems.
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <memory>

#include "platform/Rechner.h"

namespace quendrix {

uint64_t Arbeitsspeicher() {
    const long seiten = ::sysconf(_SC_PHYS_PAGES);
    const long groesse = ::sysconf(_SC_PAGESIZE);
    if (seiten <= 0 || groesse <= 0) return 0;
    return static_cast<uint64_t>(seiten) * static_cast<uint64_t>(groesse);
}

std::string Programmordner() {
    // The link names the program's file as it was opened; realpath resolves
    // the folders above it, so that ../share is the installed tree's.
    const std::unique_ptr<char, decltype(&std::free)> pfad(::realpath("/proc/self/exe", nullptr), &std::free);
    if (!pfad) return {};
    std::string ordner(pfad.get());
    const auto schnitt = ordner.rfind('/');
    if (schnitt == std::string::npos) return {};
    ordner.resize(schnitt);
    return ordner;
}

}  // namespace quendrix
