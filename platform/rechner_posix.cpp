// SPDX-License-Identifier: GPL-3.0-or-later
// The machine on POSIX systems.
#include <unistd.h>

#include "platform/Rechner.h"

namespace quendrix {

uint64_t Arbeitsspeicher() {
    const long seiten = ::sysconf(_SC_PHYS_PAGES);
    const long groesse = ::sysconf(_SC_PAGESIZE);
    if (seiten <= 0 || groesse <= 0) return 0;
    return static_cast<uint64_t>(seiten) * static_cast<uint64_t>(groesse);
}

}  // namespace quendrix
