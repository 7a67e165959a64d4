// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Befehl.h"

#include <iostream>

#include "cli/Konsole.h"
#include "cli/Optionen.h"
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
        std::cerr << "quendrix-batch: " << Druckbar(f.text) << "\n" << texte::kAufruf << texte::kMehrMitHilfe;
        return 2;
    }
    if (!optionen) return 0;

    try {
        // The command has no folder view: its entries are the JPG files, so
        // the counter runs to their number.
        std::vector<Ordnereintrag> jpgs;
        for (Ordnereintrag& e : LiesOrdner(optionen->ordner))
            if (IstJPGName(e.pfad)) jpgs.push_back(std::move(e));
        Konsole konsole(*optionen, std::move(jpgs));
        Stapellauf lauf(konsole);
        const std::optional<Ausgang> ausgang =
            lauf.StarteParallel(optionen->vorgaben, optionen->jobs, stop, optionen->weiterNachFehler);
        if (!ausgang) return 1;
        if (!lauf.FehlgeschlageneDateien.empty()) konsole.MeldeFehlgeschlagen(lauf.FehlgeschlageneDateien);
        if (ausgang->fehler) {
            std::cerr << Druckbar(lauf.Plan.Namensliste.at(ausgang->fehlerIndex) + ": " + Fehlertext(ausgang->fehler))
                      << std::endl;
            return 1;
        }
        if (ausgang->gestoppt) return StopCode();
        return lauf.FehlgeschlageneDateien.empty() ? 0 : 1;
    } catch (...) {
        // The folder could not be listed, or the run failed outside a file.
        std::cerr << Druckbar(optionen->ordner + ": " + Fehlertext(std::current_exception())) << std::endl;
        return 1;
    }
}

}  // namespace quendrix
