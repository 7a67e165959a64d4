// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file operations the engine and the codec need, and the one way paths
// are joined. Paths are plain text and are never normalised. The POSIX
// implementation lives in dateisystem_posix.cpp; another system gets a file
// of its own beside it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Abbruch.h"
#include "platform/Auslassung.h"

namespace quendrix {

// Separator between folder and name on this system.
#ifdef _WIN32
inline constexpr char kTrenner = '\\';
inline constexpr const char* kNamensgrenzen = "\\:";  // a drive's colon ends a name too
#else
inline constexpr char kTrenner = '/';
inline constexpr const char* kNamensgrenzen = "/";
#endif

// ordner + separator + name, as plain text.
std::string Verbinde(const std::string& ordner, const std::string& name);

// The part of a path after its last separator (on Windows also ':'); the
// whole path when it holds none.
std::string Dateiname(const std::string& pfad);

bool IstAbsolut(const std::string& pfad);
// The path made absolute against the working folder, without "." parts
// and doubled or trailing separators; ".." stays.
std::string Absolut(const std::string& pfad);

class Quellordner;

// A folder that outputs are written into, held open: every output, its
// temporary file and the clean-up work relative to the open folder, never
// through its path again, so a link or folder swapped in later cannot
// redirect a write or a removal. Shared by the threads of a run; every
// operation is const.
class Ausgabeordner {
public:
    // The folder `name` inside the chosen folder, created when missing. The
    // chosen folder may be reached through links (the user chose it); `name`
    // itself never: a link there is refused, so nothing is written to where
    // it points. Zielordnerfehler with the reason (a link, a file of that
    // name, the system's text) when it cannot be made or opened.
    static Ausgabeordner ErstelleIn(const Quellordner& gewaehlt, const std::string& name);

    Ausgabeordner(Ausgabeordner&&) noexcept;
    Ausgabeordner& operator=(Ausgabeordner&&) noexcept;
    ~Ausgabeordner();

    // The path it was opened by, for messages.
    const std::string& Pfad() const { return pfad_; }
    // True when `name` in it is a regular file (a link is not followed).
    bool HatDatei(const std::string& name) const;
    // Removes the entry `name` (a link itself, never its target); false when
    // it could not. Only files: a folder stays.
    bool LoescheDatei(const std::string& name) const;
    // Removes this folder from the chosen one when it is empty; only for a
    // folder made by ErstelleIn. False when it stays. The run's claim
    // (Belege) goes first: its file would keep the folder from being empty.
    bool EntferneWennLeer() const;
    // Claims the folder for one run until this object goes: a lock (flock)
    // on a hidden file in it, removed again when the claim ends. False, with
    // nothing changed, when another run holds it; Zielordnerfehler with the
    // reason when the file cannot be made or locked. Between processes of
    // one machine (containers sharing the folder too) the lock always holds;
    // on NFS it holds across machines only where the mount passes locks to
    // the server (not with nolock or local_lock), and on other network file
    // systems it may hold among the processes of one machine only.
    bool Belege();
    // Removes the temporary files that runs left here when they were ended
    // without a chance to clean up: only names of the exact form a run
    // gives them, and only those no live process holds locked (whatever
    // process id the name holds, in whatever process namespace that process
    // runs; on another machine where the network file system passes locks
    // to its server, as NFS does unless mounted with nolock or local_lock).
    void EntferneVerwaisteVorlaeufige() const;

    struct Griff;
    const Griff& griff() const { return *griff_; }

private:
    Ausgabeordner(std::string pfad, std::unique_ptr<Griff> griff);
    std::string pfad_;
    std::unique_ptr<Griff> griff_;
};

// An output written whole under a temporary name in its folder, not yet
// under its own: Uebernimm() renames it to its name, and one not taken is
// removed when it goes (also by a signal, like a file being written). It
// must not outlive its Ausgabeordner.
class VorlaeufigeAusgabe {
public:
    VorlaeufigeAusgabe();
    VorlaeufigeAusgabe(VorlaeufigeAusgabe&&) noexcept;
    VorlaeufigeAusgabe& operator=(VorlaeufigeAusgabe&&) noexcept;
    ~VorlaeufigeAusgabe();

