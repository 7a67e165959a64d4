// SPDX-License-Identifier: GPL-3.0-or-later
// Temporary files on POSIX systems: the file an output is written through,
// the output held under its temporary name until it is taken, and their
// removal when a run ends, when the process is ended by a signal, and when
// a later run finds them left behind.
#include <dirent.h>
#include <signal.h>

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

Platz* Melde(int ordner, const std::string& name) {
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

std::string ZufallsTeil() {
    static const char zeichen[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937_64 zufall{std::random_device{}()};
    std::string teil(10, 'x');
    for (char& c : teil) c = zeichen[zufall() % (sizeof zeichen - 1)];
    return teil;
}

}  // namespace

VorlaeufigeDatei::VorlaeufigeDatei(const Ausgabeordner& ordner, const std::string& ziel, mode_t anlegemodus)
    : ordner_(ordner.griff().ordner.fd()), ziel_(ziel), zielpfad_(Absolut(Verbinde(ordner.Pfad(), ziel))) {
    const std::string anfang = kVorlaeufigPraefix + std::to_string(::getpid()) + "-";
    for (int versuch = 0; versuch < 100; ++versuch) {
        name_ = anfang + ZufallsTeil();
        const int fd =
            OeffneInOrdner(ordner_, name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, anlegemodus);
        if (fd >= 0) {
            fd_ = std::make_unique<Deskriptor>(fd);
            platz_ = Melde(ordner_, name_);
            return;
        }
        if (errno != EEXIST) break;
    }
    const int err = errno;
    name_.clear();
    throw ErstellFehler(err);
}

}  // namespace quendrix::posix

namespace quendrix {

using posix::Platz;
using posix::gVorlaeufige;
using posix::kVorlaeufigPraefix;
using posix::OeffneInOrdner;

// The file stays registered for the removal on a signal until it is taken.
struct VorlaeufigeAusgabe::Griff {
    int ordner = -1;  // the Ausgabeordner's, which outlives it
    std::string name, ziel, zielpfad;
    Platz* platz = nullptr;

    ~Griff() {
        if (!name.empty()) ::unlinkat(ordner, name.c_str(), 0);
        posix::Abmelden(platz);
    }
};

VorlaeufigeAusgabe posix::VorlaeufigeDatei::Halte() {
    SchliesseGeschrieben();
    auto griff = std::make_unique<VorlaeufigeAusgabe::Griff>();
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

bool VorlaeufigeAusgabe::Leer() const { return !griff_; }

void VorlaeufigeAusgabe::Uebernimm() {
    if (!griff_) return;
    if (::renameat(griff_->ordner, griff_->name.c_str(), griff_->ordner, griff_->ziel.c_str()) != 0)
        throw EFCreateError(texte::KannNichtErstellen(griff_->zielpfad, Systemfehlertext(errno)));
    griff_->name.clear();
    griff_.reset();
}

void Ausgabeordner::EntferneVerwaisteVorlaeufige() const {
    // The listing gets a descriptor of its own, which closedir closes.
    const int fd = OeffneInOrdner(griff_->ordner.fd(), ".", O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    DIR* d = ::fdopendir(fd);
    if (!d) {
        ::close(fd);
        return;
    }
    const std::string praefix = kVorlaeufigPraefix;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name.compare(0, praefix.size(), praefix) != 0) continue;
        // ".quendrix-<pid>-<letters>": kept while that process lives. Names
        // without a process id come from older versions and are removed.
        const std::size_t strich = name.find('-', praefix.size());
        if (strich != std::string::npos) {
            const std::string pid = name.substr(praefix.size(), strich - praefix.size());
            if (!pid.empty() && pid.find_first_not_of("0123456789") == std::string::npos && pid.size() < 10) {
                const pid_t p = static_cast<pid_t>(std::stol(pid));
                if (p == ::getpid() || ::kill(p, 0) == 0 || errno == EPERM) continue;
            }
        }
        ::unlinkat(griff_->ordner.fd(), e->d_name, 0);
    }
    ::closedir(d);
}

void EntferneVorlaeufigeSofort() noexcept {
    for (Platz& p : gVorlaeufige)
        if (p.zustand.load() == 1) ::unlinkat(p.ordner, p.name, 0);
}

}  // namespace quendrix
