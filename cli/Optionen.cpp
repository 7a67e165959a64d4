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

namespace {

// A whole number above 0 that fits in 32 bits, or nothing.
std::optional<int32_t> PositiveZahl(const std::string& text) {
    if (text.empty() || text.size() > 10) return std::nullopt;
    int64_t wert = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        wert = wert * 10 + (c - '0');
    }
    if (wert < 1 || wert > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(wert);
}

}  // namespace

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
        std::string name = arg, wert;
        bool mitWert = false;
        if (auto gleich = arg.find('='); gleich != std::string::npos && arg.rfind("--", 0) == 0) {
            name = arg.substr(0, gleich);
            wert = arg.substr(gleich + 1);
            mitWert = true;
        }
        const Option* option = FindeOption(name);
        if (!option || (mitWert && !*option->wert)) throw Nutzungsfehler{texte::UnbekannteOption(arg)};
        if (name == "--") {
            nurNoch = true;
            continue;
        }
        if (option->name == std::string("--help")) {
            std::cout << Hilfetext();
            return std::nullopt;
        }
        if (option->name == std::string("--version")) {
            std::cout << "quendrix-batch " << QUENDRIX_VERSION << "\n";
            return std::nullopt;
        }
        if (!*option->wert) {
            option->setze(o, 0);
            continue;
        }
        if (!mitWert) {
            if (i + 1 >= argc) throw Nutzungsfehler{texte::OptionOhneWert(name)};
            wert = argv[++i];
        }
        if (option->auswahl) {
            int32_t index = 0;
            while (option->auswahl[index] && wert != option->auswahl[index]) ++index;
            if (!option->auswahl[index]) throw Nutzungsfehler{texte::KeineAuswahl(option->name, option->wert, wert)};
            option->setze(o, index);
            continue;
        }
        const auto zahl = PositiveZahl(wert);
        if (!zahl) throw Nutzungsfehler{texte::KeineGanzeZahl(option->name, INT32_MAX, wert)};
        option->setze(o, *zahl);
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
