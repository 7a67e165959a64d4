// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one enumeration of a folder, shared by the desktop program's folder
// view and by quendrix-batch: hidden entries (name starting with ".") left
// out, folders first, then names in German, natural order.
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace quendrix {

class Quellordner;

struct Ordnereintrag {
    std::string name;   // the entry's name, extension included
    std::string pfad;   // Verbinde(folder, name)
    bool istOrdner = false;  // a folder, or a link to one
    bool istVerweis = false;  // the entry itself is a symbolic link
    int64_t groesse = -1;    // bytes; -1 for a folder or when unknown
    std::time_t geaendert = 0;  // last write, seconds since the epoch
};

// The entries of a folder in list order, looked at only through the
// folder's descriptor (LiesEintraege): a name swapped for a link after the
// folder was opened leads nowhere else. Dateifehler (IOFehler) when the
// folder cannot be read.
std::vector<Ordnereintrag> LiesOrdner(const std::string& ordner);
// The same of a folder held open.
std::vector<Ordnereintrag> LiesOrdner(const Quellordner& ordner);

// German natural order of UTF-8 names: runs of digits compare by their
// value ("2" before "10"); letters without regard to case, umlauts with
// their base letter ("Ä" beside "A"), "ß" as "ss", accents dropped; other
// characters by code point. Names that are not valid UTF-8 come after all
// others, by their bytes. Ties are broken by the plain byte order, so the
// order is total.
bool NatuerlichVor(const std::string& a, const std::string& b);

}  // namespace quendrix
