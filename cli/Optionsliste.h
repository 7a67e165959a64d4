// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The options of quendrix-batch: the one list of their names, values and
// texts. The parser, --help, the man page and the bash completion are all
// made from it, so adding an option is one entry here. It also says which
// of them the desktop program takes at its start, read the same way.
#include <cstdint>
#include <span>
#include <string>

#include "platform/Sprache.h"

namespace quendrix {

struct Optionen;

struct Option {
    const char* name;      // "--pixel"
    const char* kurz;      // "-k", or "" when there is no short form
    // "N" when the option takes a whole number from 1 on, its choices
    // ("keine|datum|alle") when it takes one of auswahl, else "".
    const char* wert;
    sprache::Text hilfe;     // --help: what it does, one sentence without a full stop
    sprache::Text handbuch;  // man page: the paragraph under the option, in troff
    // What the option sets; wert is 0 for an option without a value, the
    // index into auswahl for a choice. nullptr for --help and --version,
    // which are answered at once.
    void (*setze)(Optionen&, int32_t wert);
    // The words of a choice, ending with nullptr; nullptr for the others.
    const char* const* auswahl = nullptr;
    // The desktop program (quendrix) takes it at its start too.
    bool fenster = false;
};

std::span<const Option> Optionsliste();

// The option NAME or its short form, or nullptr.
const Option* FindeOption(const std::string& name);

// Sets the option's value as the command reads it (a word of its choice, or
// a whole number from 1 to 2147483647), for quendrix-batch and for the
// options the window takes at its start. Nutzungsfehler with the command's
// message for any other value.
void SetzeWert(const Option& option, const std::string& wert, Optionen& optionen);

// The option at argv[i] ("--name", "--name=WERT", or its short form) and,
// for one with a value, that value (after "=", else the next word, i then
// moved on to it). Nutzungsfehler for a word that names no option, a value
// after "=" for an option without one, and a value missing.
struct Optionswort {
    const Option* option;
    std::string wert;
};
Optionswort LiesOptionswort(int argc, char** argv, int& i);

// "Aufruf: quendrix-batch [--pixel N] … ORDNER\n"
std::string Aufrufzeile();
// The whole --help text.
std::string Hilfetext();

// The man page: VORLAGE with its marker lines replaced by the synopsis,
// the options and the paragraph about stopping.
std::string Handbuchseite(const std::string& vorlage);
// A bash completion script for quendrix-batch.
std::string BashVervollstaendigung();

}  // namespace quendrix
