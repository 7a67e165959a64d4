// The platform layer on POSIX systems: file operations, the system's error
// codes and their texts.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <cstdlib>
#include <memory>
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

// A file under a temporary, hidden name in the target's folder; it becomes
// the target only through Uebernehme(), and is removed otherwise.
class VorlaeufigeDatei {
public:
    explicit VorlaeufigeDatei(const std::string& ziel) : ziel_(ziel) {
        std::string ordner = ziel.substr(0, ziel.find_last_of(kTrenner) + 1);
        pfad_ = ordner + ".quendrix-XXXXXX";
        int fd = ::mkostemp(pfad_.data(), O_CLOEXEC);
        if (fd < 0) {
            int err = errno;
            pfad_.clear();
            throw ErstellFehler(err);
        }
        fd_ = std::make_unique<Deskriptor>(fd);
    }
    ~VorlaeufigeDatei() {
        fd_.reset();
        if (!pfad_.empty()) ::unlink(pfad_.c_str());
    }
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
};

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

int64_t DateiGroesse(const std::string& pfad) {
    Deskriptor f(OeffneOhneUnterbrechung(pfad.c_str(), O_RDONLY));
    if (!f.gueltig()) throw IOFehler(errno);
    struct stat st {};
    if (::fstat(f.fd(), &st) != 0) throw IOFehler(errno);
    // A folder named like a JPG file opens fine here; it has no file size.
    if (S_ISDIR(st.st_mode)) throw IOFehler(EISDIR);
    return static_cast<int64_t>(st.st_size);
}

std::vector<uint8_t> LeseDatei(const std::string& pfad) {
    Deskriptor f(OeffneOhneUnterbrechung(pfad.c_str(), O_RDONLY));
    auto oeffnenFehler = [&](int err) {
        return EFOpenError(texte::KannNichtOeffnen(Absolut(pfad), Systemfehlertext(err)));
    };
    if (!f.gueltig()) throw oeffnenFehler(errno);
    struct stat st {};
    if (::fstat(f.fd(), &st) != 0) throw oeffnenFehler(errno);
    if (S_ISDIR(st.st_mode)) throw oeffnenFehler(EISDIR);

    std::vector<uint8_t> daten;
    try {
        daten.resize(static_cast<std::size_t>(st.st_size));
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory(texte::kSpeichermangel);
    }
    std::size_t gelesen = 0;
    while (gelesen < daten.size()) {
        ssize_t n = ::read(f.fd(), daten.data() + gelesen, daten.size() - gelesen);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw EReadError(texte::kLesefehler);
        gelesen += static_cast<std::size_t>(n);
    }
    return daten;
}

void SchreibeDateiSicher(const std::string& ziel, const uint8_t* daten, std::size_t anzahl) {
    VorlaeufigeDatei temp(ziel);
    // mkostemp creates 0600; an output should get the usual permissions.
    mode_t maske = ::umask(0);
    ::umask(maske);
    ::fchmod(temp.fd(), 0666 & ~maske);
    temp.Schreibe(daten, anzahl);
    temp.Uebernehme();
}

void KopiereDateiSicher(const std::string& quelle, const std::string& ziel) {
    auto kopierFehler = [&](int err) {
        return EInOutError(err, texte::KannNichtKopieren(quelle, ziel, Systemfehlertext(err)));
    };
    Deskriptor q(OeffneOhneUnterbrechung(quelle.c_str(), O_RDONLY));
    if (!q.gueltig()) throw kopierFehler(errno);
    struct stat st {};
    if (::fstat(q.fd(), &st) != 0) throw kopierFehler(errno);
    if (S_ISDIR(st.st_mode)) throw kopierFehler(EISDIR);

    VorlaeufigeDatei temp(ziel);
    std::vector<uint8_t> puffer(1 << 16);
    for (;;) {
        ssize_t n = ::read(q.fd(), puffer.data(), puffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw kopierFehler(errno);
        if (n == 0) break;
        temp.Schreibe(puffer.data(), static_cast<std::size_t>(n));
    }
    ::fchmod(temp.fd(), st.st_mode & 07777);
    struct timespec zeiten[2] = {st.st_atim, st.st_mtim};
    ::futimens(temp.fd(), zeiten);
    temp.Uebernehme();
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

bool IstOrdner(const std::string& pfad) {
    struct stat st {};
    return ::stat(pfad.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool DateiExistiert(const std::string& pfad) {
    struct stat st {};
    return ::stat(pfad.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool LoescheDatei(const std::string& pfad) { return ::unlink(pfad.c_str()) == 0; }

bool EntferneOrdner(const std::string& pfad) { return ::rmdir(pfad.c_str()) == 0; }

}  // namespace quendrix
