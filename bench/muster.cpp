// SPDX-License-Identifier: GPL-3.0-or-later
// quendrix-muster ORDNER: writes a small folder of sample photos to try the
// programs on: large landscape and portrait pictures that must be shrunk, a
// small one that is copied, and a few entries that are no JPG files.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "image/Bild.h"
#include "platform/Fehler.h"
#include "referenz/Codec.h"

namespace {

using namespace quendrix;

// A landscape-like picture: sky gradient, hills, a sun and some grain, so
// that its encodings behave roughly like a photo's.
Pixelbild Landschaft(int32_t breite, int32_t hoehe, uint32_t saat) {
    Pixeldaten p;
    p.breite = breite;
    p.hoehe = hoehe;
    p.daten.resize(p.Zeilenlaenge() * static_cast<std::size_t>(hoehe));
    uint32_t zufall = saat * 2654435761u + 1;
    const double sonneX = breite * (0.2 + 0.6 * ((saat * 37) % 100) / 100.0), sonneY = hoehe * 0.25;
    for (int32_t y = 0; y < hoehe; ++y) {
        uint8_t* z = p.Zeile(y);
        for (int32_t x = 0; x < breite; ++x) {
            const double fx = static_cast<double>(x) / breite, fy = static_cast<double>(y) / hoehe;
            const double huegel = 0.55 + 0.08 * std::sin(fx * 9.0 + saat) + 0.05 * std::sin(fx * 23.0);
            double r, g, b;
            if (fy < huegel) {
                r = 90 + 100 * fy;
                g = 150 + 60 * fy;
                b = 235 - 40 * fy;
                const double d = std::hypot(x - sonneX, y - sonneY) / (hoehe * 0.08);
                if (d < 1.0) r = g = 250, b = 200;
            } else {
                const double streifen = 0.5 + 0.5 * std::sin(fx * 80.0 + fy * 40.0);
                r = 40 + 50 * streifen;
                g = 110 + 70 * fy + 30 * streifen;
                b = 40;
            }
            zufall = zufall * 1664525u + 1013904223u;
            const double korn = static_cast<int>((zufall >> 24) % 41) - 20;
            auto bgr = [&](double v) { return static_cast<uint8_t>(std::fmin(255.0, std::fmax(0.0, v + korn))); };
            z[3 * x + 0] = bgr(b);
            z[3 * x + 1] = bgr(g);
            z[3 * x + 2] = bgr(r);
        }
    }
    return Pixelbild(std::move(p));
}

void Schreibe(const std::string& pfad, int32_t breite, int32_t hoehe, uint32_t saat, int qualitaet) {
    Jpegbild bild;
    UebernimmPixelbild(bild, Landschaft(breite, hoehe, saat));
    Speicherstrom puffer;
    EncodeJpeg(bild, static_cast<uint8_t>(qualitaet), puffer);
    SaveBufferToFile(puffer, pfad);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Aufruf: quendrix-muster ORDNER\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const std::string ordner = argv[1];
    try {
        fs::create_directories(ordner);
        Schreibe(ordner + "/Urlaub 01.jpg", 2400, 1600, 1, 92);
        Schreibe(ordner + "/Urlaub 02.JPG", 1600, 2400, 2, 92);
        Schreibe(ordner + "/Urlaub 10.jpg", 3000, 2000, 3, 95);
        Schreibe(ordner + "/Vorschau.jpg", 320, 240, 4, 75);
        fs::create_directories(ordner + "/Unterordner");
        std::ofstream(ordner + "/Notizen.txt") << "Keine JPG-Datei.\n";
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quendrix-muster: %s\n", MitPunkt(e.what()).c_str());
        return 1;
    }
    return 0;
}
