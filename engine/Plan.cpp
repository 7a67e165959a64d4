// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Plan.h"

#include "engine/JpgName.h"
#include "engine/Namen.h"
#include "platform/Dateisystem.h"
#include "platform/Fehler.h"
#include "platform/Texte.h"

namespace quendrix {

// Works out a run's names and paths, then opens and later clears its folders. PlaneOrdner fixes
// the two paths; ErstelleZielOrdner opens the source folder first, since the target is created
// through it; LoescheAusgaben works through the held target folder rather than its path. Asking
// for an output name past the end of Namensliste throws std::out_of_range.
std::string Laufplan::Ausgabename(std::size_t i) const { return kAusgabePraefix + Namensliste.at(i); }

Laufplan PlaneOrdner(const std::string& quellOrdner) {
    Laufplan plan;
    plan.QuellOrdner = quellOrdner;
    plan.ZielOrdner = Verbinde(quellOrdner, kZielUnterordner);
    return plan;
}

std::vector<std::string> JpgNamen(const std::vector<std::string>& eintragsPfade) {
    std::vector<std::string> namen;
    for (const std::string& pfad : eintragsPfade)
        if (IstJPGName(pfad)) namen.push_back(Dateiname(pfad));
    return namen;
}

Ausgabeordner ErstelleZielOrdner(const Laufplan& plan, std::optional<Quellordner>& quellen, bool alleLinksFolgen,
                                 const Quellordner* geoeffnet) {
    // A virtual folder's plain name (or no folder at all) would otherwise be
    // taken relative to the working folder.
    if (!IstAbsolut(plan.QuellOrdner)) throw Zielordnerfehler(texte::kKeinOrdnerImDateisystem);
    if (geoeffnet) {
        try {
            // A second handle on the same folder; alleLinksFolgen plays no part in this branch.
            quellen.emplace(geoeffnet->Zweitgriff());
        } catch (const Dateifehler& f) {
            throw Zielordnerfehler(texte::ZielNichtMoeglich(plan.QuellOrdner, f.what()));
        }
    } else {
        quellen.emplace(plan.QuellOrdner, alleLinksFolgen);
    }
    return Ausgabeordner::ErstelleIn(*quellen, kZielUnterordner);
}

void LoescheAusgaben(const std::vector<std::string>& ausgaben, const Ausgabeordner& ziel) {
    for (const std::string& name : ausgaben)
        if (ziel.HatDatei(name)) ziel.LoescheDatei(name);
    // Has to come before the removal below, as leftover temporary files would keep the folder from
    // being empty.
    ziel.EntferneVerwaisteVorlaeufige();
    // Stays when anything else is left in it.
    ziel.EntferneWennLeer();
}

}  // namespace quendrix
