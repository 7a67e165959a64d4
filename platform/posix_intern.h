// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the POSIX files of the platform layer share: the owner of a file
// descriptor, opening without EINTR, the open folder of an Ausgabeordner and
// the temporary file an output is written through.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Dateisystem.h"
#include "platform/Fehler.h"
#include "platform/Texte.h"

namespace quendrix::posix {

// Owns one file descriptor.
class Deskriptor {
public:
    explicit Deskriptor(int fd = -1) : fd_(fd) {}
    ~Deskriptor() { Schliesse(); }
    Deskriptor(const Deskriptor&) = delete;
    Deskriptor& operator=(const Deskriptor&) = delete;
    int fd() const { return fd_; }
    bool gueltig() const { return fd_ >= 0; }
    void Uebernimm(int fd) {
        Schliesse();
        fd_ = fd;
    }
    // Gives the descriptor up without closing it.
    int Entlasse() { return std::exchange(fd_, -1); }
    // The result of close matters for a written file (delayed write errors).
    int Schliesse() {
        int r = 0;
        if (fd_ >= 0) r = ::close(fd_);
        fd_ = -1;
        return r;
    }

private:
    int fd_;
};

inline int OeffneOhneUnterbrechung(const char* pfad, int flags, mode_t modus = 0) {
    int fd;
    do fd = ::open(pfad, flags | O_CLOEXEC, modus);
    while (fd < 0 && errno == EINTR);
    return fd;
}

inline int OeffneInOrdner(int ordner, const char* name, int flags, mode_t modus = 0) {
    int fd;
    do fd = ::openat(ordner, name, flags | O_CLOEXEC, modus);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// Writes everything; false with errno set when fewer bytes could be written.
inline bool SchreibeAlles(int fd, const uint8_t* daten, std::size_t anzahl) {
    while (anzahl > 0) {
        std::size_t stueck = anzahl > (1u << 30) ? (1u << 30) : anzahl;
        ssize_t n = ::write(fd, daten, stueck);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        daten += n;
        anzahl -= static_cast<std::size_t>(n);
    }
    return true;
}

// Temporary names: hidden, the program's prefix, the process id, then
// kZufallsLaenge random letters and digits. A live run holds every one of
// its temporary files locked (flock) from its creation until it is renamed
// or removed; that lock, not the process id, tells another process that the
// file is in use: across process namespaces (containers) of one machine
// always, across machines only where the network file system passes locks
// to its server (NFS without nolock or local_lock).
inline constexpr const char* kVorlaeufigPraefix = ".quendrix-";
inline constexpr std::size_t kZufallsLaenge = 10;
// The file whose lock claims an output folder for a run: no temporary
// name, and none a look for those (".quendrix-") finds.
inline constexpr const char* kLaufsperre = ".quendrix.lauf";

// True for a name of exactly the form above.
bool IstVorlaeufigerName(const std::string& name);

// The names in the open folder but "." and "..", in the order the system
// gives them: the one reading of a folder. Read through a descriptor of
// its own, so the folder's stays as it is. 0, or the errno of the failure.
int LiesNamen(int ordner, std::vector<std::string>& namen);

// A slot of the list of temporary files that a signal handler removes.
struct Platz;
Platz* Anmelden(int ordner, const std::string& name);
void Abmelden(Platz* p);

// A file under a temporary, hidden name in the target's folder; it becomes
// the target only through Uebernehme(), and is removed otherwise. It is
// created with its mode under the process's umask, like any new file, so
// the umask is never touched (it is shared by all threads). Every step works
// relative to the open folder and follows no link. The file is held open
// and locked until it has its name or is gone.
class VorlaeufigeDatei {
public:
    // Created with anlegemodus (the source's bits it takes, UebernimmMerkmale)
    // under the umask, so it is never readable by more users than the
    // finished output.
    VorlaeufigeDatei(const Ausgabeordner& ordner, const std::string& ziel, mode_t anlegemodus);
    // Removed while still locked.
    ~VorlaeufigeDatei() {
        if (!name_.empty()) ::unlinkat(ordner_, name_.c_str(), 0);
        fd_.reset();
        Abmelden(platz_);
    }
    VorlaeufigeDatei(const VorlaeufigeDatei&) = delete;
    VorlaeufigeDatei& operator=(const VorlaeufigeDatei&) = delete;

    int fd() const { return fd_->fd(); }

    void Schreibe(const uint8_t* daten, std::size_t anzahl) {
        if (!SchreibeAlles(fd(), daten, anzahl)) throw SchreibfehlerAus(errno);
    }

    // The source's permission bits under the umask, and its modification
    // time. Never setuid, setgid, sticky or executable: the output belongs
    // to whoever runs the program, and a photo is no program.
    void UebernimmMerkmale(const struct stat& quelle) {
        struct stat st {};
        if (::fstat(fd(), &st) == 0) ::fchmod(fd(), st.st_mode & quelle.st_mode & 0666);
        const struct timespec zeiten[2] = {quelle.st_atim, quelle.st_mtim};
        ::futimens(fd(), zeiten);
    }

    // Synced and handed over under its temporary name, still open and
    // locked, for a later Uebernimm() of the output it becomes.
    VorlaeufigeAusgabe Halte();

    // Renamed while still locked: under its temporary name it is never
    // without the lock.
    void Uebernehme() {
        Synchronisiere();
        if (::renameat(ordner_, name_.c_str(), ordner_, ziel_.c_str()) != 0) throw AnlegefehlerAus(errno);
        name_.clear();
        if (fd_->Schliesse() != 0) throw SchreibfehlerAus(errno);
    }
    // Finishes through Uebernehme() or, with halte, through Halte().
    void Beende(VorlaeufigeAusgabe* halte) {
        if (halte)
            *halte = Halte();
        else
            Uebernehme();
    }

    Anlegefehler AnlegefehlerAus(int err) const {
        return Anlegefehler(texte::KannNichtErstellen(zielpfad_, Systemfehlertext(err)));
    }

    static Schreibfehler SchreibfehlerAus(int err) {
        return Schreibfehler(texte::SchreibfehlerMitGrund(Systemfehlertext(err)));
    }

private:
    // On the disk: delayed write errors show here. A signal that breaks
    // into the wait is no error (on NFS fsync may wait long enough).
    void Synchronisiere() {
        int r;
        do r = ::fsync(fd());
        while (r != 0 && errno == EINTR);
        if (r != 0 && errno != EINVAL) throw SchreibfehlerAus(errno);
    }

    int ordner_;
    std::string ziel_, zielpfad_;
    std::string name_;
    std::unique_ptr<Deskriptor> fd_;
    Platz* platz_ = nullptr;
};

}  // namespace quendrix::posix

namespace quendrix {

struct Quellordner::Griff {
    posix::Deskriptor ordner;
};

struct Ausgabeordner::Griff {
    posix::Deskriptor ordner;
    posix::Deskriptor gewaehlt;  // the folder it was made in (ErstelleIn only)
    std::string name;     // its name there
    posix::Deskriptor sperre;  // the run's claim (Belege), locked while open
    posix::Platz* platz = nullptr;  // its file, for the removal on a signal

    ~Griff() { GibFrei(); }
    // Removes the claim's file, still locked, then lets the lock go.
    void GibFrei();
};

}  // namespace quendrix