    // Anlegefehler "Datei "%s" kann nicht erstellt werden. %s" when the
    // rename fails; the file is then removed when this goes.
    void Uebernimm();

    struct Griff;
    explicit VorlaeufigeAusgabe(std::unique_ptr<Griff> griff);

private:
    std::unique_ptr<Griff> griff_;
};

// What tells one state of a file from another: the file (device, inode),
// its size, its last write and its last status change to the nanosecond.
// The status change time cannot be set back, so a file rewritten in place
// with its old size and write time is still told apart. The default value
// is no file's.
struct Dateikennung {
    uint64_t geraet = 0, knoten = 0;
    int64_t groesse = -1;
    int64_t geaendertNs = 0;
    int64_t statusNs = 0;
    bool operator==(const Dateikennung&) const = default;
};
// The chosen folder, held open: its files are opened relative to it, never
// through its path again. A link in it is followed only to a file that
// lies inside it (or in a folder below it), unless every link is to be
// followed: a photo from elsewhere must not end up in the folder that is
// then sent away.
class Quellordner {
public:
    // Zielordnerfehler "<pfad>: <system text>" when it cannot be opened.
    explicit Quellordner(const std::string& pfad, bool alleLinksFolgen = false);
    Quellordner(Quellordner&&) noexcept;
    Quellordner& operator=(Quellordner&&) noexcept;
    ~Quellordner();

    // The path it was opened by, for messages.
    const std::string& Pfad() const { return pfad_; }
    bool AlleLinksFolgen() const { return alleLinksFolgen_; }
    // That of the regular file `name` in it now (a link is followed, as
    // opening it does); false when there is none.
    bool LiesKennung(const std::string& name, Dateikennung& kennung) const;
    // The folder `name` in it, opened through this one and never through a
    // link: a link in its place is refused, so a tree walked this way has
    // no loop and leads nowhere outside. Links in it are judged as in this
    // one. Dateifehler (IOFehler; for a link a text that says so) when it
    // cannot be opened.
    Quellordner Unterordner(const std::string& name) const;
    // The same open folder under a descriptor of its own, for a holder
    // that may outlive this one.
    Quellordner Zweitgriff() const;
    // That of the folder itself: device and node tell folders apart.
    Dateikennung Kennung() const;

    struct Griff;
    const Griff& griff() const { return *griff_; }

private:
    Quellordner(std::string pfad, std::unique_ptr<Griff> griff);
    std::string pfad_;
    bool alleLinksFolgen_ = false;
    std::unique_ptr<Griff> griff_;
};

// A source file, opened once for reading: its size, its bytes and its copy
// all come from the same open file, so a file replaced in between is never
// mixed in. Only a regular file is opened for reading (links are followed).
class Quelldatei {
public:
    // The file `name` of the chosen folder; Dateifehler (IOFehler) when it
    // cannot be opened. A link that leads out of the folder, a link to
    // nothing, a folder, and anything that is no regular file (a pipe, a
    // device, a socket, or a link to one) are looked at without being
    // opened for reading: Auslassen() tells why, and nothing else may be
    // asked of them. What a link leads to is judged from the file it led
    // to then, and that very file is the one opened, so nothing swapped in
    // after a check is read.
    Quelldatei(const Quellordner& ordner, const std::string& name);
    ~Quelldatei();
    Quelldatei(const Quelldatei&) = delete;
    Quelldatei& operator=(const Quelldatei&) = delete;

