// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/Speicherbudget.h"

#include <algorithm>
#include <chrono>

#include "platform/Fehler.h"
#include "platform/Rechner.h"
#include "platform/Texte.h"

namespace quendrix {

// Keeps one count of reserved bytes under a mutex and hands out each share as a movable object
// that gives its bytes back when it ends. Reserviere adds to the count once the share fits; Gib
// subtracts it and wakes the waiters.
Speicherbudget::Reservierung& Speicherbudget::Reservierung::operator=(Reservierung&& r) noexcept {
    if (this != &r) {
        Gib();
        budget_ = r.budget_;
        bytes_ = r.bytes_;
        // Leaves r empty, so its destructor does not subtract the same bytes again.
        r.budget_ = nullptr;
    }
    return *this;
}

void Speicherbudget::Reservierung::Gib() noexcept {
    if (!budget_) return;
    {
        std::lock_guard<std::mutex> lock(budget_->sperre_);
        budget_->belegt_ -= bytes_;
    }
    // Wakes all, since waiters need different amounts and the first one woken may still not fit.
    budget_->frei_.notify_all();
    budget_ = nullptr;
}

Speicherbudget::Reservierung Speicherbudget::Reserviere(uint64_t bytes, const Abbruch* abbruch,
                                                      Reservierung* bisher) {
    if (bisher && bisher->budget_ != this) *bisher = Reservierung();
    if (bytes > gesamt_) throw Speichermangel(texte::kSpeichermangel);
    std::unique_lock<std::mutex> lock(sperre_);
    if (bisher && bisher->budget_) {
        // Subtracted here because Gib would lock sperre_ a second time. With 100 in all, 70 held
        // and 30 of them in bisher, a request for 50 fits: 40 + 50 = 90.
        belegt_ -= bisher->bytes_;
        bisher->budget_ = nullptr;
        frei_.notify_all();
    }
    const auto passt = [&] { return belegt_ + bytes <= gesamt_; };
    if (!passt()) {
        ++wartende_;
        struct Gewartet {
            std::size_t& n;
            ~Gewartet() { --n; }  // under the lock, on every way out
        } gewartet{wartende_};
        if (!abbruch) {
            frei_.wait(lock, passt);
        } else {
            // The flags are set without this lock: looked at every few
            // milliseconds while waiting.
            while (!passt()) {
                // Reached only while there is no room; a request that fits succeeds even when the
                // end is asked for.
                if (abbruch->Verlangt()) throw Abgebrochen(texte::kAbgebrochen);
                frei_.wait_for(lock, std::chrono::milliseconds(10));
            }
        }
    }
    // Still under the lock of the check, so no other caller can take the room in between.
    belegt_ += bytes;
    hoechststand_ = std::max(hoechststand_, belegt_);
    return Reservierung(this, bytes);
}

uint64_t Speicherbudget::Belegt() const {
    std::lock_guard<std::mutex> lock(sperre_);
    return belegt_;
}

std::size_t Speicherbudget::Wartende() const {
    std::lock_guard<std::mutex> lock(sperre_);
    return wartende_;
}

uint64_t Speicherbudget::Hoechststand() const {
    std::lock_guard<std::mutex> lock(sperre_);
    return hoechststand_;
}

uint64_t Speicherbudget::ProzessGesamt(uint64_t arbeitsspeicher) {
    if (arbeitsspeicher == 0) return kProzess;  // the system does not say
    // 3 GiB of memory give 1.5 GiB, 8 GiB give the full 2 GiB.
    return std::min(kProzess, arbeitsspeicher / 2);
}

Speicherbudget& Speicherbudget::Prozess() {
    static Speicherbudget budget(ProzessGesamt(Arbeitsspeicher()));
    return budget;
}

}  // namespace quendrix
