#pragma once
// The file operations the engine and the codec need, and the one way paths
// are joined. Paths are plain text and are never normalised. The POSIX
// implementation lives in dateisystem_posix.cpp; another system gets a file
// of its own beside it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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
// The path made absolute against the working folder (not normalised).
std::string Absolut(const std::string& pfad);

// A source file, opened once for reading: its size, its bytes and its copy
// all come from the same open file, so a file replaced in between is never
// mixed in. Only a regular file opens (links are followed); a folder, a pipe
// or a device fails like a folder, with EInOutError code 5.
class Quelldatei {
public:
    // EInOutError (IOFehler) when the file cannot be opened.
    explicit Quelldatei(const std::string& pfad);
    ~Quelldatei();
    Quelldatei(const Quelldatei&) = delete;
    Quelldatei& operator=(const Quelldatei&) = delete;

    int64_t Groesse() const;
    // The whole content; EReadError "Stream-Lesefehler" when fewer bytes
    // arrive than the size said.
    std::vector<uint8_t> LiesAlles() const;
    // Copies exactly Groesse() bytes to ziel through a temporary file (as
    // SchreibeDateiSicher does), with the permission bits (never setuid,
    // setgid or sticky) and the modification time. EInOutError naming both
    // files, EWriteError or EFCreateError as SchreibeDateiSicher.
    void KopiereNach(const std::string& ziel) const;

private:
    struct Griff;
    std::string pfad_;
    std::unique_ptr<Griff> griff_;
};

// The whole content of a file. EFOpenError "Datei %s kann nicht geöffnet
// werden. %s" when it cannot be opened (or is no regular file),
// EReadError "Stream-Lesefehler" when fewer bytes arrive than it holds.
std::vector<uint8_t> LeseDatei(const std::string& pfad);

// Writes the bytes under a temporary name in the target's folder and renames
// that file into place, so a final name never holds a truncated file. The
// new file gets mode 0666 under the umask. The temporary file is removed on
// every failure. EFCreateError "Datei "%s" kann nicht erstellt werden. %s"
// (the target's absolute path) when no file can be created or renamed,
// EWriteError "Stream-Schreibfehler" when fewer bytes can be written than
// given.
void SchreibeDateiSicher(const std::string& ziel, const uint8_t* daten, std::size_t anzahl);

// Removes the temporary files that runs left in ordner when they were ended
// without a chance to clean up; those of processes still running stay.
void EntferneVerwaisteVorlaeufige(const std::string& ordner);

// Removes the temporary files this process is writing right now. Safe in a
// signal handler, for a process that ends at once.
void EntferneVorlaeufigeSofort() noexcept;

// Creates the folder with all missing parents; true when it exists as a
// folder afterwards.
bool ErstelleOrdnerMitEltern(const std::string& pfad);

// True for anything that exists under the path (a link: its target).
bool Existiert(const std::string& pfad);
// True for an existing folder (or a link to one).
bool IstOrdner(const std::string& pfad);
// True only for an existing file that is not a folder.
bool DateiExistiert(const std::string& pfad);

// What a folder listing shows of one entry, from a single look at it.
struct Dateiangaben {
    bool istOrdner = false;     // a folder, or a link to one
    int64_t groesse = -1;       // bytes; -1 for a folder
    std::int64_t geaendert = 0;  // last write, seconds since the epoch
};
// False when nothing can be learned of the path (missing, dangling link,
// no permission); a link is followed.
bool LiesAngaben(const std::string& pfad, Dateiangaben& angaben);
// Results are for callers that want them; the clean-up after a stop does not.
bool LoescheDatei(const std::string& pfad);
// Succeeds only for an empty folder.
bool EntferneOrdner(const std::string& pfad);

}  // namespace quendrix
