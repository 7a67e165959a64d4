// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/Speicherbudget.h"

#include <algorithm>

#include "platform/Fehler.h"
#include "platform/Texte.h"

namespace quendrix {

Speicherbudget::Reservierung& Speicherbudget::Reservierung::operator=(Reservierung&& r) noexcept {
    if (this != &r) {
        Gib();
        budget_ = r.budget_;
        bytes_ = r.bytes_;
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
    budget_->frei_.notify_all();
    budget_ = nullptr;
}

Speicherbudget::Reservierung Speicherbudget::Reserviere(uint64_t bytes) {
    if (bytes > gesamt_) throw EOutOfMemory(texte::kSpeichermangel);
    std::unique_lock<std::mutex> lock(sperre_);
    frei_.wait(lock, [&] { return belegt_ + bytes <= gesamt_; });
    belegt_ += bytes;
    hoechststand_ = std::max(hoechststand_, belegt_);
    return Reservierung(this, bytes);
}

uint64_t Speicherbudget::Belegt() const {
    std::lock_guard<std::mutex> lock(sperre_);
    return belegt_;
}

uint64_t Speicherbudget::Hoechststand() const {
    std::lock_guard<std::mutex> lock(sperre_);
    return hoechststand_;
}

Speicherbudget& Speicherbudget::Prozess() {
    static Speicherbudget budget(kProzess);
    return budget;
}

}  // namespace quendrix
