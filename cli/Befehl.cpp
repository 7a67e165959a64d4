// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Befehl.h"

#include <iostream>

#include "cli/Baumlauf.h"
#include "cli/Konsole.h"
#include "cli/Optionen.h"
#include "cli/Optionsliste.h"
#include "engine/JpgName.h"
#include "engine/Lauf.h"
#include "platform/Fehler.h"
#include "platform/Ordnerliste.h"
#include "platform/Signale.h"
#include "platform/Texte.h"

namespace quendrix {

int FuehreBefehlAus(int argc, char** argv, const std::atomic<bool>& stop) {
    std::optional<Optionen> optionen;
    try {
        optionen = LiesOptionen(argc, argv);
    } catch (const Nutzungsfehler& f) {
        std::cerr << "quendrix-batch: " << Druckbar(f.text) << "\n" << Aufrufzeile() << texte::kMehrMitHilfe;
        return 2;
    }
    // LiesOptionen can return no options without throwing. Then there is nothing to run, and that
    // counts as success.
    if (!optionen) return 0;

    try {
        if (optionen->rekursiv) return FuehreBaumlaufAus(*optionen, stop);
        // The command has no folder view: its entries are the JPG files, so
        // the counter runs to their number.
        std::vector<Ordnereintrag> jpgs;
        for (Ordnereintrag& e : LiesOrdner(optionen->ordner))
            if (IstJPGName(e.pfad)) jpgs.push_back(std::move(e));
        // Declared before the run that refers to it, so it is destroyed after it. Its destructor
        // prints the time shares, also when an exception leaves this block.
        Konsole konsole(*optionen, std::move(jpgs));
        Stapellauf lauf(konsole);
        Laufweise weise;
        weise.faeden = optionen->jobs;
        weise.stop = &stop;
        weise.weiterNachFehler = optionen->weiterNachFehler;
        weise.alleLinksFolgen = optionen->alleLinksFolgen;
        // Fertig alone does not mean success: with weiterNachFehler set, files may have failed on
        // the way, so the run's list of failures decides between 0 and 1.
        switch (lauf.Starte(optionen->vorgaben, weise).ende) {
        case Laufende::Fertig: return lauf.Vermerke.fehlgeschlagen.empty() ? 0 : 1;
        case Laufende::Gestoppt: return StoppRueckgabewert();
        case Laufende::Fehlgeschlagen:
        case Laufende::OhneZielordner:
        case Laufende::Belegt:
        case Laufende::Abgewiesen: return 1;
        }
        // Only a value outside the listed cases gets here. Without a default branch the compiler
        // can warn when Laufende gains a value that this switch does not handle.
        return 1;
    } catch (...) {
        // The folder could not be listed, or the run failed outside a file.
        std::cerr << Druckbar(optionen->ordner + ": " + Fehlertext(std::current_exception())) << std::endl;
        return 1;
    }
}

}  // namespace quendrix
