// SPDX-License-Identifier: GPL-3.0-or-later
#include "referenz/Speicherstrom.h"

#include <cstring>
#include <new>

#include "platform/Fehler.h"

namespace quendrix {

// Keeps the written bytes in one vector, overwriting at the position and growing past its end; a
// gap left by SetPosition is filled with zeros.
void Speicherstrom::Write(const void* daten, std::size_t anzahl) {
    if (anzahl == 0) return;
    try {
        if (position_ + anzahl > daten_.size()) daten_.resize(position_ + anzahl);
    } catch (const std::bad_alloc&) {
        throw Stromfehler(texte::kStreamSpeichermangel);
    } catch (const std::length_error&) {
        throw Stromfehler(texte::kStreamSpeichermangel);
    }
    std::memcpy(daten_.data() + position_, daten, anzahl);
    position_ += anzahl;
}

void Speicherstrom::Clear() {
    // Swapping with an empty vector gives the capacity back, which clear() would keep.
    std::vector<uint8_t>().swap(daten_);
    position_ = 0;
}

}  // namespace quendrix
