// SPDX-License-Identifier: GPL-3.0-or-later
// quendrix-messung FOTO.jpg: times two inner steps in the process itself,
// each as the median of repeated runs, in the thread's CPU time (the
// machine may be shared): the area-average reduction of a
// 4000 x 3000 picture to 600 x 450, fed row by row as the streamed decode
// feeds it, and the quality search (step table, 60 kB) on the photo reduced
// to 600 pixels. Prints figures; asserts nothing.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/Verkleinern.h"
#include "image/Bild.h"
#include "image/Flaechenmittel.h"
#include "platform/Dateisystem.h"
#include "platform/Fehler.h"
#include "referenz/Codec.h"
#include "referenz/Schritte.h"

namespace {

using namespace quendrix;
double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

template <class F>
double MedianMs(int laeufe, F&& f) {
    std::vector<double> ms;
    for (int i = 0; i < laeufe; ++i) {
        const double anfang = CpuMs();
        f();
        ms.push_back(CpuMs() - anfang);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Aufruf: quendrix-messung FOTO.jpg\n");
        return 2;
    }
    try {
        // A grainy source, so that no sum is special.
        constexpr int32_t kBreite = 4000, kHoehe = 3000;
        std::vector<uint8_t> zeilen(static_cast<std::size_t>(kBreite) * 3 * 64);
        uint32_t zufall = 1;
        for (uint8_t& b : zeilen) b = static_cast<uint8_t>((zufall = zufall * 1664525u + 1013904223u) >> 24);
        Flaechenmittel mittel;
        const double reduktion = MedianMs(15, [&] {
            mittel.Beginne(kBreite, kHoehe, 600, 450);
            for (int32_t y = 0; y < kHoehe; ++y) mittel.NimmZeile(zeilen.data() + (y % 64) * kBreite * 3);
            const Pixeldaten ziel = mittel.NimmErgebnis();
            if (ziel.daten.empty()) std::abort();
        });
        std::printf("Flächenmittel 4000x3000 -> 600x450: %.2f ms CPU (Median aus 15)\n", reduktion);

        Jpegbild bild = LoadJpeg(argv[1]);
        DekodierePixel(bild);
        PasseBildgroesseAn(bild, 600);
        int versuche = 0;
        const double suche = MedianMs(9, [&] {
            std::vector<uint8_t> bytes;
            versuche = KodiereMitZielgroesse(bild, Zielbytes(60), bytes).versuche;
        });
        std::printf("Qualitätssuche %dx%d, 60 kB: %.2f ms, %d Versuche, %.2f ms je Versuch, CPU (Median aus 9)\n",
                    Pixelbreite(bild), Pixelhoehe(bild), suche, versuche, suche / std::max(versuche, 1));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quendrix-messung: %s\n", MitPunkt(e.what()).c_str());
        return 1;
    }
    return 0;
}
