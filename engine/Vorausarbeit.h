// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files of a run treated ahead of their turn on worker threads. The run goes
// through its files in list order on its own thread; at each file's turn it
// takes what a worker made of that file (an output under a temporary name),
// and decides itself whether it may keep it. Workers stay within a few files
// of the turn, so no more results wait than that, and the memory budget of
// the process bounds what their decodes hold.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/Vorgaben.h"
#include "platform/Abbruch.h"
#include "platform/Dateisystem.h"

namespace quendrix {

// What a worker made of a file.
struct Vorausergebnis {
    Ergebnis ergebnis;
    VorlaeufigeAusgabe ausgabe;  // its output, not yet under its name (none when skipped)
    bool fehlgeschlagen = false;  // the treatment failed; nothing is kept
};

class Vorausarbeit {
public:
    // Treats file `index` with the settings given, on a worker thread; the
    // work ends early (with any exception) once abbruch asks to: the run
    // stops, or ends these workers.
    using Arbeit = std::function<Vorausergebnis(std::size_t index, const Vorgaben& vorgaben, const Abbruch& abbruch)>;

    // `faeden` workers treat the files 0 to anzahl-1 from the turn up to
    // weite-1 files after it, those first that come first in reihenfolge
    // (a permutation of the indices; empty for index order), each with the
    // run's settings. No file is started once stop is set. The turn is file 0 until NimmAn moves it.
    Vorausarbeit(std::size_t anzahl, int faeden, std::size_t weite, const std::vector<std::size_t>& reihenfolge,
                 const Vorgaben& vorgaben, Arbeit arbeit, const std::atomic<bool>* stop = nullptr);
    // Beende() without waiting hook.
    ~Vorausarbeit();
    Vorausarbeit(const Vorausarbeit&) = delete;
    Vorausarbeit& operator=(const Vorausarbeit&) = delete;

    // The turn of file `index` (turns only go forward). Its result when a
    // worker took it, after waiting while the worker is still at it;
    // nothing when no worker took it, and none will: the caller treats it
    // itself.
    std::optional<Vorausergebnis> NimmAn(std::size_t index);

    // No file is started any more, the files under way are asked to end at
    // once (their work is thrown away), and the results finished and not
    // taken are removed, with their outputs.
    void Halt();
    // Halt(), then waits for the files under way to end and removes every
    // result not taken, with its output.
    void Beende();

private:
    enum class Stand : uint8_t { Frei, Laeuft, Fertig, Genommen };
    static constexpr std::size_t kKeine = static_cast<std::size_t>(-1);

    void Arbeite();
    // The file a worker starts next, or kKeine; under sperre_.
    std::size_t Naechste() const;
    bool Angehalten() const { return halt_ || (stop_ && stop_->load()); }

    const std::size_t anzahl_, weite_;
    std::vector<std::size_t> rang_;  // place of each index in the start order
    const Arbeit arbeit_;
    const std::atomic<bool>* const stop_;
    const Vorgaben vorgaben_;

    std::mutex sperre_;
    std::condition_variable arbeit_da_;  // the turn moved, or the end
    std::condition_variable fertig_;     // a worker finished a file
    std::vector<Stand> stand_;
    std::vector<std::optional<Vorausergebnis>> ergebnisse_;
    std::size_t zug_ = 0;
    bool halt_ = false;
    // Set with halt_: read by the work under way without the lock.
    std::atomic<bool> ende_{false};
    bool beendet_ = false;
    std::vector<std::thread> arbeiter_;
};

// The order that lets several threads finish soonest: the largest file
// first (a file's time grows with its size), ties in index order.
std::vector<std::size_t> GroessteZuerst(const std::vector<int64_t>& groessen);

}  // namespace quendrix
