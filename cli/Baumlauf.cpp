// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Baumlauf.h"

#include <algorithm>
#include <iostream>
#include <optional>

#include "cli/Konsole.h"
#include "engine/Lauf.h"
#include "engine/Ordnerbaum.h"
#include "platform/Fehler.h"
#include "platform/Signale.h"
#include "platform/Texte.h"

namespace quendrix {

namespace {

// A folder whose run went to its end: what a clean-up after a stop needs.
struct Behandelt {
    std::vector<std::string> weg;
    std::vector<std::string> ausgaben;  // the outputs its run put in place
};

// The clean-up of a run over one folder, for a folder treated before the
// stop: the outputs its run put in place deleted, and its "Komprimiert"
// when that is empty then. Opened anew through the tree, never through a
// link; a folder gone or changed meanwhile keeps what it holds, and so does
// one another run has claimed since.
void RaeumeAuf(const Quellordner& wurzel, const Behandelt& b) {
    try {
        const Quellordner ordner = OeffneImBaum(wurzel, b.weg);
        Ausgabeordner ziel = Ausgabeordner::ErstelleIn(ordner, texte::kZielUnterordner);
        if (ziel.Belege()) LoescheAusgaben(b.ausgaben, ziel);
    } catch (const Exception&) {
    }
}

}  // namespace

int FuehreBaumlaufAus(const Optionen& optionen, const std::atomic<bool>& stop) {
    std::optional<Quellordner> wurzel;
    try {
        wurzel.emplace(optionen.ordner, optionen.alleLinksFolgen);
    } catch (const EZielordnerFehler& f) {
        // Its text names the folder already.
        std::cerr << Druckbar(f.what()) << std::endl;
        return 1;
    }
    const std::vector<Baumordner> baum = LiesOrdnerbaum(*wurzel, kHoechsteOrdnertiefe, &stop);
    std::size_t dateien = 0;
    for (const Baumordner& b : baum) dateien += b.jpgNamen.size();

    Konsole konsole(optionen, dateien);
    std::vector<Behandelt> behandelt;
    int code = 0;
    // The stop, whether a folder's run took it up (and asked) or it came
    // between two folders: one question, then every folder cleaned up.
    const auto halteAn = [&] {
        if (!konsole.Gefragt()) {
            konsole.LaufGestoppt();
            if (!behandelt.empty()) konsole.AusgabenLoeschen(optionen.ordner);
        }
        if (konsole.AusgabenZuLoeschen())
            for (const Behandelt& b : behandelt) RaeumeAuf(*wurzel, b);
        konsole.BaumGestoppt();
        return StopCode();
    };

    for (const Baumordner& b : baum) {
        if (stop) return halteAn();
        const std::string relativ = b.Relativ();
        std::optional<Quellordner> ordner;
        std::exception_ptr fehler = b.fehler;
        // A folder without JPG files gets no "Komprimiert", as it has nothing to put there.
        if (!fehler && b.jpgNamen.empty()) continue;
        if (!fehler) {
            try {
                ordner.emplace(OeffneImBaum(*wurzel, b.weg));
            } catch (const Exception&) {
                fehler = std::current_exception();
            }
        }
        if (fehler) {
            konsole.OrdnerFehlgeschlagen(relativ, Fehlertext(fehler));
            code = 1;
            if (!optionen.weiterNachFehler) return code;
            continue;
        }
        Laufdateien laufdateien{ordner->Pfad(), {}, &*ordner};
        for (const std::string& name : b.jpgNamen) laufdateien.eintraege.push_back(Verbinde(ordner->Pfad(), name));
        konsole.BeginneOrdner(relativ, std::move(laufdateien));

        Stapellauf lauf(konsole);
        Laufweise weise;
        weise.threads = optionen.jobs;
        weise.stop = &stop;
        weise.weiterNachFehler = optionen.weiterNachFehler;
        weise.alleLinksFolgen = optionen.alleLinksFolgen;
        switch (lauf.Starte(optionen.vorgaben, weise).ende) {
        case Laufende::Fertig:
            behandelt.push_back({b.weg, lauf.Abgelegt});
            if (!lauf.Vermerke.fehlgeschlagen.empty()) code = 1;
            break;
        case Laufende::Gestoppt: return halteAn();
        case Laufende::OhneZielordner:
        case Laufende::Belegt:
            code = 1;
            if (!optionen.weiterNachFehler) return code;
            break;
        case Laufende::Fehlgeschlagen:
        case Laufende::Abgewiesen: return 1;
        }
    }
    if (stop) return halteAn();
    konsole.BaumFertig(behandelt.size());
    return code;
}

}  // namespace quendrix
