// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// JPEG fixtures made in code with libjpeg, and a temporary folder per test.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace quendrix::test {

enum class Muster {
    Verlauf,     // smooth colour gradient: compresses well
    Rauschen,    // random pixels: large encodings
    Quadranten,  // top-left red, top-right green, bottom-left blue, bottom-right white
};

struct JpegOptionen {
    int breite = 64;
    int hoehe = 48;
    int komponenten = 3;      // 1 grey, 3 YCbCr, 4 Adobe CMYK
    bool progressiv = false;
    bool arithmetisch = false;
    int restartZeilen = 0;    // restart interval in MCU rows, 0 for none
    int qualitaet = 90;
    int orientierung = 0;     // 0: no EXIF segment; 1 to 8: APP1 with that tag
    // An EXIF segment (with the orientation, if any) as a phone writes one:
    // the capture time kAufnahmezeit and a GPS position.
    bool aufnahmeUndOrt = false;
    Muster muster = Muster::Verlauf;
    uint32_t saat = 1;        // for Rauschen
    int abtastung = 420;      // chroma sampling of colour: 420, 422 or 444
};

// DateTimeOriginal of JpegOptionen::aufnahmeUndOrt.
inline constexpr const char* kAufnahmezeit = "2024:05:17 14:03:22";

// A complete JPEG file.
std::vector<uint8_t> ErzeugeJpeg(const JpegOptionen& o);

// A file of `groesse` bytes (at least 24) that starts as a JPEG does, with
// a frame header of 12-bit precision, which the codec refuses: a file that
// fails when it is decoded (JPEG-Fehler #15).
std::vector<uint8_t> ZwoelfBitJpeg(std::size_t groesse);

// The pattern's colour (r, g, b) at x, y for a picture of breite x hoehe.
void MusterFarbe(Muster m, int x, int y, int breite, int hoehe, uint32_t saat, uint8_t rgb[3]);

void SchreibeBytes(const std::filesystem::path& pfad, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> LeseBytes(const std::filesystem::path& pfad);

// The temporary files of outputs treated ahead in a run's target folder.
std::vector<std::filesystem::path> Vorlaeufige(const std::filesystem::path& ziel);

// Waits, at most a minute, until at least n outputs treated ahead wait in
// the target folder, every one written whole: the last thing a worker does
// to an output before handing it over is to give it its source's
// modification time, so each must have the time of a file of the folder
// above. False when that does not come about in time.
bool WarteAufFertigeVorlaeufige(const std::filesystem::path& ziel, std::size_t n);

// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes.
class TempOrdner {
public:
    TempOrdner();
    ~TempOrdner();
    TempOrdner(const TempOrdner&) = delete;
    TempOrdner& operator=(const TempOrdner&) = delete;
    const std::filesystem::path& Pfad() const { return pfad_; }
    std::string Str() const { return pfad_.string(); }
    std::filesystem::path operator/(const std::string& name) const { return pfad_ / name; }

private:
    std::filesystem::path pfad_;
};

// tests/fixtures: the third-party JPEGs, their origin and licence in its
// README.md. Tests that read it fail when it is missing.
std::filesystem::path FixturesOrdner();

}  // namespace quendrix::test
