// SPDX-License-Identifier: GPL-3.0-or-later
// Temporary files on POSIX systems: the file an output is written through,
// the output held under its temporary name until it is taken, and their
// removal when a run ends, when the process is ended by a signal, and when
// a later run finds them left behind.
#include <signal.h>
#include <sys/file.h>

#include <atomic>
#include <cstring>
#include <random>

#include "platform/posix_intern.h"

namespace quendrix::posix {

// Temporary files being written, for the removal at once when the process
// is ended by a signal. Slots of fixed size, so a signal handler can walk
// them without allocating: a slot is taken (1), being filled or emptied
// (2), or free (0). A slot names its file by the open folder and the name
// in it, which stay valid while the file is being written.
namespace {
constexpr std::size_t kPlaetze = 128;
constexpr std::size_t kNamenslaenge = 256;
}  // namespace

struct Platz {
    std::atomic<int> zustand{0};
    int ordner = -1;
    char name[kNamenslaenge];
};
Platz gVorlaeufige[kPlaetze];

Platz* Anmelden(int ordner, const std::string& name) {
    if (name.size() >= kNamenslaenge) return nullptr;
    for (Platz& p : gVorlaeufige) {
        int frei = 0;
        if (!p.zustand.compare_exchange_strong(frei, 2)) continue;
        p.ordner = ordner;
        std::memcpy(p.name, name.c_str(), name.size() + 1);
        p.zustand = 1;
        return &p;
    }
    return nullptr;  // all taken: the file is still removed on every normal path
}

void Abmelden(Platz* p) {
    if (p) p->zustand = 0;
}

namespace {

constexpr char kZeichen[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::string ZufallsTeil() {
    thread_local std::mt19937_64 zufall{std::random_device{}()};
    std::string teil(kZufallsLaenge, 'x');
    for (char& c : teil) c = kZeichen[zufall() % (sizeof kZeichen - 1)];
    return teil;
}

bool NurZiffern(const std::string& s, std::size_t von, std::size_t bis) {
    if (bis <= von) return false;
    for (std::size_t i = von; i < bis; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// True when `name` in the folder is still the open file fd: a file removed
// (or replaced) by someone else before it was locked is not.
bool NameIstNoch(int ordner, const std::string& name, int fd) {
    struct stat offen {}, eintrag {};
    return ::fstat(fd, &offen) == 0 && ::fstatat(ordner, name.c_str(), &eintrag, AT_SYMLINK_NOFOLLOW) == 0 &&
           offen.st_dev == eintrag.st_dev && offen.st_ino == eintrag.st_ino;
}

int SperreOhneWarten(int fd) {
    int r;
    do r = ::flock(fd, LOCK_EX | LOCK_NB);
    while (r != 0 && errno == EINTR);
    return r;
}

}  // namespace

bool IstVorlaeufigerName(const std::string& name) {
    const std::string praefix = kVorlaeufigPraefix;
    if (name.compare(0, praefix.size(), praefix) != 0) return false;
    const std::size_t strich = name.find('-', praefix.size());
    if (strich == std::string::npos || strich - praefix.size() > 10 || !NurZiffern(name, praefix.size(), strich))
        return false;
    const std::string zufall = name.substr(strich + 1);
    return zufall.size() == kZufallsLaenge && zufall.find_first_not_of(kZeichen) == std::string::npos;
}

VorlaeufigeDatei::VorlaeufigeDatei(const Ausgabeordner& ordner, const std::string& ziel, mode_t anlegemodus)
    : ordner_(ordner.griff().ordner.fd()), ziel_(ziel), zielpfad_(Absolut(Verbinde(ordner.Pfad(), ziel))) {
    const std::string anfang = kVorlaeufigPraefix + std::to_string(::getpid()) + "-";
    for (int versuch = 0; versuch < 100; ++versuch) {
        name_ = anfang + ZufallsTeil();
        const int fd =
            OeffneInOrdner(ordner_, name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, anlegemodus);
        if (fd < 0) {
            if (errno != EEXIST) break;
            continue;
        }
        auto datei = std::make_unique<Deskriptor>(fd);
        // Between the creation and the lock another run's sweep may have
        // taken the unlocked file for a leftover: then it is removed or
        // about to be, and another name is tried.
        if (SperreOhneWarten(fd) != 0) {
            if (errno != EWOULDBLOCK) {
                const int err = errno;
                ::unlinkat(ordner_, name_.c_str(), 0);
                name_.clear();
                throw AnlegefehlerAus(err);
            }
            continue;
        }
        if (!NameIstNoch(ordner_, name_, fd)) continue;
        fd_ = std::move(datei);
        platz_ = Anmelden(ordner_, name_);
        return;
    }
    const int err = errno;
    name_.clear();
    throw AnlegefehlerAus(err);
}

}  // namespace quendrix::posix

namespace quendrix {

using posix::Platz;
using posix::gVorlaeufige;
using posix::kVorlaeufigPraefix;
using posix::OeffneInOrdner;

// The file stays registered for the removal on a signal, and open and
// locked, until it is taken or removed.
struct VorlaeufigeAusgabe::Griff {
    int ordner = -1;  // the Ausgabeordner's, which outlives it
    std::string name, ziel, zielpfad;
    Platz* platz = nullptr;
    std::unique_ptr<posix::Deskriptor> datei;

    ~Griff() {
        if (!name.empty()) ::unlinkat(ordner, name.c_str(), 0);
        posix::Abmelden(platz);
    }
};

VorlaeufigeAusgabe posix::VorlaeufigeDatei::Halte() {
    Synchronisiere();
    auto griff = std::make_unique<VorlaeufigeAusgabe::Griff>();
    griff->datei = std::move(fd_);
    griff->ordner = ordner_;
    griff->name = std::move(name_);
    griff->ziel = ziel_;
    griff->zielpfad = zielpfad_;
    griff->platz = platz_;
    name_.clear();
    platz_ = nullptr;
    return VorlaeufigeAusgabe(std::move(griff));
}

VorlaeufigeAusgabe::VorlaeufigeAusgabe() = default;
VorlaeufigeAusgabe::VorlaeufigeAusgabe(std::unique_ptr<Griff> griff) : griff_(std::move(griff)) {}
VorlaeufigeAusgabe::VorlaeufigeAusgabe(VorlaeufigeAusgabe&&) noexcept = default;
VorlaeufigeAusgabe& VorlaeufigeAusgabe::operator=(VorlaeufigeAusgabe&&) noexcept = default;
VorlaeufigeAusgabe::~VorlaeufigeAusgabe() = default;

void VorlaeufigeAusgabe::Uebernimm() {
    if (!griff_) return;
    if (::renameat(griff_->ordner, griff_->name.c_str(), griff_->ordner, griff_->ziel.c_str()) != 0)
        throw Anlegefehler(texte::KannNichtErstellen(griff_->zielpfad, Systemfehlertext(errno)));
    griff_->name.clear();
    const int geschlossen = griff_->datei ? griff_->datei->Schliesse() : 0;
    const int err = errno;
    griff_.reset();
    if (geschlossen != 0) throw posix::VorlaeufigeDatei::SchreibfehlerAus(err);
}

void Ausgabeordner::EntferneVerwaisteVorlaeufige() const {
    const int ordner = griff_->ordner.fd();
    // What could be read is looked at; the rest waits for the next run.
    std::vector<std::string> namen;
    posix::LiesNamen(ordner, namen);
    for (const std::string& name : namen) {
        if (!posix::IstVorlaeufigerName(name)) continue;
        // Only a regular file this process may open; a live run's is
        // locked. The lock taken here keeps a run that just made the file
        // from using it: it finds its name gone and takes another. Opened
        // for writing: NFS grants an exclusive lock only on such a file (it
        // passes flock to the server as a lock on the whole file). There a
        // live run on another machine holds its lock at the server, so its
        // file stays, unless a mount keeps locks to itself (nolock,
        // local_lock), where another machine's run cannot be seen at all.
        // A file without write permission (from a read-only source) is
        // opened for reading: that lock holds on this machine only, and on
        // NFS it fails, so the file stays.
        const int flags = O_NONBLOCK | O_NOCTTY | O_NOFOLLOW;
        int fd = OeffneInOrdner(ordner, name.c_str(), O_RDWR | flags);
        if (fd < 0 && errno == EACCES) fd = OeffneInOrdner(ordner, name.c_str(), O_RDONLY | flags);
        posix::Deskriptor datei(fd);
        struct stat st {};
        if (!datei.gueltig() || ::fstat(datei.fd(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (posix::SperreOhneWarten(datei.fd()) != 0) continue;
        if (posix::NameIstNoch(ordner, name, datei.fd())) ::unlinkat(ordner, name.c_str(), 0);
    }
}

bool Ausgabeordner::Belege() {
    const int ordner = griff_->ordner.fd();
    const auto fehler = [&](int err) {
        return Zielordnerfehler(texte::ZielNichtMoeglich(Verbinde(pfad_, posix::kLaufsperre), Systemfehlertext(err)));
    };
    // A run that ends removes its file while it still holds the lock: a file
    // locked here after it was removed is no claim, and is made anew.
    for (int versuch = 0; versuch < 100; ++versuch) {
        const int flags = O_CREAT | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW;
        // For writing, so the lock also holds on NFS; a file another user's
        // killed run left may be locked for reading (on this machine).
        int fd = OeffneInOrdner(ordner, posix::kLaufsperre, O_RDWR | flags, 0666);
        if (fd < 0 && errno == EACCES) fd = OeffneInOrdner(ordner, posix::kLaufsperre, O_RDONLY | flags, 0666);
        if (fd < 0) throw fehler(errno);
        posix::Deskriptor datei(fd);
        if (posix::SperreOhneWarten(fd) != 0) {
            if (errno == EWOULDBLOCK) return false;
            throw fehler(errno);
        }
        if (!posix::NameIstNoch(ordner, posix::kLaufsperre, fd)) continue;
        griff_->sperre.Uebernimm(datei.Entlasse());
        // A process ended by a second signal takes its claim's file along.
        griff_->platz = posix::Anmelden(ordner, posix::kLaufsperre);
        return true;
    }
    throw fehler(EAGAIN);
}

void Ausgabeordner::Griff::GibFrei() {
    if (!sperre.gueltig()) return;
    posix::Abmelden(std::exchange(platz, nullptr));
    if (posix::NameIstNoch(ordner.fd(), posix::kLaufsperre, sperre.fd()))
        ::unlinkat(ordner.fd(), posix::kLaufsperre, 0);
    sperre.Schliesse();
}

void EntferneVorlaeufigeSofort() noexcept {
    for (Platz& p : gVorlaeufige)
        if (p.zustand.load() == 1) ::unlinkat(p.ordner, p.name, 0);
}

}  // namespace quendrix
