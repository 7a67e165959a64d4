// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the POSIX files of the platform layer share: the owner of a file
// descriptor, opening without EINTR, the open folder of an Ausgabeordner and
// the temporary file an output is written through.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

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

// Temporary names: hidden, the program's prefix, the process id (so a later
// run can tell a live run's file from one left behind), then random letters.
inline constexpr const char* kVorlaeufigPraefix = ".quendrix-";

// A slot of the list of temporary files that a signal handler removes.
struct Platz;
Platz* Melde(int ordner, const std::string& name);
void Abmelden(Platz* p);

// A file under a temporary, hidden name in the target's folder; it becomes
// the target only through Uebernehme(), and is removed otherwise. It is
// created with mode 0666 under the process's umask, like any new file, so
// the umask is never touched (it is shared by all threads). Every step works
// relative to the open folder and follows no link.
class VorlaeufigeDatei {
public:
    // Created with anlegemodus under the umask: 0666 for a file of its own,
    // 0777 for one that takes a source's bits (UebernimmMerkmale), so those
    // bits can only be narrowed by the umask, never widened.
    VorlaeufigeDatei(const Ausgabeordner& ordner, const std::string& ziel, mode_t anlegemodus = 0666);
    ~VorlaeufigeDatei() {
        fd_.reset();
        if (!name_.empty()) ::unlinkat(ordner_, name_.c_str(), 0);
        Abmelden(platz_);
    }
    VorlaeufigeDatei(const VorlaeufigeDatei&) = delete;
    VorlaeufigeDatei& operator=(const VorlaeufigeDatei&) = delete;

    int fd() const { return fd_->fd(); }

    void Schreibe(const uint8_t* daten, std::size_t anzahl) {
        if (!SchreibeAlles(fd(), daten, anzahl)) throw EWriteError(texte::kSchreibfehler);
    }

    // The source's permission bits under the umask, and its modification
    // time. Never setuid, setgid or sticky: the output belongs to whoever
    // runs the program.
    void UebernimmMerkmale(const struct stat& quelle) {
        struct stat st {};
        if (::fstat(fd(), &st) == 0) ::fchmod(fd(), st.st_mode & quelle.st_mode & 0777);
        const struct timespec zeiten[2] = {quelle.st_atim, quelle.st_mtim};
        ::futimens(fd(), zeiten);
    }

    // Synced, closed and handed over under its temporary name, for a later
    // Uebernimm() of the output it becomes.
    VorlaeufigeAusgabe Halte();

    void Uebernehme() {
        SchliesseGeschrieben();
        if (::renameat(ordner_, name_.c_str(), ordner_, ziel_.c_str()) != 0) throw ErstellFehler(errno);
        name_.clear();
    }
    // Finishes through Uebernehme() or, with halte, through Halte().
    void Beende(VorlaeufigeAusgabe* halte) {
        if (halte)
            *halte = Halte();
        else
            Uebernehme();
    }

    EFCreateError ErstellFehler(int err) const {
        return EFCreateError(texte::KannNichtErstellen(zielpfad_, Systemfehlertext(err)));
    }

private:
    // On the disk and closed: delayed write errors show here.
    void SchliesseGeschrieben() {
        if (::fsync(fd()) != 0 && errno != EINVAL) throw EWriteError(texte::kSchreibfehler);
        if (fd_->Schliesse() != 0) throw EWriteError(texte::kSchreibfehler);
    }

    int ordner_;
    std::string ziel_, zielpfad_;
    std::string name_;
    std::unique_ptr<Deskriptor> fd_;
    Platz* platz_ = nullptr;
};

}  // namespace quendrix::posix

namespace quendrix {

struct Ausgabeordner::Griff {
    posix::Deskriptor ordner;
    posix::Deskriptor gewaehlt;  // the folder it was made in (ErstelleIn only)
    std::string name;     // its name there
};

}  // namespace quendrix
