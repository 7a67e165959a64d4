// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the seed files of both fuzz targets, made with the test fixture
// generator: baseline, progressive, grey, CMYK, restart markers, every EXIF
// orientation, odd sizes. Each file gets the option bytes its target reads
// from the end of an input (see fuzz_dekodieren.cpp, fuzz_verarbeiten.cpp).
//
// Usage: quendrix-fuzz-saat <folder>  (writes <folder>/dekodieren and
// <folder>/verarbeiten)
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Testbilder.h"

using namespace quendrix::test;
namespace fs = std::filesystem;

namespace {

struct Saat {
    std::string name;
    JpegOptionen optionen;
};

std::vector<Saat> Saaten() {
    std::vector<Saat> s = {
        {"baseline", {}},
        {"baseline_rauschen", {.breite = 160, .hoehe = 120, .muster = Muster::Rauschen}},
        {"baseline_q100", {.qualitaet = 100}},
        {"baseline_q5", {.qualitaet = 5}},
        {"progressiv", {.progressiv = true}},
        {"progressiv_rauschen", {.breite = 96, .hoehe = 64, .progressiv = true, .muster = Muster::Rauschen}},
        {"grau", {.komponenten = 1}},
        {"grau_progressiv", {.komponenten = 1, .progressiv = true}},
        {"cmyk", {.komponenten = 4}},
        {"cmyk_progressiv", {.komponenten = 4, .progressiv = true}},
        {"restart", {.restartZeilen = 1}},
        {"restart_progressiv", {.progressiv = true, .restartZeilen = 2}},
        {"arithmetisch", {.arithmetisch = true}},
        {"1x1", {.breite = 1, .hoehe = 1}},
        {"17x9", {.breite = 17, .hoehe = 9, .muster = Muster::Quadranten}},
        {"3x200", {.breite = 3, .hoehe = 200}},
        {"200x3_grau", {.breite = 200, .hoehe = 3, .komponenten = 1}},
        {"33x65_progressiv", {.breite = 33, .hoehe = 65, .progressiv = true}},
    };
    for (int o = 1; o <= 8; ++o)
        s.push_back({"exif" + std::to_string(o),
                     {.breite = 40, .hoehe = 24, .orientierung = o, .muster = Muster::Quadranten}});
    return s;
}

// base with the metadata an output may drop: EXIF with a GPS IFD, XMP,
// Photoshop resources, an Adobe segment with bytes after its defined ones,
// a comment, and a second picture after the end.
std::vector<uint8_t> MitMetadaten(std::vector<uint8_t> bild) {
    auto segment = [](uint8_t marker, const std::string& inhalt) {
        std::vector<uint8_t> s = {0xFF, marker, static_cast<uint8_t>((inhalt.size() + 2) >> 8),
                                  static_cast<uint8_t>(inhalt.size() + 2)};
        s.insert(s.end(), inhalt.begin(), inhalt.end());
        return s;
    };
    // IFD0 with the GPS pointer, then the GPS IFD with its latitude reference.
    const std::string exif("Exif\0\0MM\0\x2A\0\0\0\x08"
                           "\0\x01\x88\x25\0\x04\0\0\0\x01\0\0\0\x1A\0\0\0\0"
                           "\0\x01\0\x01\0\x02\0\0\0\x02N\0\0\0\0\0\0\0",
                           50);
    std::vector<uint8_t> segmente;
    for (const auto& s : {segment(0xE1, exif), segment(0xE1, std::string("http://ns.adobe.com/xap/1.0/\0<x/>", 33)),
                          segment(0xED, std::string("Photoshop 3.0\0" "8BIM", 18)),
                          segment(0xEE, std::string("Adobe\0\x64\0\0\0\0\x01Rest", 16)), segment(0xFE, "Kommentar")})
        segmente.insert(segmente.end(), s.begin(), s.end());
    const std::vector<uint8_t> zweites = bild;
    bild.insert(bild.begin() + 2, segmente.begin(), segmente.end());
    bild.insert(bild.end(), zweites.begin(), zweites.end());
    return bild;
}

void Schreibe(const fs::path& pfad, std::vector<uint8_t> bytes, std::initializer_list<uint8_t> optionen) {
    bytes.insert(bytes.end(), optionen);
    SchreibeBytes(pfad, bytes);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Aufruf: %s <Ordner>\n", argv[0]);
        return 2;
    }
    const fs::path dekodieren = fs::path(argv[1]) / "dekodieren";
    const fs::path verarbeiten = fs::path(argv[1]) / "verarbeiten";
    fs::create_directories(dekodieren);
    fs::create_directories(verarbeiten);
    for (const Saat& s : Saaten()) {
        const auto bytes = ErzeugeJpeg(s.optionen);
        // Decode: once with 24-bit, once with 8-bit output.
        Schreibe(dekodieren / (s.name + "_24"), bytes, {0});
        Schreibe(dekodieren / (s.name + "_8"), bytes, {1});
        // Treatment, options read from the end: metadata (byte % 4: none,
        // date, all, all with the place), 8-bit default, target size
        // (1 + byte % 16 kB), pixel size (1 + byte % 64).
        Schreibe(verarbeiten / (s.name + "_24_1kB_32px"), bytes, {0, 0, 0, 31});
        Schreibe(verarbeiten / (s.name + "_datum_8_2kB_20px"), bytes, {1, 1, 1, 19});
        Schreibe(verarbeiten / (s.name + "_alle_24_16kB_64px"), bytes, {3, 0, 15, 63});
    }
    const auto reich = MitMetadaten(ErzeugeJpeg({.breite = 40, .hoehe = 24, .orientierung = 6}));
    Schreibe(verarbeiten / "metadaten_alle_24_16kB_64px", reich, {2, 0, 15, 63});
    Schreibe(verarbeiten / "metadaten_alle_ort_24_1kB_16px", reich, {3, 0, 0, 15});
    Schreibe(verarbeiten / "metadaten_datum_24_16kB_64px", reich, {1, 0, 15, 63});
    return 0;
}
