// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Baumlauf.h"

#include <iostream>
#include <optional>

#include "cli/Konsole.h"
#include "engine/Baumlauf.h"
#include "platform/Fehler.h"
#include "platform/Signale.h"

namespace quendrix {

int FuehreBaumlaufAus(const Optionen& optionen, const std::atomic<bool>& stop) {
    std::optional<Quellordner> wurzel;
    try {
        // The optional lets the opened root outlive the try block. When opening it throws
        // Zielordnerfehler, the command ends with 1 before a console exists, so no end lines or
        // time shares appear.
        wurzel.emplace(optionen.ordner, optionen.alleLinksFolgen);
    } catch (const Zielordnerfehler& f) {
        // Its text names the folder already.
        std::cerr << Druckbar(f.what()) << std::endl;
        return 1;
    }
    Konsole konsole(optionen, Konsole::Baum{});
    Laufweise weise;
    weise.faeden = optionen.jobs;
    weise.stop = &stop;
    weise.weiterNachFehler = optionen.weiterNachFehler;
    weise.alleLinksFolgen = optionen.alleLinksFolgen;
    const Baumausgang ausgang = FuehreBaumlaufAus(*wurzel, optionen.vorgaben, weise, konsole);
    // The stop is looked at before the failures: a run stopped after a folder had failed still
    // returns the signal's code and not 1.
    if (ausgang.ende == Laufende::Gestoppt) return StoppRueckgabewert();
    return ausgang.mitFehlern ? 1 : 0;
}

}  // namespace quendrix
