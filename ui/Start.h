// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Start-up of the desktop program: the application object with its title,
// the two windows, the event loop.
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/Vorgaben.h"
#include "platform/Sprache.h"

class QTranslator;

namespace quendrix::ui {

class Anwendung;
class Fenstergedaechtnis;
class Hauptfenster;

// The main routine; returns the process's exit code.
int Hauptroutine(int argc, char** argv);

// Runs erzeuge, which creates the windows. An error on the way is shown in
// the box captioned "Anwendungsfehler" and gives false: the program then
// ends with exit code 1.
bool ErzeugeFenster(Anwendung& anwendung, const QString& modul, const std::function<void()>& erzeuge);

// The main window as it opens: what it remembered, and a folder given at
// start (nullptr for none), which wins over the remembered one. A folder
// given that cannot be shown is told on stderr, and the remembered one
// shows instead.
void RichteStartEin(Hauptfenster& haupt, Fenstergedaechtnis& gedaechtnis, const char* startordner);

// What the words left after Qt's own options ask of the window: the
// presets of its controls, from the options of quendrix-batch it offers
// (--pixel, --kb, --metadaten, --rekursiv or -r), read by the command's own
// list and with its messages, and the folder to show (the first word that
// is no option; every word after "--" is one). Nutzungsfehler for another
// option or a wrong value.
struct Startangaben {
    std::optional<int32_t> pixel;
    std::optional<int32_t> kB;
    std::optional<Metadatenwahl> metadaten;
    bool mitUnterordnern = false;
    const char* ordner = nullptr;
};
Startangaben LiesStartangaben(int argc, char** argv);

// Sets the controls the start asked for; they win over the remembered values.
void StelleVor(Hauptfenster& haupt, const Startangaben& angaben);
// Loads Qt's own texts (the fields' context menus, its dialogs) for our
// language sprache, from Qt's translations folder, into uebersetzer: false
// for English, which they are written in, and where the German file is not
// installed (the texts stay English).
bool LadeQtTexte(QTranslator& uebersetzer, sprache::Sprache sprache);

}  // namespace quendrix::ui
