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
#include "platform/posix_intern.h"

namespace quendrix {

using namespace posix;

namespace {

// Where an open file or folder lies now, as the system resolved it when it
// was opened (every link followed); empty when the system does not say.
std::string WoGeoeffnet(int fd) {
    const std::string eintrag = "/proc/self/fd/" + std::to_string(fd);
    std::vector<char> puffer(PATH_MAX + 1);
    const ssize_t n = ::readlink(eintrag.c_str(), puffer.data(), puffer.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= puffer.size() || puffer[0] != '/') return {};
    return std::string(puffer.data(), static_cast<std::size_t>(n));
}

// True when the open file lies inside the open folder or a folder below it.
// Decided from what was opened, not from the link's text, so a chain of
// links or a linked subfolder is judged by where it ends. When the system
// cannot say where either lies, the file counts as outside.
bool LiegtIn(int ordner, int datei) {
    const std::string wo = WoGeoeffnet(datei), drin = WoGeoeffnet(ordner);
    if (wo.empty() || drin.empty()) return false;
    if (drin == "/") return true;
    return wo.size() > drin.size() && wo.compare(0, drin.size(), drin) == 0 && wo[drin.size()] == '/';
}

// Reads exactly anzahl bytes; false when the file ends before (errno 0)
// or cannot be read (errno set).
bool LiesGenau(int fd, uint8_t* ziel, std::size_t anzahl) {
    std::size_t gelesen = 0;
    while (gelesen < anzahl) {
        const ssize_t n = ::read(fd, ziel + gelesen, anzahl - gelesen);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = 0;
        if (n <= 0) return false;
        gelesen += static_cast<std::size_t>(n);
    }
    return true;
}

// A source that could not be read whole: err 0 when it ended before its
// size, else the system's code.
Lesefehler LesefehlerAus(int err) {
    return Lesefehler(err == 0 ? std::string(texte::kKuerzerBeimLesen)
                               : texte::LesefehlerMitGrund(Systemfehlertext(err)));
}

}  // namespace

Dateifehler IOFehler(int err) {
    switch (err) {
    case ENOENT: return Dateifehler(2, texte::kDateiNichtGefunden);
    case ENOTDIR: return Dateifehler(3, texte::kUngueltigerDateiname);
    case EMFILE:
    case ENFILE: return Dateifehler(4, texte::kZuVieleDateien);
    case EACCES:
    case EPERM:
    case EISDIR: return Dateifehler(5, texte::kZugriffVerweigert);
    default: return Dateifehler(err, texte::EAFehler(err, Systemfehlertext(err)));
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

namespace {

// The path without its "." parts and doubled or trailing separators, which
// name nothing and only make a message harder to read; ".." stays (behind a
// link it does not lead where the text suggests).
std::string OhnePunktteile(const std::string& pfad) {
    std::string aus = IstAbsolut(pfad) ? "/" : "";
    std::size_t anfang = 0;
    while (anfang <= pfad.size()) {
        std::size_t ende = pfad.find('/', anfang);
        if (ende == std::string::npos) ende = pfad.size();
        const std::string teil = pfad.substr(anfang, ende - anfang);
        if (!teil.empty() && teil != ".") {
            if (!aus.empty() && aus.back() != '/') aus += '/';
            aus += teil;
        }
        anfang = ende + 1;
    }
    return aus.empty() ? "." : aus;
}

}  // namespace

std::string Absolut(const std::string& pfad) {
    if (IstAbsolut(pfad)) return OhnePunktteile(pfad);
    std::vector<char> puffer(PATH_MAX);
    if (!::getcwd(puffer.data(), puffer.size())) return pfad;
    const std::string cwd = puffer.data();
    return OhnePunktteile(cwd + "/" + pfad);
}

struct Quelldatei::Griff {
    Deskriptor fd;
    struct stat st {};
};

namespace {

// The file behind a handle that opens nothing (O_PATH), opened for reading:
// the very file that was looked at, whatever its name leads to now. Where
// the system has no /proc, by its name in the folder, kept only when it is
// still that file. -1 with errno set when it cannot be opened.
int OeffneZumLesen(int ordner, const char* name, bool verweis, int ort, const struct stat& gesehen) {
    const std::string eintrag = "/proc/self/fd/" + std::to_string(ort);
    int fd = OeffneOhneUnterbrechung(eintrag.c_str(), O_RDONLY | O_NOCTTY);
    if (fd >= 0 || errno != ENOENT || ::access("/proc/self/fd", F_OK) == 0) return fd;
    fd = OeffneInOrdner(ordner, name, O_RDONLY | O_NOCTTY | O_NONBLOCK | (verweis ? 0 : O_NOFOLLOW));
    if (fd < 0) return fd;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_dev != gesehen.st_dev || st.st_ino != gesehen.st_ino) {
        ::close(fd);
        errno = EAGAIN;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

}  // namespace

Quelldatei::Quelldatei(const Quellordner& ordner, const std::string& name)
    : pfad_(Verbinde(ordner.Pfad(), name)), griff_(std::make_unique<Griff>()) {
    const int od = ordner.griff().ordner.fd();
    // A handle on the entry itself, a link's on the link: looking through
    // it opens nothing, so no pipe is waited on and no device is woken (a
    // link to /dev/ptmx would make a terminal).
    Deskriptor ort(OeffneInOrdner(od, name.c_str(), O_PATH | O_NOFOLLOW));
    if (!ort.gueltig()) throw IOFehler(errno);
    struct stat st {};
    if (::fstat(ort.fd(), &st) != 0) throw IOFehler(errno);
    const bool verweis = S_ISLNK(st.st_mode);
    if (verweis) {
        // Where it leads, again without opening it. A link to nothing holds
        // no photo: named after the run, the run goes on, as for a link
        // that leads out. An entry of the folder itself is inside; only a
        // link needs a look at where it led.
        const int ziel = OeffneInOrdner(od, name.c_str(), O_PATH);
        if (ziel < 0 && (errno == ENOENT || errno == ELOOP)) {
            auslassung_ = Auslassung::Ziellos;
            return;
        }
        if (ziel < 0) throw IOFehler(errno);
        ort.Uebernimm(ziel);
        if (::fstat(ort.fd(), &st) != 0) throw IOFehler(errno);
        if (!ordner.AlleLinksFolgen() && !LiegtIn(od, ort.fd())) {
            auslassung_ = Auslassung::Ausserhalb;
            return;
        }
    }
    if (S_ISDIR(st.st_mode)) {
        auslassung_ = Auslassung::Ordner;
        return;
    }
    // Only a regular file has a size to trust and an end.
    if (!S_ISREG(st.st_mode)) {
        auslassung_ = Auslassung::KeineDatei;
        return;
    }
    griff_->fd.Uebernimm(OeffneZumLesen(od, name.c_str(), verweis, ort.fd(), st));
    if (!griff_->fd.gueltig()) throw IOFehler(errno);
    if (::fstat(griff_->fd.fd(), &griff_->st) != 0) throw IOFehler(errno);
}

Quelldatei::~Quelldatei() = default;

int64_t Quelldatei::Groesse() const { return static_cast<int64_t>(griff_->st.st_size); }

void Quelldatei::LiesWeiter(std::vector<uint8_t>& daten, std::size_t anzahl) const {
    const std::size_t bisher = daten.size();
    try {
        daten.resize(bisher + anzahl);
    } catch (const std::exception&) {
        throw Speichermangel(texte::kSpeichermangel);
    }
    std::size_t gelesen = 0;
    while (gelesen < anzahl) {
        const ssize_t n = ::pread(griff_->fd.fd(), daten.data() + bisher + gelesen, anzahl - gelesen,
                                  static_cast<off_t>(bisher + gelesen));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int err = n < 0 ? errno : 0;
            daten.resize(bisher);
            throw LesefehlerAus(err);
        }
        gelesen += static_cast<std::size_t>(n);
    }
}

std::vector<uint8_t> Quelldatei::LiesAlles(const Abbruch* abbruch) const {
    const auto groesse = static_cast<std::size_t>(Groesse());
    std::vector<uint8_t> daten;
    try {
        daten.reserve(groesse);
    } catch (const std::exception&) {
        throw Speichermangel(texte::kSpeichermangel);
    }
    // In pieces, the request to end looked at between them: a large file
    // takes a while to be filled in and read.
    while (daten.size() < groesse) {
        if (AbbruchVerlangt(abbruch)) throw Abgebrochen(texte::kAbgebrochen);
        LiesWeiter(daten, std::min(kLeseStueck, groesse - daten.size()));
    }
    return daten;
}

bool Quelldatei::BeginntWieJpeg() const {
    uint8_t anfang[3] = {};
    ssize_t n;
    do n = ::pread(griff_->fd.fd(), anfang, sizeof anfang, 0);
    while (n < 0 && errno == EINTR);
    return n == 3 && anfang[0] == 0xFF && anfang[1] == 0xD8 && anfang[2] == 0xFF;
}

namespace {

int64_t Nanos(const struct timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; }

Dateikennung KennungAus(const struct stat& st) {
    return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), static_cast<int64_t>(st.st_size),
            Nanos(st.st_mtim), Nanos(st.st_ctim)};
}

}  // namespace

Dateikennung Quelldatei::Kennung() const { return KennungAus(griff_->st); }

Dateikennung Quelldatei::KennungJetzt() const {
    struct stat st {};
    if (::fstat(griff_->fd.fd(), &st) != 0) return {};
    return KennungAus(st);
}

Quellordner::Quellordner(const std::string& pfad, bool alleLinksFolgen)
    : pfad_(pfad), alleLinksFolgen_(alleLinksFolgen), griff_(std::make_unique<Griff>()) {
    griff_->ordner.Uebernimm(OeffneOhneUnterbrechung(pfad.c_str(), O_RDONLY | O_DIRECTORY));
    if (!griff_->ordner.gueltig()) throw Zielordnerfehler(texte::ZielNichtMoeglich(pfad, Systemfehlertext(errno)));
}
Quellordner::Quellordner(std::string pfad, std::unique_ptr<Griff> griff)
    : pfad_(std::move(pfad)), griff_(std::move(griff)) {}

Quellordner::Quellordner(Quellordner&&) noexcept = default;
Quellordner& Quellordner::operator=(Quellordner&&) noexcept = default;
Quellordner::~Quellordner() = default;

bool Quellordner::LiesKennung(const std::string& name, Dateikennung& kennung) const {
    struct stat st {};
    if (::fstatat(griff_->ordner.fd(), name.c_str(), &st, 0) != 0 || !S_ISREG(st.st_mode)) return false;
    kennung = KennungAus(st);
    return true;
}

Quellordner Quellordner::Unterordner(const std::string& name) const {
    auto griff = std::make_unique<Griff>();
    griff->ordner.Uebernimm(OeffneInOrdner(griff_->ordner.fd(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW));
    if (!griff->ordner.gueltig()) {
        // A link fails as ENOTDIR or ELOOP, whose texts would not say why.
        const int err = errno;
        struct stat st {};
        if (::fstatat(griff_->ordner.fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
            throw Dateifehler(ELOOP, texte::kOrdnerIstVerweis);
        throw IOFehler(err);
    }
    Quellordner unter(Verbinde(pfad_, name), std::move(griff));
    unter.alleLinksFolgen_ = alleLinksFolgen_;
    return unter;
}

Quellordner Quellordner::Zweitgriff() const {
    auto griff = std::make_unique<Griff>();
    griff->ordner.Uebernimm(::fcntl(griff_->ordner.fd(), F_DUPFD_CLOEXEC, 0));
    if (!griff->ordner.gueltig()) throw IOFehler(errno);
    Quellordner zweiter(pfad_, std::move(griff));
    zweiter.alleLinksFolgen_ = alleLinksFolgen_;
    return zweiter;
}

Dateikennung Quellordner::Kennung() const {
    struct stat st {};
    if (::fstat(griff_->ordner.fd(), &st) != 0) return {};
    return KennungAus(st);
}

namespace {

// A new output's permission bits: the source's without any execute bit (a
// photo is no program), so a temporary file is never readable by more
// users than the finished output (the umask narrows both alike).
mode_t BitsFuerAusgabe(const struct stat& quelle) { return quelle.st_mode & 0666; }

}  // namespace

void Quelldatei::KopiereNach(const Ausgabeordner& ordner, const std::string& name, VorlaeufigeAusgabe* halte,
                             const std::function<void(const uint8_t*, std::size_t)>& sieh) const {
    auto kopierFehler = [&](int err) {
        return Dateifehler(err, texte::KannNichtKopieren(pfad_, Verbinde(ordner.Pfad(), name), Systemfehlertext(err)));
    };
    const int fd = griff_->fd.fd();
    if (::lseek(fd, 0, SEEK_SET) != 0) throw kopierFehler(errno);
    VorlaeufigeDatei temp(ordner, name, BitsFuerAusgabe(griff_->st));
    // Exactly the size that was read: a file that grows meanwhile is not
    // copied beyond what the size test saw.
    std::vector<uint8_t> puffer(1 << 16);
    auto rest = static_cast<uint64_t>(Groesse());
    while (rest > 0) {
        const std::size_t stueck = static_cast<std::size_t>(std::min<uint64_t>(rest, puffer.size()));
        if (!LiesGenau(fd, puffer.data(), stueck)) throw LesefehlerAus(errno);
        if (sieh) sieh(puffer.data(), stueck);
        temp.Schreibe(puffer.data(), stueck);
        rest -= stueck;
    }
    temp.UebernimmMerkmale(griff_->st);
    temp.Beende(halte);
}

void Quelldatei::SchreibeAbleitung(const Ausgabeordner& ordner, const std::string& name, const uint8_t* daten,
                                   std::size_t anzahl, VorlaeufigeAusgabe* halte) const {
    VorlaeufigeDatei temp(ordner, name, BitsFuerAusgabe(griff_->st));
    temp.Schreibe(daten, anzahl);
    temp.UebernimmMerkmale(griff_->st);
    temp.Beende(halte);
}


Ausgabeordner::Ausgabeordner(std::string pfad, std::unique_ptr<Griff> griff)
    : pfad_(std::move(pfad)), griff_(std::move(griff)) {}
Ausgabeordner::Ausgabeordner(Ausgabeordner&&) noexcept = default;
Ausgabeordner& Ausgabeordner::operator=(Ausgabeordner&&) noexcept = default;
Ausgabeordner::~Ausgabeordner() = default;

Ausgabeordner Ausgabeordner::ErstelleIn(const Quellordner& quelle, const std::string& name) {
    const std::string pfad = Verbinde(quelle.Pfad(), name);
    auto griff = std::make_unique<Griff>();
    griff->name = name;
    // The same folder the sources are read from, whatever its path says now.
    griff->gewaehlt.Uebernimm(::fcntl(quelle.griff().ordner.fd(), F_DUPFD_CLOEXEC, 0));
    if (!griff->gewaehlt.gueltig())
        throw Zielordnerfehler(texte::ZielNichtMoeglich(quelle.Pfad(), Systemfehlertext(errno)));
    const int eltern = griff->gewaehlt.fd();
    if (::mkdirat(eltern, name.c_str(), 0777) != 0 && errno != EEXIST)
        throw Zielordnerfehler(texte::ZielNichtMoeglich(pfad, Systemfehlertext(errno)));
    // O_NOFOLLOW: a link in its place is refused, not followed, and what is
    // opened here is what every later write goes to.
    griff->ordner.Uebernimm(OeffneInOrdner(eltern, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW));
    if (!griff->ordner.gueltig()) {
        const int err = errno;
        struct stat st {};
        if (::fstatat(eltern, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
            if (S_ISLNK(st.st_mode)) throw Zielordnerfehler(texte::ZielIstVerweis(pfad));
            if (!S_ISDIR(st.st_mode)) throw Zielordnerfehler(texte::ZielIstKeinOrdner(pfad));
        }
        throw Zielordnerfehler(texte::ZielNichtMoeglich(pfad, Systemfehlertext(err)));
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
    griff_->GibFrei();
    if (!griff_->gewaehlt.gueltig()) return false;
    return ::unlinkat(griff_->gewaehlt.fd(), griff_->name.c_str(), AT_REMOVEDIR) == 0;
}


int64_t OffeneDateienHoechstens() {
    struct rlimit grenze {};
    if (::getrlimit(RLIMIT_NOFILE, &grenze) != 0 || grenze.rlim_cur == RLIM_INFINITY) return INT64_MAX;
    return static_cast<int64_t>(grenze.rlim_cur);
}

namespace {

Dateiangaben AngabenAus(const struct stat& st) {
    Dateiangaben angaben;
    angaben.istOrdner = S_ISDIR(st.st_mode);
    angaben.groesse = angaben.istOrdner ? -1 : static_cast<int64_t>(st.st_size);
    angaben.geaendert = static_cast<std::int64_t>(st.st_mtime);
    return angaben;
}

// False when nothing can be learned of the path (missing, dangling link,
// no permission); a link is followed.
bool LiesAngaben(const std::string& pfad, Dateiangaben& angaben) {
    struct stat st {};
    if (::stat(pfad.c_str(), &st) != 0) return false;
    angaben = AngabenAus(st);
    return true;
}

}  // namespace

int posix::LiesNamen(int ordner, std::vector<std::string>& namen) {
    // closedir closes the listing's descriptor.
    const int fd = OeffneInOrdner(ordner, ".", O_RDONLY | O_DIRECTORY);
    if (fd < 0) return errno;
    DIR* const liste = ::fdopendir(fd);
    if (!liste) {
        const int err = errno;
        ::close(fd);
        return err;
    }
    const std::unique_ptr<DIR, int (*)(DIR*)> schliesst(liste, ::closedir);
    for (;;) {
        errno = 0;
        const dirent* e = ::readdir(liste);
        if (!e) return errno;
        std::string name = e->d_name;
        if (name != "." && name != "..") namen.push_back(std::move(name));
    }
}

namespace {

std::vector<Ordnerfund> LiesEintraege(int ordner) {
    std::vector<std::string> namen;
    if (const int err = LiesNamen(ordner, namen); err != 0) throw IOFehler(err);
    std::vector<Ordnerfund> funde;
    funde.reserve(namen.size());
    for (std::string& name : namen) {
        Ordnerfund f;
        // An entry gone since the listing, or a link to nothing, stays
        // unknown: a file of unknown size.
        struct stat st {};
        if (::fstatat(ordner, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
            f.verweis = S_ISLNK(st.st_mode);
            f.bekannt = !f.verweis || ::fstatat(ordner, name.c_str(), &st, 0) == 0;
            if (f.bekannt) f.angaben = AngabenAus(st);
        }
        f.name = std::move(name);
        funde.push_back(std::move(f));
    }
    return funde;
}

}  // namespace

std::vector<Ordnerfund> LiesEintraege(const Quellordner& ordner) { return LiesEintraege(ordner.griff().ordner.fd()); }

std::vector<Ordnerfund> LiesEintraege(const std::string& pfad) {
    const Deskriptor ordner(OeffneOhneUnterbrechung(pfad.c_str(), O_RDONLY | O_DIRECTORY));
    if (!ordner.gueltig()) throw IOFehler(errno);
    return LiesEintraege(ordner.fd());
}

bool Existiert(const std::string& pfad) {
    Dateiangaben angaben;
    return LiesAngaben(pfad, angaben);
}

bool IstOrdner(const std::string& pfad) {
    Dateiangaben angaben;
    return LiesAngaben(pfad, angaben) && angaben.istOrdner;
}

}  // namespace quendrix
