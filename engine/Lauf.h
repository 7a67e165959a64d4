// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The batch run over the chosen folder, with the stop request and the
// clean-up after a stop. One Stapellauf belongs to one host: the main window runs
// it file after file on its own thread, quendrix-batch on several threads.
// Both go through the same steps: the plan, the target folder, the files,
// then the end, the stop with its question, or the error.
#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Gastgeber.h"
#include "engine/Parallel.h"
#include "engine/Plan.h"

namespace quendrix {

class Stapellauf {
public:
    explicit Stapellauf(IGastgeber& gastgeber) : gastgeber_(gastgeber) {}

    // The start button: treats every JPG entry of the chosen folder one
    // after the other with the settings the front end made, as the host's
    // VorgabenFuerDatei gives them for each file, and returns when the run
    // has ended. The host handles its events before each file; the stop
    // request is taken up then. Errors of a file pass through to the caller
    // (the host shows them); a call while a run is going on (a click let
    // through between two files) is ignored.
    void Starte(const Vorgaben& vorgaben);

    // The same run on up to `threads` threads; `stop` is the stop request
    // (set from a signal handler). The settings are taken from the host
    // once, for every file. An error of a file does not pass through: the
    // result carries it with the file's index, and the status stays as it
    // was, like a run ended by an error. Nothing when the target folder
    // could not be made. weiterNachFehler: a file that fails is told to the
    // host (DateiFehlgeschlagen) and kept in FehlgeschlageneDateien, and the
    // run goes on with the others; the result then carries no error, and
    // its erledigt counts the failed files too.
    std::optional<Ausgang> StarteParallel(const Vorgaben& vorgaben, int threads, const std::atomic<bool>& stop,
                                          bool weiterNachFehler = false);

    bool Laeuft() const { return laeuft_; }

    // The stop button: records the request, which the run takes up before
    // its next file.
    void SBuSTOPClick() { StopGedrueckt = true; }

    // Run state; kept after a run until the next one overwrites it.
    Laufplan Plan;
    bool StopGedrueckt = false;
    // The files of the run that stayed above the target, that were skipped
    // (no JPEG) and that were damaged, each in list order.
    std::vector<UeberZiel> UeberZielDateien;
    std::vector<Vermerkt> UebersprungeneDateien;
    std::vector<Vermerkt> BeschaedigteDateien;
    // The files that failed in a run that went on after errors, in list order.
    std::vector<Fehlschlag> FehlgeschlageneDateien;

private:
    // The steps before the first file; false when the target folder could
    // not be made (the host has been told).
    bool Beginne();
    void SchliesseAb();
    void BrecheLaufAb();
    void Notiere(std::size_t index, const Ergebnis& ergebnis, const Vorgaben& vorgaben);

    IGastgeber& gastgeber_;
    bool laeuft_ = false;
    // The run's target folder, held open from its start to its end.
    std::optional<Ausgabeordner> ziel_;
};

// The order in which a run on `threads` threads starts the plan's files:
// the largest source first (GroessteZuerst) when there are several threads,
// empty (list order) for one.
std::vector<std::size_t> Startreihenfolge(const Laufplan& plan, int threads);

// The position the progress bar shows before the file with index k when the
// folder view holds n entries (single-precision sum of 100/n, truncated).
std::vector<int> Fortschrittspositionen(int32_t n, int32_t dateien);

}  // namespace quendrix
