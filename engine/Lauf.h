// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The batch run over a folder, with the stop request and the clean-up after
// a stop: the one driver of both front ends. It goes through the plan's
// files in list order on the calling thread (the desktop program gives it a
// thread of its own), the host's events between them; with several threads, workers treat the next few files
// ahead into temporary files, and a file's output is taken at its turn only
// when it was made from the settings and the source that hold then. So the
// folder holds what a run on one thread leaves, whatever the threads.
#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Gastgeber.h"
#include "engine/Plan.h"
#include "platform/Abbruch.h"

namespace quendrix {

class Vorausarbeit;

// How a run goes, as its front end chooses.
struct Laufweise {
    int faeden = 1;  // 1: each file at its turn on the calling thread
    // The one stop request, set from any thread (the window's stop sign, a
    // signal handler, a host's event): taken up at once. The work on the
    // files under way and ahead ends at its next row of blocks and is
    // thrown away; then the run stops with its clean-up question.
    const std::atomic<bool>* stop = nullptr;
    // A file that fails is told (DateiFehlgeschlagen), kept in the balance,
    // and the run goes on with the others.
    bool weiterNachFehler = false;
    // Links to files outside the chosen folder are read too (a folder of
    // links kept on purpose); by default they are skipped.
    bool alleLinksFolgen = false;
};

enum class Laufende {
    Fertig,          // every file treated (some may have failed, going on after errors)
    Gestoppt,        // the stop request was taken up
    Fehlgeschlagen,  // a file's error ended the run
    OhneZielordner,  // the target folder could not be made or used
    Abgewiesen,      // a run was going on already
    Belegt,          // another run holds the target folder: nothing was touched
};

struct Ausgang {
    Laufende ende = Laufende::Fertig;
    Fehlschlag fehler;  // Fehlgeschlagen: the file and its error
};

class Stapellauf {
public:
    explicit Stapellauf(IGastgeber& gastgeber) : gastgeber_(gastgeber) {}

    // Treats every JPG entry of the host's files with the settings the
    // front end made, the same for all of them, and returns how the run
    // ended once it has. The stop request (Laufweise::stop) ends the work
    // under way at once. A call while a run is going on is turned away, and
    // so is a run on a folder another run holds (Belegt, nothing touched).
    // A folder without JPG names gets no target folder.
    Ausgang Starte(const Vorgaben& vorgaben, const Laufweise& weise = {});

    // Run state, written by the run's thread; kept after a run until the
    // next one overwrites it.
    Laufplan Plan;
    Bilanz Vermerke;
    // The names of the outputs this run put in place, in list order: all
    // the clean-up after a stop deletes.
    std::vector<std::string> Abgelegt;

private:
    // The steps before the first file; the run's end when it ends before
    // the first file (the host has been told).
    std::optional<Ausgang> Beginne(const Laufweise& weise);
    Ergebnis ErledigeDatei(std::size_t index, const Vorgaben& vorgaben, Vorausarbeit* voraus, const Abbruch& abbruch);
    void Notiere(std::size_t index, const Ergebnis& ergebnis, const Vorgaben& vorgaben);
    Ausgang Stoppe(Vorausarbeit* voraus);

    IGastgeber& gastgeber_;
    std::atomic<bool> laeuft_ = false;
    // The chosen folder and the run's target folder in it, held open from
    // the run's start to its end.
    std::optional<Quellordner> quellen_;
    std::optional<Ausgabeordner> ziel_;
};

// The order in which workers on `faeden` threads start the files `namen`
// of the open folder within their reach: the largest source first
// (GroessteZuerst) when there are several threads, empty (list order) for one.
std::vector<std::size_t> Startreihenfolge(const Quellordner& quellen, const std::vector<std::string>& namen,
                                          int faeden);

// How many files from the turn on workers on `faeden` threads may treat.
std::size_t Vorausweite(int faeden);

// The position the progress bar shows before the file with index k when the
// run's files hold n entries (single-precision sum of 100/n, truncated).
std::vector<int> Fortschrittspositionen(int32_t n, int32_t dateien);

}  // namespace quendrix
