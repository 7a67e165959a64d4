// SPDX-License-Identifier: GPL-3.0-or-later
// The platform layer on POSIX systems: file operations, the system's error
// codes and their texts.
#include <fcntl.h>
#include <signal.h>
#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <cstdlib>
#include <memory>
#include <new>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Dateisystem.h"
#include "platform/Fehler.h"
#include "platform/Texte.h"

namespace quendrix {

namespace {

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

}  // namespace

struct Ausgabeordner::Griff {
    Deskriptor ordner;
    Deskriptor gewaehlt;  // the folder it was made in (ErstelleIn only)
    std::string name;     // its name there
};

namespace {

int OeffneOhneUnterbrechung(const char* pfad, int flags, mode_t modus = 0) {
    int fd;
    do fd = ::open(pfad, flags | O_CLOEXEC, modus);
    while (fd < 0 && errno == EINTR);
    return fd;
}

int OeffneInOrdner(int ordner, const char* name, int flags, mode_t modus = 0) {
    int fd;
    do fd = ::openat(ordner, name, flags | O_CLOEXEC, modus);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// Writes everything; false with errno set when fewer bytes could be written.
bool SchreibeAlles(int fd, const uint8_t* daten, std::size_t anzahl) {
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

// Temporary files being written, for the removal at once when the process
// is ended by a signal. Slots of fixed size, so a signal handler can walk
// them without allocating: a slot is taken (1), being filled or emptied
// (2), or free (0). A slot names its file by the open folder and the name
// in it, which stay valid while the file is being written.
constexpr std::size_t kPlaetze = 128;
constexpr std::size_t kNamenslaenge = 256;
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

// Temporary names: hidden, the program's prefix, the process id (so a later
// run can tell a live run's file from one left behind), then random letters.
constexpr const char* kVorlaeufigPraefix = ".quendrix-";

std::string ZufallsTeil() {
    static const char zeichen[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937_64 zufall{std::random_device{}()};
    std::string teil(10, 'x');
    for (char& c : teil) c = zeichen[zufall() % (sizeof zeichen - 1)];
    return teil;
}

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

    void Uebernehme() {
        if (::fsync(fd()) != 0 && errno != EINVAL) throw EWriteError(texte::kSchreibfehler);
        if (fd_->Schliesse() != 0) throw EWriteError(texte::kSchreibfehler);
        if (::renameat(ordner_, name_.c_str(), ordner_, ziel_.c_str()) != 0) throw ErstellFehler(errno);
        name_.clear();
    }

    EFCreateError ErstellFehler(int err) const {
        return EFCreateError(texte::KannNichtErstellen(zielpfad_, Systemfehlertext(err)));
    }

private:
    int ordner_;
    std::string ziel_, zielpfad_;
    std::string name_;
    std::unique_ptr<Deskriptor> fd_;
    Platz* platz_ = nullptr;
};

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

// Opens a file for reading without blocking (a named pipe would wait for a
// writer for ever) and keeps its status. errno is set when it fails.
bool OeffneZumLesen(const std::string& pfad, Deskriptor& f, struct stat& st) {
    f.Uebernimm(OeffneOhneUnterbrechung(pfad.c_str(), O_RDONLY | O_NONBLOCK));
    if (!f.gueltig()) return false;
    if (::fstat(f.fd(), &st) != 0) return false;
    // Only a regular file has a size to trust and an end: a folder, a pipe
    // or a device (a link to /dev/zero) is refused like a folder.
    if (!S_ISREG(st.st_mode)) {
        errno = EISDIR;
        return false;
    }
    ::fcntl(f.fd(), F_SETFL, ::fcntl(f.fd(), F_GETFL) & ~O_NONBLOCK);
    return true;
}

// Reads exactly anzahl bytes; false when the file ends before.
bool LiesGenau(int fd, uint8_t* ziel, std::size_t anzahl) {
    std::size_t gelesen = 0;
    while (gelesen < anzahl) {
        const ssize_t n = ::read(fd, ziel + gelesen, anzahl - gelesen);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        gelesen += static_cast<std::size_t>(n);
    }
    return true;
}

std::vector<uint8_t> Puffer(std::size_t groesse) {
    try {
        return std::vector<uint8_t>(groesse);
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory(texte::kSpeichermangel);
    } catch (const std::length_error&) {
        throw EOutOfMemory(texte::kSpeichermangel);
    }
}

}  // namespace

EInOutError IOFehler(int err) {
    switch (err) {
    case ENOENT: return EInOutError(2, texte::kDateiNichtGefunden);
    case ENOTDIR: return EInOutError(3, texte::kUngueltigerDateiname);
    case EMFILE:
    case ENFILE: return EInOutError(4, texte::kZuVieleDateien);
    case EACCES:
    case EPERM:
    case EISDIR: return EInOutError(5, texte::kZugriffVerweigert);
    default: return EInOutError(err, texte::EAFehler(err, Systemfehlertext(err)));
    }
}

std::string Systemfehlertext(int err) {
    // The program speaks German whatever the locale; codes it has no text
    // for get the system's own.
    if (const char* text = texte::Systemfehler(err)) return text;
    char puffer[256];
    // GNU strerror_r returns the text, which may or may not live in puffer.
    return ::strerror_r(err, puffer, sizeof puffer);
}

std::string Verbinde(const std::string& ordner, const std::string& name) {
    return ordner + kTrenner + name;
}

std::string Dateiname(const std::string& pfad) {
    auto pos = pfad.find_last_of(kNamensgrenzen);
    return pos == std::string::npos ? pfad : pfad.substr(pos + 1);
}

bool IstAbsolut(const std::string& pfad) { return !pfad.empty() && pfad[0] == '/'; }

std::string Absolut(const std::string& pfad) {
    if (IstAbsolut(pfad)) return pfad;
    std::vector<char> puffer(PATH_MAX);
    if (!::getcwd(puffer.data(), puffer.size())) return pfad;
    std::string cwd = puffer.data();
    if (pfad.empty()) return cwd;
    return cwd == "/" ? "/" + pfad : Verbinde(cwd, pfad);
}

struct Quelldatei::Griff {
    Deskriptor fd;
    struct stat st {};
};

Quelldatei::Quelldatei(const std::string& pfad) : pfad_(pfad), griff_(std::make_unique<Griff>()) {
    if (!OeffneZumLesen(pfad, griff_->fd, griff_->st)) throw IOFehler(errno);
}

Quelldatei::~Quelldatei() = default;

int64_t Quelldatei::Groesse() const { return static_cast<int64_t>(griff_->st.st_size); }

std::vector<uint8_t> Quelldatei::LiesAlles() const {
    std::vector<uint8_t> daten = Puffer(static_cast<std::size_t>(Groesse()));
    if (::lseek(griff_->fd.fd(), 0, SEEK_SET) != 0 || !LiesGenau(griff_->fd.fd(), daten.data(), daten.size()))
        throw EReadError(texte::kLesefehler);
    return daten;
}

bool Quelldatei::BeginntWieJpeg() const {
    uint8_t anfang[3] = {};
    ssize_t n;
    do n = ::pread(griff_->fd.fd(), anfang, sizeof anfang, 0);
    while (n < 0 && errno == EINTR);
    return n == 3 && anfang[0] == 0xFF && anfang[1] == 0xD8 && anfang[2] == 0xFF;
}

void Quelldatei::KopiereNach(const Ausgabeordner& ordner, const std::string& name) const {
    auto kopierFehler = [&](int err) {
        return EInOutError(err, texte::KannNichtKopieren(pfad_, Verbinde(ordner.Pfad(), name), Systemfehlertext(err)));
    };
    const int fd = griff_->fd.fd();
    if (::lseek(fd, 0, SEEK_SET) != 0) throw kopierFehler(errno);
    VorlaeufigeDatei temp(ordner, name, 0777);
    // Exactly the size that was read: a file that grows meanwhile is not
    // copied beyond what the size test saw.
    std::vector<uint8_t> puffer(1 << 16);
    auto rest = static_cast<uint64_t>(Groesse());
    while (rest > 0) {
        const std::size_t stueck = static_cast<std::size_t>(std::min<uint64_t>(rest, puffer.size()));
        if (!LiesGenau(fd, puffer.data(), stueck)) throw EReadError(texte::kLesefehler);
        temp.Schreibe(puffer.data(), stueck);
        rest -= stueck;
    }
    temp.UebernimmMerkmale(griff_->st);
    temp.Uebernehme();
}

void Quelldatei::SchreibeAbleitung(const Ausgabeordner& ordner, const std::string& name, const uint8_t* daten,
                                   std::size_t anzahl) const {
    VorlaeufigeDatei temp(ordner, name, 0777);
    temp.Schreibe(daten, anzahl);
    temp.UebernimmMerkmale(griff_->st);
    temp.Uebernehme();
}

std::pair<Ausgabeordner, std::string> OrdnerUndName(const std::string& ziel) {
    const std::size_t trenner = ziel.find_last_of(kTrenner);
    const std::string name = trenner == std::string::npos ? ziel : ziel.substr(trenner + 1);
    std::string ordner = trenner == std::string::npos ? "." : ziel.substr(0, trenner);
    if (ordner.empty()) ordner = "/";
    auto griff = std::make_unique<Ausgabeordner::Griff>();
    griff->ordner.Uebernimm(OeffneOhneUnterbrechung(ordner.c_str(), O_RDONLY | O_DIRECTORY));
    if (!griff->ordner.gueltig()) throw EFCreateError(texte::KannNichtErstellen(Absolut(ziel), Systemfehlertext(errno)));
    return {Ausgabeordner(ordner, std::move(griff)), name};
}

void Quelldatei::KopiereNach(const std::string& ziel) const {
    const auto [ordner, name] = OrdnerUndName(ziel);
    KopiereNach(ordner, name);
}

std::vector<uint8_t> LeseDatei(const std::string& pfad) {
    Deskriptor f;
    struct stat st {};
    if (!OeffneZumLesen(pfad, f, st)) throw EFOpenError(texte::KannNichtOeffnen(Absolut(pfad), Systemfehlertext(errno)));
    std::vector<uint8_t> daten = Puffer(static_cast<std::size_t>(st.st_size));
    if (!LiesGenau(f.fd(), daten.data(), daten.size())) throw EReadError(texte::kLesefehler);
    return daten;
}

void SchreibeDateiSicher(const Ausgabeordner& ordner, const std::string& name, const uint8_t* daten,
                         std::size_t anzahl) {
    VorlaeufigeDatei temp(ordner, name);
    temp.Schreibe(daten, anzahl);
    temp.Uebernehme();
}

void SchreibeDateiSicher(const std::string& ziel, const uint8_t* daten, std::size_t anzahl) {
    const auto [ordner, name] = OrdnerUndName(ziel);
    SchreibeDateiSicher(ordner, name, daten, anzahl);
}

Ausgabeordner::Ausgabeordner(std::string pfad, std::unique_ptr<Griff> griff)
    : pfad_(std::move(pfad)), griff_(std::move(griff)) {}
Ausgabeordner::Ausgabeordner(Ausgabeordner&&) noexcept = default;
Ausgabeordner& Ausgabeordner::operator=(Ausgabeordner&&) noexcept = default;
Ausgabeordner::~Ausgabeordner() = default;

Ausgabeordner Ausgabeordner::ErstelleIn(const std::string& gewaehlt, const std::string& name) {
    const std::string pfad = Verbinde(gewaehlt, name);
    auto griff = std::make_unique<Griff>();
    griff->name = name;
    griff->gewaehlt.Uebernimm(OeffneOhneUnterbrechung(gewaehlt.c_str(), O_RDONLY | O_DIRECTORY));
    if (!griff->gewaehlt.gueltig())
        throw EZielordnerFehler(texte::ZielNichtMoeglich(gewaehlt, Systemfehlertext(errno)));
    const int eltern = griff->gewaehlt.fd();
    if (::mkdirat(eltern, name.c_str(), 0777) != 0 && errno != EEXIST)
        throw EZielordnerFehler(texte::ZielNichtMoeglich(pfad, Systemfehlertext(errno)));
    // O_NOFOLLOW: a link in its place is refused, not followed, and what is
    // opened here is what every later write goes to.
    griff->ordner.Uebernimm(OeffneInOrdner(eltern, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW));
    if (!griff->ordner.gueltig()) {
        const int err = errno;
        struct stat st {};
        if (::fstatat(eltern, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
            if (S_ISLNK(st.st_mode)) throw EZielordnerFehler(texte::ZielIstVerweis(pfad));
            if (!S_ISDIR(st.st_mode)) throw EZielordnerFehler(texte::ZielIstKeinOrdner(pfad));
        }
        throw EZielordnerFehler(texte::ZielNichtMoeglich(pfad, Systemfehlertext(err)));
    }
    return Ausgabeordner(pfad, std::move(griff));
}

bool Ausgabeordner::HatDatei(const std::string& name) const {
    struct stat st {};
    return ::fstatat(griff_->ordner.fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
}

bool Ausgabeordner::LoescheDatei(const std::string& name) const {
    return ::unlinkat(griff_->ordner.fd(), name.c_str(), 0) == 0;
}

bool Ausgabeordner::EntferneWennLeer() const {
    if (!griff_->gewaehlt.gueltig()) return false;
    return ::unlinkat(griff_->gewaehlt.fd(), griff_->name.c_str(), AT_REMOVEDIR) == 0;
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

int64_t OffeneDateienHoechstens() {
    struct rlimit grenze {};
    if (::getrlimit(RLIMIT_NOFILE, &grenze) != 0 || grenze.rlim_cur == RLIM_INFINITY) return INT64_MAX;
    return static_cast<int64_t>(grenze.rlim_cur);
}

bool LiesAngaben(const std::string& pfad, Dateiangaben& angaben) {
    struct stat st {};
    if (::stat(pfad.c_str(), &st) != 0) return false;
    angaben.istOrdner = S_ISDIR(st.st_mode);
    angaben.groesse = angaben.istOrdner ? -1 : static_cast<int64_t>(st.st_size);
    angaben.geaendert = static_cast<std::int64_t>(st.st_mtime);
    return true;
}

bool Existiert(const std::string& pfad) {
    Dateiangaben angaben;
    return LiesAngaben(pfad, angaben);
}

bool IstOrdner(const std::string& pfad) {
    Dateiangaben angaben;
    return LiesAngaben(pfad, angaben) && angaben.istOrdner;
}

bool DateiExistiert(const std::string& pfad) {
    Dateiangaben angaben;
    return LiesAngaben(pfad, angaben) && !angaben.istOrdner;
}

}  // namespace quendrix
