#pragma once
// The file operations the engine and the codec need, and the one way paths
// are joined. Paths are plain text and are never normalised. The POSIX
// implementation lives in dateisystem_posix.cpp; another system gets a file
// of its own beside it.
#include <cstddef>
#include <cstdint>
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

// Size of a file in bytes; the file is opened for reading only. A folder,
// a missing file or any other failure raises EInOutError (IOFehler).
int64_t DateiGroesse(const std::string& pfad);

// The whole content of a file. EFOpenError "Datei %s kann nicht geöffnet
// werden. %s" when it cannot be opened, EReadError "Stream-Lesefehler" when
// fewer bytes arrive than the file holds.
std::vector<uint8_t> LeseDatei(const std::string& pfad);

// Writes the bytes under a temporary name in the target's folder and renames
// that file into place, so a final name never holds a truncated file. The
// temporary file is removed on every failure. EFCreateError "Datei "%s" kann
// nicht erstellt werden. %s" (the target's absolute path) when no file can be
// created or renamed, EWriteError "Stream-Schreibfehler" when fewer bytes
// can be written than given.
void SchreibeDateiSicher(const std::string& ziel, const uint8_t* daten, std::size_t anzahl);

// Copies a file byte for byte with its permission bits and modification
// time, through a temporary name as above. A failure raises EInOutError
// naming both files.
void KopiereDateiSicher(const std::string& quelle, const std::string& ziel);

// Creates the folder with all missing parents; true when it exists as a
// folder afterwards.
bool ErstelleOrdnerMitEltern(const std::string& pfad);

// True for an existing folder (or a link to one).
bool IstOrdner(const std::string& pfad);
// True only for an existing file that is not a folder.
bool DateiExistiert(const std::string& pfad);
// Results are for callers that want them; the clean-up after a stop does not.
bool LoescheDatei(const std::string& pfad);
// Succeeds only for an empty folder.
bool EntferneOrdner(const std::string& pfad);

}  // namespace quendrix
