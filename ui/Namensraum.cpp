// SPDX-License-Identifier: GPL-3.0-or-later
#include "Namensraum.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QStorageInfo>
#include <algorithm>
#include <filesystem>

#include "Umwandlung.h"
#include "platform/Dateisystem.h"
#include "platform/Fehler.h"
#include "platform/Ordnerliste.h"
#include "platform/Texte.h"

namespace quendrix::ui::Namensraum {

namespace {

// A path as the system writes it, without "." and ".." levels or doubled
// separators.
std::string Bereinigt(const QString& pfad) { return AlsBytes(QDir::toNativeSeparators(QDir::cleanPath(pfad))); }

// The emptiness test guards back(), which is undefined on an empty string; an empty path counts as
// not ending with the separator.
bool EndetMitTrenner(const std::string& pfad) { return !pfad.empty() && pfad.back() == kTrenner; }

// Whether pfad lies inside the folder basis.
bool Unter(const std::string& pfad, const std::string& basis) {
    // The length test rejects basis itself and makes the index in the next step valid.
    if (pfad.size() <= basis.size() || pfad.compare(0, basis.size(), basis) != 0) return false;
    // The character after the prefix decides: "/home/ab" begins with "/home/a", but 'b' follows,
    // so it lies outside. A basis such as "/" already ends with the separator and needs no such
    // test.
    return EndetMitTrenner(basis) || pfad[basis.size()] == kTrenner;
}

// The levels of pfad below basis, appended to weg.
void HaengeStufenAn(Ordnerweg& weg, const std::string& basis, const std::string& pfad) {
    std::string aktuell = basis;
    std::size_t pos = basis.size();
    while (pos < pfad.size()) {
        while (pos < pfad.size() && pfad[pos] == kTrenner) ++pos;
        if (pos >= pfad.size()) break;
        // For the last level find gives npos, which min turns into the end of the path. With basis
        // "/m" and pfad "/m/x/y" the levels appended are "/m/x" and "/m/x/y".
        const std::size_t ende = std::min(pfad.find(kTrenner, pos), pfad.size());
        aktuell = KindPfad(aktuell, pfad.substr(pos, ende - pos));
        weg.push_back(aktuell);
        pos = ende;
    }
}

Eintrag AusOrdnerliste(const Ordnereintrag& o, const std::string& ordner) {
    Eintrag e;
    e.name = o.name;
    e.pfad = KindPfad(ordner, o.name);
    e.art = o.istOrdner ? Eintragsart::Ordner : Eintragsart::Datei;
    e.groesse = o.groesse;
    e.geaendert = o.geaendert;
    return e;
}

std::vector<Eintrag> Dateisystemeintraege(const std::string& ordner) {
    std::vector<Eintrag> eintraege;
    for (const Ordnereintrag& o : LiesOrdner(ordner)) eintraege.push_back(AusOrdnerliste(o, ordner));
    return eintraege;
}

// File systems that hold no user data and are no volumes to pick.
bool IstPseudoDateisystem(const QByteArray& typ) {
    static const QSet<QByteArray> typen = {
        "proc",       "sysfs",  "devtmpfs",  "devpts",      "tmpfs",      "cgroup",          "cgroup2",
        "securityfs", "pstore", "bpf",       "debugfs",     "tracefs",    "configfs",        "fusectl",
        "hugetlbfs",  "mqueue", "binfmt_misc", "autofs",    "efivarfs",   "ramfs",           "rpc_pipefs",
        "nsfs",       "squashfs", "overlay", "selinuxfs",   "fuse.gvfsd-fuse", "fuse.portal", "nfsd"};
    return typen.contains(typ);
}

// Mount points of the system itself (Linux), no volumes to pick.
bool IstSystemort(const QString& wurzel) {
    // Must come before the loop: volumes mounted below /run/media would otherwise be dropped by
    // the "/run" prefix.
    if (wurzel.startsWith(QLatin1String("/run/media/"))) return false;
    // Matches the folder itself or something below it, with the slash included, so "/dev" and
    // "/dev/shm" are caught but "/devices" is not.
    for (const char* p : {"/proc", "/sys", "/dev", "/run", "/snap", "/boot", "/var/lib/docker", "/etc"})
        if (wurzel == QLatin1String(p) || wurzel.startsWith(QLatin1String(p) + QLatin1Char('/'))) return true;
    return false;
}

Eintrag Laufwerk(const QString& name, const QString& wurzel) {
    Eintrag e;
    e.art = Eintragsart::Laufwerk;
    // The label is made from the mount point as given, before the separator is added to the
    // parsing name.
    e.name = texte::Laufwerksname(AlsBytes(name), AlsBytes(wurzel));
    e.pfad = AlsBytes(wurzel);
    // Like a drive root, the parsing name ends with the separator, so its
    // file-name part is empty.
    if (!EndetMitTrenner(e.pfad)) e.pfad += kTrenner;
    return e;
}

}  // namespace

std::string Heimordner() { return Bereinigt(QDir::homePath()); }

std::string Schreibtisch() {
    const QString d = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (!d.isEmpty() && QFileInfo(d).isDir()) return Bereinigt(d);
    return Heimordner();
}

std::string KindPfad(const std::string& ordner, const std::string& name) {
    // Verbinde is passed over for "/" or a volume such as "/mnt/usb/", whose parsing names already
    // end with the separator.
    return EndetMitTrenner(ordner) ? ordner + name : Verbinde(ordner, name);
}

// Both tests matter: a volume's way also begins with "Computer" but has two levels.
bool IstComputer(const Ordnerweg& weg) { return weg.size() == 1 && weg[0] == texte::kComputer; }

std::vector<Eintrag> Laufwerke() {
    const QStorageInfo wurzel = QStorageInfo::root();
    std::vector<Eintrag> laufwerke{Laufwerk(AlsText(texte::kDateisystem), wurzel.rootPath())};
    // Seeded with the root file system, which is already in the list, so meeting it again among
    // the mounted volumes adds no second entry.
    QSet<QString> gesehen{wurzel.rootPath()};
    std::vector<Eintrag> weitere;
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes()) {
        const QString ort = s.rootPath();
        if (!s.isValid() || !s.isReady() || gesehen.contains(ort)) continue;
        if (IstPseudoDateisystem(s.fileSystemType()) || IstSystemort(ort) || !QFileInfo(ort).isDir()) continue;
        gesehen.insert(ort);
        weitere.push_back(Laufwerk(s.name().isEmpty() ? QFileInfo(ort).fileName() : s.name(), ort));
    }
    // Sorts just the further volumes. The root file system stays in front, where WegFuer takes it
    // as its starting volume.
    std::sort(weitere.begin(), weitere.end(), [](const Eintrag& a, const Eintrag& b) { return NatuerlichVor(a.name, b.name); });
    laufwerke.insert(laufwerke.end(), weitere.begin(), weitere.end());
    return laufwerke;
}

