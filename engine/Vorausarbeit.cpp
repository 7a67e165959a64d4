// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Vorausarbeit.h"

#include <algorithm>
#include <numeric>
#include <system_error>

namespace quendrix {

// Worker threads treat files near the current turn ahead of time, while the run's thread collects
// each result with NimmAn. A file's entry in stand_ goes from Frei to Laeuft to Fertig to
// Genommen, or straight from Frei to Genommen when the turn arrives first. sperre_ guards the
// states, results and turn, but is released while arbeit_ runs. Halt discards finished results
// without waiting; Beende also waits for the running work and joins the threads.
Vorausarbeit::Vorausarbeit(std::size_t anzahl, int faeden, std::size_t weite,
                           const std::vector<std::size_t>& reihenfolge, const Vorgaben& vorgaben, Arbeit arbeit,
                           const std::atomic<bool>* stop)
    : anzahl_(anzahl),
      weite_(std::max<std::size_t>(weite, 1)),
      rang_(anzahl),
      arbeit_(std::move(arbeit)),
      stop_(stop),
      vorgaben_(vorgaben),
      stand_(anzahl, Stand::Frei),
      ergebnisse_(anzahl) {
    // Inverts the order into ranks: {2, 0, 1} gives rang_[2] = 0, rang_[0] = 1, rang_[1] = 2. A
    // list of another length, such as an empty one, means index order.
    if (reihenfolge.size() == anzahl) {
        for (std::size_t platz = 0; platz < anzahl; ++platz) rang_[reihenfolge[platz]] = platz;
    } else {
        std::iota(rang_.begin(), rang_.end(), std::size_t{0});
    }
    for (int t = 0; t < faeden; ++t) {
        try {
            arbeiter_.emplace_back([this] { Arbeite(); });
        } catch (const std::system_error&) {
            break;  // the system gives no more threads: the turn treats what they leave
        }
    }
}

Vorausarbeit::~Vorausarbeit() { Beende(); }

// With zug_ 3 and weite_ 2 only files 3 and 4 are candidates; the free one of lowest rank wins.
std::size_t Vorausarbeit::Naechste() const {
    std::size_t beste = kKeine;
    const std::size_t ende = std::min(anzahl_, zug_ + weite_);
    for (std::size_t i = zug_; i < ende; ++i)
        if (stand_[i] == Stand::Frei && (beste == kKeine || rang_[i] < rang_[beste])) beste = i;
    return beste;
}

void Vorausarbeit::Arbeite() {
    std::unique_lock<std::mutex> sperre(sperre_);
    for (;;) {
        std::size_t i = kKeine;
        arbeit_da_.wait(sperre, [&] { return Angehalten() || (i = Naechste()) != kKeine; });
        if (Angehalten()) return;
        // Claimed before the lock is released, so no other worker picks the file and NimmAn knows
        // to wait for it.
        stand_[i] = Stand::Laeuft;
        sperre.unlock();
        Vorausergebnis ergebnis;
        try {
            ergebnis = arbeit_(i, vorgaben_, Abbruch{stop_, &ende_});
        } catch (...) {
            // An exception leaving a thread function would end the process, so it becomes a failed
            // result.
            ergebnis = Vorausergebnis{};
            ergebnis.fehlgeschlagen = true;
        }
        sperre.lock();
        if (halt_) {
            // Finished after the end: no turn takes it, its output goes now.
            stand_[i] = Stand::Genommen;
            // The result is destroyed without the lock, so removing its output does not hold up
            // other threads.
            sperre.unlock();
            ergebnis = Vorausergebnis{};
            sperre.lock();
        } else {
            ergebnisse_[i] = std::move(ergebnis);
            stand_[i] = Stand::Fertig;
        }
        fertig_.notify_all();
    }
}

std::optional<Vorausergebnis> Vorausarbeit::NimmAn(std::size_t index) {
    std::unique_lock<std::mutex> sperre(sperre_);
    zug_ = std::max(zug_, index);
    arbeit_da_.notify_all();
    if (stand_[index] == Stand::Frei) {
        stand_[index] = Stand::Genommen;
        return std::nullopt;
    }
    fertig_.wait(sperre, [&] { return stand_[index] != Stand::Laeuft; });
    // After a halt the worker leaves Genommen here instead of Fertig, and there is no result to
    // hand over.
    if (stand_[index] != Stand::Fertig) return std::nullopt;
    stand_[index] = Stand::Genommen;
    std::optional<Vorausergebnis> ergebnis = std::move(ergebnisse_[index]);
    // Moving out of an optional leaves it engaged, hence the reset.
    ergebnisse_[index].reset();
    return ergebnis;
}

void Vorausarbeit::Halt() {
    std::lock_guard<std::mutex> sperre(sperre_);
    halt_ = true;
    ende_ = true;
    arbeit_da_.notify_all();
    // Finished results go at once (the clean-up question may stay open for
    // a while); those under way when their workers are done.
    for (std::size_t i = 0; i < anzahl_; ++i)
        if (stand_[i] == Stand::Fertig) {
            ergebnisse_[i].reset();
            stand_[i] = Stand::Genommen;
        }
}

void Vorausarbeit::Beende() {
    {
        std::unique_lock<std::mutex> sperre(sperre_);
        if (beendet_) return;
        beendet_ = true;
        halt_ = true;
        ende_ = true;
        arbeit_da_.notify_all();
        fertig_.wait(sperre, [&] { return std::find(stand_.begin(), stand_.end(), Stand::Laeuft) == stand_.end(); });
    }
    // Joined after the lock is released, because waking workers need it to see the end and return.
    for (std::thread& t : arbeiter_) t.join();
    arbeiter_.clear();
    // The outputs of results not taken are removed with them.
    ergebnisse_.clear();
}

std::vector<std::size_t> GroessteZuerst(const std::vector<int64_t>& groessen) {
    std::vector<std::size_t> folge(groessen.size());
    std::iota(folge.begin(), folge.end(), std::size_t{0});
    std::stable_sort(folge.begin(), folge.end(),
                     [&](std::size_t a, std::size_t b) { return groessen[a] > groessen[b]; });
    return folge;
}

}  // namespace quendrix
