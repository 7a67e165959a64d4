// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Restzeit.h"

namespace quendrix {

// Projects the average time per finished file onto the files left.
std::optional<int64_t> Restsekunden(std::chrono::steady_clock::duration vergangen, std::size_t fertig,
                                    std::size_t gesamt) {
    if (fertig == 0 || fertig >= gesamt) return std::nullopt;
    const double sekunden = std::chrono::duration<double>(vergangen).count();
    // 10 s for 4 of 10 files: 2.5 s each, 15 s for the 6 left.
    const double rest = sekunden / static_cast<double>(fertig) * static_cast<double>(gesamt - fertig);
    return static_cast<int64_t>(rest + 0.5);
}

}  // namespace quendrix
