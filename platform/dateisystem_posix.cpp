// The platform layer on POSIX systems: file operations, the system's error
// codes and their texts.
#include <fcntl.h>
#include <signal.h>
#include <dirent.h>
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

int OeffneOhneUnterbrechung(const char* pfad, int flags, mode_t modus = 0) {
    int fd;
    do fd = ::open(pfad, flags | O_CLOEXEC, modus);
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
// (2), or free (0).
constexpr std::size_t kPlaetze = 128;
constexpr std::size_t kPfadlaenge = 4096;
struct Platz {
    std::atomic<int> zustand{0};
    char pfad[kPfadlaenge];
};
Platz gVorlaeufige[kPlaetze];

Platz* Melde(const std::string& pfad) {
    if (pfad.size() >= kPfadlaenge) return nullptr;
    for (Platz& p : gVorlaeufige) {
        int frei = 0;
        if (!p.zustand.compare_exchange_strong(frei, 2)) continue;
        std::memcpy(p.pfad, pfad.c_str(), pfad.size() + 1);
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
// the umask is never touched (it is shared by all threads).
class VorlaeufigeDatei {
public:
    explicit VorlaeufigeDatei(const std::string& ziel) : ziel_(ziel) {
        const std::string ordner = ziel.substr(0, ziel.find_last_of(kTrenner) + 1);
        const std::string anfang = ordner + kVorlaeufigPraefix + std::to_string(::getpid()) + "-";
        for (int versuch = 0; versuch < 100; ++versuch) {
            pfad_ = anfang + ZufallsTeil();
            const int fd = OeffneOhneUnterbrechung(pfad_.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
            if (fd >= 0) {
                fd_ = std::make_unique<Deskriptor>(fd);
                platz_ = Melde(pfad_);
                return;
            }
            if (errno != EEXIST) break;
        }
        const int err = errno;
        pfad_.clear();
        throw ErstellFehler(err);
    }
    ~VorlaeufigeDatei() {
        fd_.reset();
        if (!pfad_.empty()) ::unlink(pfad_.c_str());
        Abmelden(platz_);
    }
    VorlaeufigeDatei(const VorlaeufigeDatei&) = delete;
    VorlaeufigeDatei& operator=(const VorlaeufigeDatei&) = delete;

    int fd() const { return fd_->fd(); }

    void Schreibe(const uint8_t* daten, std::size_t anzahl) {
        if (!SchreibeAlles(fd(), daten, anzahl)) throw EWriteError(texte::kSchreibfehler);
    }

    void Uebernehme() {
        if (::fsync(fd()) != 0 && errno != EINVAL) throw EWriteError(texte::kSchreibfehler);
        if (fd_->Schliesse() != 0) throw EWriteError(texte::kSchreibfehler);
        if (::rename(pfad_.c_str(), ziel_.c_str()) != 0) throw ErstellFehler(errno);
        pfad_.clear();
    }

    EFCreateError ErstellFehler(int err) const {
        return EFCreateError(texte::KannNichtErstellen(Absolut(ziel_), Systemfehlertext(err)));
    }

private:
    std::string ziel_;
    std::string pfad_;
    std::unique_ptr<Deskriptor> fd_;
    Platz* platz_ = nullptr;
};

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
    default: return EInOutError(err, texte::EAFehler(err));
    }
}

std::string Systemfehlertext(int err) {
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

void Quelldatei::KopiereNach(const std::string& ziel) const {
    auto kopierFehler = [&](int err) {
        return EInOutError(err, texte::KannNichtKopieren(pfad_, ziel, Systemfehlertext(err)));
    };
    const int fd = griff_->fd.fd();
    if (::lseek(fd, 0, SEEK_SET) != 0) throw kopierFehler(errno);
    VorlaeufigeDatei temp(ziel);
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
    // The permission bits, never setuid, setgid or sticky: the copy belongs
    // to whoever runs the program.
    ::fchmod(temp.fd(), griff_->st.st_mode & 0777);
    const struct timespec zeiten[2] = {griff_->st.st_atim, griff_->st.st_mtim};
    ::futimens(temp.fd(), zeiten);
    temp.Uebernehme();
}

std::vector<uint8_t> LeseDatei(const std::string& pfad) {
    Deskriptor f;
    struct stat st {};
    if (!OeffneZumLesen(pfad, f, st)) throw EFOpenError(texte::KannNichtOeffnen(Absolut(pfad), Systemfehlertext(errno)));
    std::vector<uint8_t> daten = Puffer(static_cast<std::size_t>(st.st_size));
    if (!LiesGenau(f.fd(), daten.data(), daten.size())) throw EReadError(texte::kLesefehler);
    return daten;
}

void SchreibeDateiSicher(const std::string& ziel, const uint8_t* daten, std::size_t anzahl) {
    VorlaeufigeDatei temp(ziel);
    temp.Schreibe(daten, anzahl);
    temp.Uebernehme();
}

void EntferneVerwaisteVorlaeufige(const std::string& ordner) {
    DIR* d = ::opendir(ordner.c_str());
    if (!d) return;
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
        ::unlinkat(::dirfd(d), e->d_name, 0);
    }
    ::closedir(d);
}

void EntferneVorlaeufigeSofort() noexcept {
    for (Platz& p : gVorlaeufige)
        if (p.zustand.load() == 1) ::unlink(p.pfad);
}

bool ErstelleOrdnerMitEltern(const std::string& pfad) {
    struct stat st {};
    if (::stat(pfad.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    // Create each missing level from the top; an existing level is fine.
    for (std::size_t pos = 1; pos <= pfad.size(); ++pos) {
        if (pos < pfad.size() && pfad[pos] != kTrenner) continue;
        std::string teil = pfad.substr(0, pos);
        if (teil.empty() || teil.back() == kTrenner) continue;
        if (::mkdir(teil.c_str(), 0777) != 0 && errno != EEXIST) return false;
    }
    return ::stat(pfad.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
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

bool LoescheDatei(const std::string& pfad) { return ::unlink(pfad.c_str()) == 0; }

bool EntferneOrdner(const std::string& pfad) { return ::rmdir(pfad.c_str()) == 0; }

}  // namespace quendrix
