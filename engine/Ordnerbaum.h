// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A run over a folder and every folder below it: the folders in the order
// of the folder view, each with its own JPG names, read before any of them
// is treated, so nothing the run writes is ever taken for a source.
#include <atomic>
#include <cstddef>
#include <exception>
#include <string>
#include <vector>

#include "platform/Dateisystem.h"

namespace quendrix {

// How many levels below the chosen folder a run over its tree goes; a
// folder deeper down is named and left out with everything below it.
inline constexpr std::size_t kHoechsteOrdnertiefe = 64;

struct Baumordner {
    // The names from the chosen folder down to it; empty for the chosen
    // folder itself.
    std::vector<std::string> weg;
    // The names of its JPG entries, in list order (its own name list).
    std::vector<std::string> jpgNamen;
    // Why it cannot be treated (it cannot be opened or read, or it lies too
    // deep); its names are unknown then.
    std::exception_ptr fehler;

    // The folder named relative to the chosen one: its names joined by
    // separators, "." for the chosen folder itself.
    std::string Relativ() const;
};

// The chosen folder and every folder below it, depth first: a folder, then
// each of its subfolders with all below it, in the list order of the
// folder view (LiesOrdner). Never entered: a folder "Komprimiert", hidden
// folders (as the listing leaves them out), links to folders, and a folder
// met before under another name (a mount of it inside the tree), so the
// walk has no loop and never leaves the tree. A folder more than `tiefe`
// levels down is listed with its error and not read. When stop is set the
// walk ends and gives what it found until then. Dateifehler when the
// chosen folder itself cannot be read.
std::vector<Baumordner> LiesOrdnerbaum(const Quellordner& wurzel, std::size_t tiefe = kHoechsteOrdnertiefe,
                                       const std::atomic<bool>* stop = nullptr);

// Opens the folder at `weg` below wurzel, each step through the folder
// above it and never through a link (Quellordner::Unterordner).
// Dateifehler when a step fails: the folder has gone, or is a link now.
Quellordner OeffneImBaum(const Quellordner& wurzel, const std::vector<std::string>& weg);

}  // namespace quendrix
