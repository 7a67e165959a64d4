// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files and folders named by their paths, opened the way a run opens them:
// a source as an entry of its folder, an output folder through the folder
// it lies in. The programs never name a single file by its path; the tests
// and the tools in bench/ do.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "engine/Verkleinern.h"
#include "engine/Vorgaben.h"
#include "platform/Dateisystem.h"

namespace quendrix {

// The folder as a run's output folder (made when missing), opened as a run
// opens its subfolder of the chosen folder.
inline Ausgabeordner Zielordner(const std::filesystem::path& ordner) {
    // Absolute, so that even a relative folder of one part has a parent.
    const std::filesystem::path voll = std::filesystem::absolute(ordner);
    return Ausgabeordner::ErstelleIn(Quellordner(voll.parent_path().string()), voll.filename().string());
}

// The file opened as an entry of its folder, the folder as the chosen one.
inline Quelldatei QuelleAusPfad(const std::filesystem::path& datei) {
    const std::filesystem::path voll = std::filesystem::absolute(datei);
    return Quelldatei(Quellordner(voll.parent_path().string()), voll.filename().string());
}

inline void KopiereNachPfad(const Quelldatei& quelle, const std::filesystem::path& ziel) {
    quelle.KopiereNach(Zielordner(ziel.parent_path()), ziel.filename().string());
}

inline void SchreibeDateiSicherNach(const std::filesystem::path& ziel, const uint8_t* daten, std::size_t anzahl) {
    SchreibeDateiSicher(Zielordner(ziel.parent_path()), ziel.filename().string(), daten, anzahl);
}

// Treats the file `quelle` into the file `ziel`.
inline Ergebnis VerarbeitePfade(const std::filesystem::path& quelle, const std::filesystem::path& ziel,
                                const Vorgaben& vorgaben) {
    const std::filesystem::path voll = std::filesystem::absolute(quelle);
    const Quellordner quellen(voll.parent_path().string());
    return VerarbeiteDatei(quellen, voll.filename().string(), Zielordner(ziel.parent_path()),
                           ziel.filename().string(), vorgaben);
}

}  // namespace quendrix
