// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files and folders named by their paths, opened the way a run opens them:
// a source as an entry of its folder, an output folder through the folder
// it lies in. The programs never name a single file by its path; the tests
// and the tools in bench/ do.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "engine/Verkleinern.h"
#include "engine/Vorgaben.h"
#include "platform/Dateisystem.h"
#include "platform/Fehler.h"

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

// Writes the bytes to the file `ziel`, whole or not at all: under a name
// of its own beside it, then renamed. Its folder is made when missing.
// EInOutError (IOFehler) when it cannot be written.
inline void SchreibeDateiSicherNach(const std::filesystem::path& ziel, const uint8_t* daten, std::size_t anzahl) {
    const std::filesystem::path voll = std::filesystem::absolute(ziel);
    std::error_code fehler;
    std::filesystem::create_directory(voll.parent_path(), fehler);
    const std::filesystem::path neu = voll.parent_path() / ("." + voll.filename().string() + ".neu");
    std::FILE* datei = std::fopen(neu.c_str(), "wb");
    if (!datei) throw IOFehler(errno);
    const bool geschrieben = std::fwrite(daten, 1, anzahl, datei) == anzahl;
    const int err = errno;
    if (std::fclose(datei) != 0 || !geschrieben) {
        std::filesystem::remove(neu, fehler);
        throw IOFehler(geschrieben ? errno : err);
    }
    std::filesystem::rename(neu, voll, fehler);
    if (fehler) {
        std::filesystem::remove(neu);
        throw IOFehler(fehler.value());
    }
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
