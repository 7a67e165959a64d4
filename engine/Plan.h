// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The plan of a run, the same for the desktop program and quendrix-batch:
// the chosen folder, its target folder and the JPG names in list order, from
// which every source and output path follows.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/Dateisystem.h"

namespace quendrix {

struct Laufplan {
    // The chosen folder exactly as the front end reports it; may be empty.
    std::string QuellOrdner;
    // QuellOrdner + "/Komprimiert".
    std::string ZielOrdner;
    // Names (without folder, letter case unchanged) of the run's JPG
    // entries, in list order.
    std::vector<std::string> Namensliste;

    std::size_t Anzahl() const { return Namensliste.size(); }
    // The output's name in the target folder: "klein_" + name.
    std::string Ausgabename(std::size_t i) const;
};

// The folders of a run over quellOrdner; no names yet.
Laufplan PlaneOrdner(const std::string& quellOrdner);

// The names of the entries (full paths, in list order) that pass IstJPGName.
std::vector<std::string> JpgNamen(const std::vector<std::string>& eintragsPfade);

// Opens the chosen folder into quellen, held open for the run's reads, and
// creates the target folder in it, or opens it, held open for the run's
// writes (Ausgabeordner::ErstelleIn: never through a link). Zielordnerfehler
// with the reason when the chosen path is not absolute (a virtual folder's
// plain name, or none) or a folder cannot be opened or made. With
// geoeffnet, the chosen folder is that one, not opened by its path again.
Ausgabeordner ErstelleZielOrdner(const Laufplan& plan, std::optional<Quellordner>& quellen,
                                 bool alleLinksFolgen = false, const Quellordner* geoeffnet = nullptr);

// The clean-up after a stop: deletes the outputs a run put in place (their
// names in the target folder), and no other file, then removes the folder
// if it is empty. Reports nothing: what cannot be deleted stays.
void LoescheAusgaben(const std::vector<std::string>& ausgaben, const Ausgabeordner& ziel);

}  // namespace quendrix
