// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Growable byte buffer with a write position, which the reference encoding
// writes into.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quendrix {

class Speicherstrom {
public:
    // Writes at the position, overwriting and extending; Stromfehler when
    // the buffer cannot grow.
    void Write(const void* daten, std::size_t anzahl);
    // Releases the memory; size and position become 0.
    void Clear();
    int64_t Size() const { return static_cast<int64_t>(daten_.size()); }
    int64_t Position() const { return static_cast<int64_t>(position_); }
    void SetPosition(std::size_t p) { position_ = p; }
    const uint8_t* Memory() const { return daten_.data(); }

private:
    std::vector<uint8_t> daten_;
    std::size_t position_ = 0;
};

}  // namespace quendrix
