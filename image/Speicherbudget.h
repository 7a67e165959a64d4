// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The memory that the decodes of the whole process may hold at once. Each
// decode reserves what it will need before it allocates, and waits while
// the others hold so much that its share would not fit beside theirs. A
// reservation that fits the whole budget always fits once it is alone, and
// a worker holds at most one at a time, so no worker waits for ever.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "platform/Abbruch.h"

namespace quendrix {

class Speicherbudget {
public:
    explicit Speicherbudget(uint64_t gesamt) : gesamt_(gesamt) {}
    Speicherbudget(const Speicherbudget&) = delete;
    Speicherbudget& operator=(const Speicherbudget&) = delete;

    // Holds its bytes of the budget until it is destroyed.
    class Reservierung {
    public:
        Reservierung() = default;
        Reservierung(Reservierung&& r) noexcept : budget_(r.budget_), bytes_(r.bytes_) { r.budget_ = nullptr; }
        Reservierung& operator=(Reservierung&& r) noexcept;
        ~Reservierung() { Gib(); }
        uint64_t Bytes() const { return budget_ ? bytes_ : 0; }

    private:
        friend class Speicherbudget;
        Reservierung(Speicherbudget* budget, uint64_t bytes) : budget_(budget), bytes_(bytes) {}
        void Gib() noexcept;
        Speicherbudget* budget_ = nullptr;
        uint64_t bytes_ = 0;
    };

    // Waits until `bytes` fit beside the other reservations. Speichermangel
    // "Zu wenig Arbeitsspeicher" at once when they exceed the whole budget;
    // Abgebrochen as soon as abbruch asks to end while it waits. A
    // reservation given as bisher is let go first, in the same step, so that
    // its holder never waits while it holds a share (its bytes are part of
    // the new one).
    Reservierung Reserviere(uint64_t bytes, const Abbruch* abbruch = nullptr, Reservierung* bisher = nullptr);

    uint64_t Gesamt() const { return gesamt_; }
    // Held right now.
    uint64_t Belegt() const;
    // The most held at once so far, for tests and measurements.
    uint64_t Hoechststand() const;
    // How many callers of Reserviere wait for room right now, for tests.
    std::size_t Wartende() const;

    // The most the one budget of the process may be: what the largest real
    // photo takes (see image/Bibliothek.h).
    static constexpr uint64_t kProzess = uint64_t{2} << 30;
    // kProzess, or half the machine's memory when that is less: a small
    // machine keeps room for the system and the other programs.
    static uint64_t ProzessGesamt(uint64_t arbeitsspeicher);
    static Speicherbudget& Prozess();

private:
    const uint64_t gesamt_;
    mutable std::mutex sperre_;
    std::condition_variable frei_;
    uint64_t belegt_ = 0;
    uint64_t hoechststand_ = 0;
    std::size_t wartende_ = 0;
};

}  // namespace quendrix
