// SPDX-License-Identifier: GPL-3.0-or-later
// The treatment of one file against the step-by-step way it is defined by:
// decode the whole picture, turn it upright, reduce, convert the colours of
// an embedded profile to sRGB (CMYK as it is decoded), search the quality.
// VerarbeiteDatei decodes straight into the reduction and turns the small
// picture upright; the files it writes must be the same, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>

#include "Hilfen.h"
#include "engine/Verkleinern.h"
#include "referenz/Pfade.h"
#include "image/Ausrichtung.h"
#include "image/Farbumwandlung.h"
#include "platform/Fehler.h"
#include "referenz/Codec.h"
#include "referenz/Schritte.h"

namespace quendrix::test {
namespace {

namespace fs = std::filesystem;

// The output's bytes, or the error's class and text.
struct Ausgang {
    std::vector<uint8_t> bytes;
    std::string fehler;
};

Ausgang Fange(const std::function<void()>& f, const fs::path& ziel) {
    Ausgang a;
    try {
        f();
        a.bytes = LeseBytes(ziel);
    } catch (const Fehler& e) {
        a.fehler = std::string(e.Klasse()) + ": " + e.what();
    }
    return a;
}

Ausgang Schrittweise(const fs::path& quelle, const fs::path& ziel, const Vorgaben& v) {
    return Fange(
        [&] {
            const Farbumwandlung farbe = Farbumwandlung::NachSrgb(LeseBytes(quelle));
            Jpegbild bild = LoadJpeg(quelle.string());
            DekodierePixel(bild, v.achtBit, nullptr, nullptr, farbe.Komponenten() == 4 ? &farbe : nullptr);
            UebernimmPixelbild(bild, Ausrichten(AlsPixelbild(bild), LeseOrientierung(bild.Daten().exif)));
            PasseBildgroesseAn(bild, v.pixel);
            Pixelbild pixel = AlsPixelbild(bild);
            farbe.Wandle(pixel.DatenZumAendern());
            UebernimmPixelbild(bild, pixel);
            SpeichereMitZielgroesse(bild, ziel.string(), Zielbytes(v.kB));
        },
        ziel);
}

Ausgang Verarbeitet(const fs::path& quelle, const fs::path& ziel, const Vorgaben& v) {
    return Fange([&] { VerarbeitePfade(quelle.string(), ziel.string(), v); }, ziel);
}

void ErwarteGleich(const fs::path& quelle, const Vorgaben& v, const TempOrdner& t) {
    const Ausgang soll = Schrittweise(quelle, t / "schrittweise.jpg", v);
    const Ausgang ist = Verarbeitet(quelle, t / "verarbeitet.jpg", v);
    EXPECT_EQ(ist.fehler, soll.fehler);
    EXPECT_TRUE(ist.bytes == soll.bytes) << ist.bytes.size() << " statt " << soll.bytes.size() << " Bytes";
}

struct Fall {
    const char* name;
    JpegOptionen o;
    int32_t pixel;
    bool achtBit = false;
};

TEST(ZweiWege, GleicheDateiFuerJedeOrientierungUndQuelle) {
    const Fall faelle[] = {
        {"Quer", {.breite = 161, .hoehe = 97, .muster = Muster::Rauschen}, 40},
        {"Hoch", {.breite = 67, .hoehe = 143, .muster = Muster::Rauschen}, 50},
        {"Verhaeltnis1_01", {.breite = 203, .hoehe = 150, .muster = Muster::Rauschen}, 201},
        {"Verhaeltnis50", {.breite = 600, .hoehe = 301}, 12},
        {"EinPixelBreit", {.breite = 1, .hoehe = 300, .muster = Muster::Rauschen}, 30},
        {"Grau", {.breite = 99, .hoehe = 71, .komponenten = 1, .muster = Muster::Rauschen}, 33},
        {"Progressiv422", {.breite = 120, .hoehe = 88, .progressiv = true, .muster = Muster::Rauschen,
                           .abtastung = 422}, 41},
        {"Cmyk", {.breite = 90, .hoehe = 60, .komponenten = 4, .muster = Muster::Rauschen}, 25},
        {"AchtBitVorgabe", {.breite = 110, .hoehe = 70, .muster = Muster::Rauschen}, 37, true},
        // Not reduced: decoded whole and turned upright, as ever.
        {"NichtVerkleinert", {.breite = 90, .hoehe = 70, .muster = Muster::Rauschen}, 90},
    };
    TempOrdner t;
    for (const Fall& f : faelle) {
        for (int orientierung = 1; orientierung <= 8; ++orientierung) {
            SCOPED_TRACE(testing::Message() << f.name << " Orientierung " << orientierung);
            JpegOptionen o = f.o;
            o.orientierung = orientierung;
            SchreibeBytes(t / "quelle.jpg", ErzeugeJpeg(o));
            // 1 kB: every source here is larger and is treated, not copied.
            ASSERT_GT(fs::file_size(t / "quelle.jpg"), 1000u);
            ErwarteGleich(t / "quelle.jpg", {f.pixel, 1, Suchweise::Stufen, f.achtBit}, t);
        }
    }
}

TEST(ZweiWege, FixturesGleich) {
    const fs::path ordner = FixturesOrdner();
    ASSERT_TRUE(fs::is_directory(ordner)) << ordner;
    TempOrdner t;
    int verglichen = 0;
    for (const auto& eintrag : fs::recursive_directory_iterator(ordner)) {
        const std::string endung = eintrag.path().extension().string();
        if (!eintrag.is_regular_file() || (endung != ".jpg" && endung != ".jpeg")) continue;
        // Small files are copied by both ways alike.
        if (eintrag.file_size() <= 1000) continue;
        for (const int32_t pixel : {37, 600}) {
            SCOPED_TRACE(testing::Message() << eintrag.path().string() << " bei " << pixel);
            ErwarteGleich(eintrag.path(), {pixel, 1}, t);
            ++verglichen;
        }
    }
    EXPECT_GT(verglichen, 0);
}

}  // namespace
}  // namespace quendrix::test
