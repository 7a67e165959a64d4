// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The namespace the folder view browses, without any widget: the root stands
// for the desktop and lists the virtual folder "Computer" (the root file
// system and the mounted volumes), the home folder and the desktop folder's
// own entries. File-system folders are listed with the one shared
// enumeration (LiesOrdner).
#include <QString>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace quendrix::ui {

// A folder of the namespace, known by the way from the root to it (the
// shell's absolute identifier): the root is the empty way, every level holds
// the parsing name of that folder. The same file-system folder reached by two
// ways counts as two folders, each with the parent of its own way.
using Ordnerweg = std::vector<std::string>;

enum class Eintragsart { Datei, Ordner, Heim, Computer, Laufwerk };

// One entry of a namespace folder.
struct Eintrag {
    std::string name;  // display name; for file-system entries the file name (bytes)
    std::string pfad;  // parsing name
    Eintragsart art = Eintragsart::Datei;
    int64_t groesse = -1;
    std::time_t geaendert = 0;

    bool IstOrdner() const { return art != Eintragsart::Datei; }
    // Only entries of file-system folders can be renamed or moved to the trash.
    bool IstDateisystemeintrag() const { return art == Eintragsart::Datei || art == Eintragsart::Ordner; }
};

namespace Namensraum {

// The folder behind the root: the desktop folder, or home where it is missing.
std::string Schreibtisch();
std::string Heimordner();
// The root file system first, then the mounted volumes that hold user data.
// Like a drive root, each parsing name ends with the separator.
std::vector<Eintrag> Laufwerke();
// The entries of a folder in list order. Dateifehler when a file-system
// folder cannot be read; never for the root, which still offers the
// computer and the home folder when the desktop folder is unreadable.
std::vector<Eintrag> Eintraege(const Ordnerweg& weg);
// Parsing name of the folder: the desktop folder for the root, "Computer",
// or the file-system path.
std::string Pfad(const Ordnerweg& weg);
QString Anzeigename(const Ordnerweg& weg);
bool IstComputer(const Ordnerweg& weg);
// The way to a path typed or given: through the desktop, the home folder or
// the volume holding it. Nothing for a path that is not absolute.
std::optional<Ordnerweg> WegFuer(const std::string& pfad);
// The path of the entry name in folder ordner: Verbinde, except that a
// folder ending with the separator (the root "/") gets no second one.
std::string KindPfad(const std::string& ordner, const std::string& name);

}  // namespace Namensraum

}  // namespace quendrix::ui