std::vector<Eintrag> Eintraege(const Ordnerweg& weg) {
    // This test precedes the file-system branch because "Computer" is a parsing name and no
    // directory that could be read.
    if (IstComputer(weg)) return Laufwerke();
    if (!weg.empty()) return Dateisystemeintraege(weg.back());

    std::vector<Eintrag> eintraege;
    const std::string computer(texte::kComputer);
    eintraege.push_back({computer, computer, Eintragsart::Computer});
    eintraege.push_back({std::string(texte::kPersoenlicherOrdner), Heimordner(), Eintragsart::Heim});
    try {
        // The desktop folder is read completely before the first entry is appended, so a failed
        // read leaves exactly the two entries above.
        for (Eintrag& e : Dateisystemeintraege(Schreibtisch())) eintraege.push_back(std::move(e));
    } catch (const Dateifehler&) {
        // The root stays usable: it still offers the computer and the home
        // folder, from which every folder can be reached.
    }
    return eintraege;
}

std::string Pfad(const Ordnerweg& weg) { return weg.empty() ? Schreibtisch() : weg.back(); }

QString Anzeigename(const Ordnerweg& weg) {
    if (weg.empty()) return AlsText(texte::kSchreibtisch);
    if (IstComputer(weg)) return AlsText(texte::kComputer);
    // Applies just when home is the first level. Reached through a volume, the same folder shows
    // its own file name.
    if (weg.size() == 1 && weg[0] == Heimordner()) return AlsText(texte::kPersoenlicherOrdner);
    if (weg.size() == 2 && weg[0] == texte::kComputer) {
        // Compares parsing names against a fresh volume list. A volume that has since been
        // unmounted falls through to its bare path.
        for (const Eintrag& l : Laufwerke())
            if (l.pfad == weg[1]) return AlsText(l.name);
        return AlsText(weg[1]);
    }
    const std::string name = Dateiname(weg.back());
    return AlsText(name.empty() ? weg.back() : name);
}

std::optional<Ordnerweg> WegFuer(const std::string& eingabe) {
    if (eingabe == texte::kComputer) return Ordnerweg{std::string(texte::kComputer)};
    if (!IstAbsolut(eingabe)) return std::nullopt;
    // On the bytes: a name need not be UTF-8.
    std::string pfad = std::filesystem::path(eingabe).lexically_normal().string();
    while (pfad.size() > 1 && pfad.back() == kTrenner) pfad.pop_back();
    const std::string schreibtisch = Schreibtisch();
    const std::string heim = Heimordner();
    Ordnerweg weg;
    // The desktop comes before home because it usually lies inside it. With home "/home/a" and
    // desktop "/home/a/D", the path "/home/a/D/x" becomes the one level "/home/a/D/x", while
    // "/home/a/y" becomes "/home/a", "/home/a/y".
    if (pfad == schreibtisch) return weg;
    if (Unter(pfad, schreibtisch)) {
        HaengeStufenAn(weg, schreibtisch, pfad);
        return weg;
    }
    if (pfad == heim || Unter(pfad, heim)) {
        weg.push_back(heim);
        HaengeStufenAn(weg, heim, pfad);
        return weg;
    }
    // The volume with the longest root holding the path; the root file
    // system, the first, holds them all.
    const std::vector<Eintrag> laufwerke = Laufwerke();
    std::string volume = laufwerke.front().pfad;
    for (const Eintrag& l : laufwerke) {
        // Without its trailing separator the root also matches a path naming the mount point
        // itself, as "/mnt/usb" against "/mnt/usb/".
        const std::string ort = l.pfad.size() > 1 ? l.pfad.substr(0, l.pfad.size() - 1) : l.pfad;
        if ((pfad == ort || Unter(pfad, ort)) && l.pfad.size() > volume.size()) volume = l.pfad;
    }
    weg.push_back(std::string(texte::kComputer));
    weg.push_back(volume);
    // If pfad is the mount point, volume is one character longer than it, so no level is added and
    // the way ends at the volume.
    HaengeStufenAn(weg, volume, pfad);
    return weg;
}

}  // namespace quendrix::ui::Namensraum
