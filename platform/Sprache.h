// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The language of every text both programs show. The German texts are the
// system's own and the keys of the catalogues: a gettext catalogue
// (po/<sprache>.po, compiled by msgfmt into <sprache>/LC_MESSAGES/quendrix.mo)
// holds each text's translation. German is spoken under a German locale and
// under C, POSIX or none; every other language reads English.
//
// The language is chosen once at start, before any thread runs; after that
// the catalogue is only read, from any thread.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace quendrix::sprache {

enum class Sprache { Deutsch, Englisch };

// The language of the messages an environment asks for, read as gettext
// reads it: LANGUAGE (a list, ignored under C), then LC_ALL, LC_MESSAGES,
// LANG. lies stands for getenv.
Sprache SpracheDerUmgebung(const char* (*lies)(const char*));

// Chooses the language of this process's environment and loads its
// catalogue from the installed programs' folder (<prefix>/share/locale next
// to <prefix>/bin) or, in the build tree, from locale/ beside the program.
// Without a catalogue the texts stay German.
void WaehleSpracheDerUmgebung();
// Chooses a language with the catalogue from a folder of its own (the
// layout below share/locale); tests and tools use it.
void WaehleSprache(Sprache sprache, const std::string& katalogordner);
Sprache GewaehlteSprache();

// The text in the chosen language; deutsch itself without a translation.
const char* Uebersetze(const char* deutsch);
// The form for n of a text with a plural: the catalogue's plural rule picks
// the translation; without one, einzahl for n == 1, else mehrzahl.
const char* Mehrzahl(const char* einzahl, const char* mehrzahl, uint64_t n);

// muster with {1}, {2}, ... replaced by the parts in order: translations
// may put the parts in another order. "{{" stands for "{".
std::string Setze(std::string_view muster, std::initializer_list<std::string_view> teile);

// An integer with the chosen language's digit grouping: "16.376.668" in
// German, "16,376,668" in English.
std::string Zahl(int64_t wert);
// The decimal separator of the chosen language: ',' or '.'.
char Dezimalzeichen();

// A fixed text of the text table: German in the source, translated where it
// is used. N_("...") marks it for the catalogue.
struct Text {
    const char* deutsch;
    const char* c_str() const { return Uebersetze(deutsch); }
    operator const char*() const { return c_str(); }
    // So that a text goes where a std::string is taken (an exception's message).
    operator std::string() const { return c_str(); }
    std::string str() const { return c_str(); }
};
inline std::string operator+(const std::string& a, Text b) { return a + b.c_str(); }
inline std::string operator+(Text a, const std::string& b) { return a.c_str() + b; }
inline std::string operator+(const char* a, Text b) { return std::string(a) + b.c_str(); }
inline std::string operator+(Text a, const char* b) { return std::string(a.c_str()) + b; }
inline bool operator==(const std::string& a, Text b) { return a == b.c_str(); }
inline bool operator==(Text a, const std::string& b) { return b == a.c_str(); }

} // namespace quendrix::sprache

#define N_(deutsch) (::quendrix::sprache::Text{deutsch})
