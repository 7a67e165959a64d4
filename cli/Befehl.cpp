#include "cli/Befehl.h"

#include <iostream>

#include "cli/Konsole.h"
#include "cli/Optionen.h"
#include "engine/Lauf.h"
#include "platform/Fehler.h"
#include "platform/Ordnerliste.h"
#include "platform/Texte.h"

namespace quendrix {

int FuehreBefehlAus(int argc, char** argv, std::atomic<bool>& stop) {
    std::optional<Optionen> optionen;
    try {
        optionen = LiesOptionen(argc, argv);
    } catch (const Nutzungsfehler& f) {
        std::cerr << "quendrix-batch: " << f.text << "\n" << texte::kAufruf << texte::kMehrMitHilfe;
        return 2;
    }
    if (!optionen) return 0;

    try {
        Konsole konsole(*optionen, LiesOrdner(optionen->ordner));
        Stapellauf lauf(konsole);
        const std::optional<Ausgang> ausgang = lauf.StarteParallel(optionen->jobs, stop);
        if (!ausgang) return 1;
        if (ausgang->fehler) {
            std::cerr << lauf.Plan.Namensliste.at(ausgang->fehlerIndex) << ": " << Fehlertext(ausgang->fehler)
                      << std::endl;
            return 1;
        }
        return ausgang->gestoppt ? 130 : 0;
    } catch (...) {
        // The folder could not be listed, or the run failed outside a file.
        std::cerr << optionen->ordner << ": " << Fehlertext(std::current_exception()) << std::endl;
        return 1;
    }
}

}  // namespace quendrix
