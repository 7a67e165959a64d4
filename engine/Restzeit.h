// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The time a run has left, as both front ends show it: the time the files
// done so far took on average, for each file still to do.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace quendrix {

// Whole seconds left after `fertig` of `gesamt` files took `vergangen`;
// nothing before the first file is done (no measure yet) and once all are.
std::optional<int64_t> Restsekunden(std::chrono::steady_clock::duration vergangen, std::size_t fertig,
                                    std::size_t gesamt);

}  // namespace quendrix
