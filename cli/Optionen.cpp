// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Optionen.h"

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <thread>
#include <vector>

#include "cli/Optionsliste.h"
#include "platform/Dateisystem.h"
#include "platform/Texte.h"

#ifndef QUENDRIX_VERSION
#define QUENDRIX_VERSION "?"
#endif

namespace quendrix {

int32_t JobsFuerDateigrenze(int64_t offeneDateien) {
    constexpr int64_t kGrundbedarf = 10;  // streams, folders, terminal, and room to spare
    // A source and a temporary output being written, and the two outputs
    // per thread that wait for their turn, held open to keep them locked.
    constexpr int64_t kJeThread = 4;
    // The run's own thread treats a file too when no worker took it.
    const int64_t jobs = (offeneDateien - kGrundbedarf) / kJeThread - 1;
    return static_cast<int32_t>(std::clamp<int64_t>(jobs, 1, kHoechstensJobs));
}

std::optional<Optionen> LiesOptionen(int argc, char** argv) {
    Optionen o;
    const unsigned kerne = std::thread::hardware_concurrency();
    o.jobs = kerne > 0 ? std::min(static_cast<int>(kerne), kHoechstensJobs) : 1;
    std::vector<std::string> ordner;
    bool nurNoch = false;  // after "--" everything is a folder

    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An empty word is most likely an unset variable: no folder at all.
        if (arg.empty()) throw Nutzungsfehler{texte::kOrdnerLeer};
        if (nurNoch || arg[0] != '-' || arg == "-") {
            ordner.push_back(arg);
            continue;
        }
        const auto [option, wert] = LiesOptionswort(argc, argv, i);
        const std::string name = option->name;
        if (name == "--") {
            nurNoch = true;
            continue;
        }
        if (name == "--help") {
            std::cout << Hilfetext();
            return std::nullopt;
        }
        if (name == "--version") {
            std::cout << "quendrix-batch " << QUENDRIX_VERSION << "\n";
            return std::nullopt;
        }
        if (*option->wert)
            SetzeWert(*option, wert, o);
        else
            option->setze(o, 0);
    }
    if (o.vorgaben.mitOrt && o.vorgaben.metadaten != Metadatenwahl::Alle) throw Nutzungsfehler{texte::kOrtNurMitAlle};
    o.jobs = std::min(o.jobs, JobsFuerDateigrenze(OffeneDateienHoechstens()));
    if (ordner.empty()) throw Nutzungsfehler{texte::kOrdnerFehlt};
    if (ordner.size() > 1) throw Nutzungsfehler{texte::kNurEinOrdner};
    o.ordner = Absolut(ordner[0]);
    if (!IstOrdner(o.ordner))
        throw Nutzungsfehler{Existiert(o.ordner) ? texte::KeinOrdner(o.ordner) : texte::OrdnerExistiertNicht(o.ordner)};
    return o;
}

}  // namespace quendrix
