// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the main window keeps between starts, in the desktop's usual
// settings file (~/.config/Quendrix/Quendrix.conf, or under
// $XDG_CONFIG_HOME): the last folder, the pixel size and target size, the
// metadata kept and the run over subfolders, and the window's place and size. The file may have been edited by hand: every
// value is checked as it is read, and one that is missing or unusable is
// left out, so the window keeps its default for it.
#include <QRect>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/Vorgaben.h"

class QSettings;

namespace quendrix::ui {

struct Erinnerung {
    // An absolute path (its bytes as the file system has them).
    std::optional<std::string> ordner;
    // Each at least 1, as a run accepts them.
    std::optional<int32_t> pixel;
    std::optional<int32_t> kB;
    // The frame's top left corner and the window's size.
    std::optional<QRect> lage;
    // What the outputs keep of the metadata (written as the word of
    // quendrix-batch --metadaten), and the run over every folder below.
    std::optional<Metadatenwahl> metadaten;
    std::optional<bool> mitUnterordnern;
};

// Whether a window's place and size are worth taking: each side from
// kKleinsteSeite on, no coordinate beyond kWeitesterOrt (the placing on a
// screen then brings it onto the screen's area).
inline constexpr int kKleinsteSeite = 100;
inline constexpr int kGroessteSeite = 16384;
inline constexpr int kWeitesterOrt = 100000;
bool IstBrauchbareLage(const QRect& lage);

class Fenstergedaechtnis {
public:
    // The program's file in the desktop's settings folder.
    Fenstergedaechtnis();
    // A file of its own.
    explicit Fenstergedaechtnis(const QString& datei);
    ~Fenstergedaechtnis();
    Fenstergedaechtnis(const Fenstergedaechtnis&) = delete;
    Fenstergedaechtnis& operator=(const Fenstergedaechtnis&) = delete;

    // The usable values of the file; a size smaller than kleinste (the
    // window's minimum) is taken as broken, like one below kKleinsteSeite.
    Erinnerung Lies(const QSize& kleinste = {}) const;
    // Writes the values given; one left out is removed from the file. On
    // disk before returning (as far as the folder can be written).
    void Schreibe(const Erinnerung& erinnerung);

    QString Datei() const;

private:
    std::unique_ptr<QSettings> einstellungen_;
};

}  // namespace quendrix::ui