    // Ausserhalb, Ziellos, Ordner or KeineDatei for a file that is not to
    // be read, else Keine.
    Auslassung Auslassen() const { return auslassung_; }
    int64_t Groesse() const;
    // The opened file's, as it was when opened.
    Dateikennung Kennung() const;
    // The opened file's now: unlike Kennung() when it was written meanwhile.
    Dateikennung KennungJetzt() const;
    // True when the content starts as every JPEG file does (FF D8 FF).
    bool BeginntWieJpeg() const;
    // The whole content; Lesefehler when fewer bytes arrive than the size
    // said (kKuerzerBeimLesen) or the system fails to read (with its
    // reason); Abgebrochen as soon as abbruch (when given) asks to end.
    std::vector<uint8_t> LiesAlles(const Abbruch* abbruch = nullptr) const;
    // The pieces a large file is read in, the request to end looked at
    // between them.
    static constexpr std::size_t kLeseStueck = std::size_t{4} << 20;
    // Appends the next anzahl bytes of the content to daten, those from
    // daten.size() on; Lesefehler "Stream-Lesefehler" when the file ends
    // before.
    void LiesWeiter(std::vector<uint8_t>& daten, std::size_t anzahl) const;
    // Copies exactly Groesse() bytes to `name` in ordner through a temporary
    // file (as SchreibeAbleitung writes). Dateifehler naming both files,
    // Schreibfehler or Anlegefehler as SchreibeAbleitung. With halte, the
    // written file is handed over there instead of getting its name. Each
    // piece copied is shown to sieh (when given), in order.
    void KopiereNach(const Ausgabeordner& ordner, const std::string& name, VorlaeufigeAusgabe* halte = nullptr,
                     const std::function<void(const uint8_t*, std::size_t)>& sieh = {}) const;
    // Writes bytes made from this file (its shrunk picture) to `name` in
    // ordner under a temporary name, synced and then renamed, so a final
    // name never holds a truncated file; the temporary file is removed on
    // every failure. Like a copy, the output gets this file's permission
    // bits under the umask (never setuid, setgid, sticky or executable) and
    // its modification time. Anlegefehler "Datei "%s" kann nicht erstellt
    // werden. %s" (the target's absolute path) when no file can be created
    // or renamed, Schreibfehler (SchreibfehlerMitGrund) with the system's
    // reason when fewer bytes can be written than given. With halte, the
    // written file is handed over there instead of getting its name.
    void SchreibeAbleitung(const Ausgabeordner& ordner, const std::string& name, const uint8_t* daten,
                           std::size_t anzahl, VorlaeufigeAusgabe* halte = nullptr) const;

private:
    struct Griff;
    std::string pfad_;
    Auslassung auslassung_ = Auslassung::Keine;
    std::unique_ptr<Griff> griff_;
};

// Removes the temporary files this process is writing right now. Safe in a
// signal handler, for a process that ends at once.
void EntferneVorlaeufigeSofort() noexcept;

// How many files the process may have open at once (its soft limit).
int64_t OffeneDateienHoechstens();

// True for anything that exists under the path (a link: its target).
bool Existiert(const std::string& pfad);
// True for an existing folder (or a link to one).
bool IstOrdner(const std::string& pfad);

// What a folder listing shows of one entry, from a single look at it.
struct Dateiangaben {
    bool istOrdner = false;     // a folder, or a link to one
    int64_t groesse = -1;       // bytes; -1 for a folder
    std::int64_t geaendert = 0;  // last write, seconds since the epoch
};

// An entry of an open folder as a listing sees it.
struct Ordnerfund {
    std::string name;
    bool verweis = false;  // the entry itself is a symbolic link
    bool bekannt = false;  // angaben could be read (a link followed)
    Dateiangaben angaben;
};
// The entries of the open folder but "." and "..", in the order the
// system gives them, each looked at through the folder's descriptor.
// Dateifehler (IOFehler) when it cannot be read.
std::vector<Ordnerfund> LiesEintraege(const Quellordner& ordner);
// The same of the folder at pfad (a link to a folder followed), opened
// once: its entries are looked at through that descriptor, never through
// paths made of its name.
std::vector<Ordnerfund> LiesEintraege(const std::string& pfad);

}  // namespace quendrix
