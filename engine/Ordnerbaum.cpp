// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Ordnerbaum.h"

#include <cstdint>
#include <optional>
#include <set>
#include <utility>

#include "engine/JpgName.h"
#include "engine/Namen.h"
#include "platform/Fehler.h"
#include "platform/Ordnerliste.h"
#include "platform/Texte.h"

namespace quendrix {

namespace {

// Walks a folder tree depth first and gathers one Baumordner for each folder it lists or fails to
// open. The whole recursion of Besuche shares the growing result and the set of folders entered.
// LiesOrdnerbaum marks the root as entered before the walk starts; OeffneImBaum turns a recorded
// list of names back into an open folder.
struct Wanderung {
    std::size_t tiefe;
    const std::atomic<bool>* stop;
    std::vector<Baumordner> folge;
    std::set<std::pair<uint64_t, uint64_t>> gesehen;  // device and node of each folder entered

    bool Gestoppt() const { return stop && stop->load(); }

    // Lists the folder as the last of the sequence, then walks its
    // subfolders. The chosen folder's error goes to the caller.
    void Besuche(const Quellordner& ordner, std::vector<std::string> weg) {
        const std::size_t stelle = folge.size();
        folge.push_back(Baumordner{weg, {}, nullptr});
        std::vector<Ordnereintrag> eintraege;
        try {
            eintraege = LiesOrdner(ordner);
        } catch (...) {
            // A subfolder's failure stays in its own entry, so its siblings are still walked.
            if (weg.empty()) throw;
            folge[stelle].fehler = std::current_exception();
            return;
        }
        for (const Ordnereintrag& e : eintraege)
            if (IstJPGName(e.name)) folge[stelle].jpgNamen.push_back(e.name);
        for (const Ordnereintrag& e : eintraege) {
            if (!e.istOrdner || e.istVerweis || e.name == kZielUnterordner) continue;
            // The callers up the recursion meet the same check and return too; the entries
            // gathered so far stay.
            if (Gestoppt()) return;
            std::vector<std::string> unterWeg = weg;
            unterWeg.push_back(e.name);
            // With tiefe 2, a/b is read, while a/b/c gets an entry with the error and is not
            // opened.
            if (unterWeg.size() > tiefe) {
                folge.push_back(Baumordner{std::move(unterWeg), {},
                                           std::make_exception_ptr(Fehler(texte::OrdnerZuTief(tiefe)))});
                continue;
            }
            std::optional<Quellordner> unter;
            try {
                unter.emplace(ordner.Unterordner(e.name));
            } catch (...) {
                folge.push_back(Baumordner{std::move(unterWeg), {}, std::current_exception()});
                continue;
            }
            const Dateikennung k = unter->Kennung();
            // Identity comes from the opened folder, not from its name; one met before leaves no
            // entry at all.
            if (!gesehen.insert({k.geraet, k.knoten}).second) continue;
            Besuche(*unter, std::move(unterWeg));
        }
    }
};

}  // namespace

std::string Baumordner::Relativ() const {
    if (weg.empty()) return ".";
    std::string relativ = weg.front();
    for (std::size_t i = 1; i < weg.size(); ++i) relativ = Verbinde(relativ, weg[i]);
    return relativ;
}

std::vector<Baumordner> LiesOrdnerbaum(const Quellordner& wurzel, std::size_t tiefe, const std::atomic<bool>* stop) {
    Wanderung w{tiefe, stop, {}, {}};
    const Dateikennung k = wurzel.Kennung();
    w.gesehen.insert({k.geraet, k.knoten});
    w.Besuche(wurzel, {});
    // A member is not moved implicitly on return; without std::move the vector would be copied.
    return std::move(w.folge);
}

Quellordner OeffneImBaum(const Quellordner& wurzel, const std::vector<std::string>& weg) {
    Quellordner ordner = wurzel.Zweitgriff();
    // Each step opens through the folder before it; an empty weg gives the root itself.
    for (const std::string& name : weg) ordner = ordner.Unterordner(name);
    return ordner;
}

}  // namespace quendrix
