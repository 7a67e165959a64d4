// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "Hilfen.h"
#include "engine/Verkleinern.h"
#include "referenz/Pfade.h"
#include "image/Bild.h"
#include "image/Speicherbudget.h"
#include "platform/Fehler.h"
#include "platform/Texte.h"
#include "referenz/Codec.h"

using namespace quendrix;
using namespace quendrix::test;
namespace fs = std::filesystem;

namespace {

bool Nahe(std::array<uint8_t, 3> a, std::array<int, 3> b) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > 40) return false;
    return true;
}

}  // namespace

TEST(NeueGroesse, Tabelle) {
    struct Fall {
        int32_t w, h, p, nw, nh;
    } faelle[] = {
        {4000, 3000, 600, 600, 450}, {3000, 4000, 600, 450, 600}, {1000, 1000, 600, 600, 600},
        {1000, 999, 600, 600, 599},  {650, 400, 600, 600, 369},   {800, 600, 800, 800, 600},
        {500, 700, 600, 428, 600},   {500, 400, 600, 500, 400},
        // A thin picture keeps one pixel across instead of none.
        {2000, 3, 600, 600, 1},      {3, 2000, 600, 1, 600},
        // Products beyond 32 bits.
        {60000, 50000, 40000, 40000, 33333},
    };
    for (const auto& f : faelle) {
        Groesse g = NeueGroesse(f.w, f.h, f.p);
        EXPECT_EQ(g.breite, f.nw) << f.w << "x" << f.h << " p " << f.p;
        EXPECT_EQ(g.hoehe, f.nh) << f.w << "x" << f.h << " p " << f.p;
    }
}

TEST(Qualitaetsschritt, GrenzenDerStufen) {
    const int64_t T = 60000;
    struct Fall {
        int64_t s;
        int d;
    } faelle[] = {
        {2 * T + 1, 10}, {2 * T, 8},       {102000 + 1, 8}, {102000, 6},  // 1.7 T
        {81000 + 1, 6},  {81000, 4},       {72000 + 1, 4},  {72000, 2},   // 1.35 T, 1.2 T
        {66000 + 1, 2},  {66000, 1},       {T, 1},                        // 1.1 T
        {3000000000LL * 3, 10},                                           // beyond 32 bits
    };
    for (const auto& f : faelle) EXPECT_EQ(Qualitaetsschritt(f.s, T), f.d) << f.s;
    // 2 x T in 64 bits for a large target: exactly 2 T, not an overflow.
    EXPECT_EQ(Qualitaetsschritt(3000000000LL, Zielbytes(1500000)), 8);
    EXPECT_EQ(Zielbytes(3000000), 3000000000LL);
}

TEST(VerarbeiteDatei, GenauTBytesWirdKopiertEinByteMehrVerkleinert) {
    TempOrdner t;
    JpegOptionen o;
    o.breite = 200;
    o.hoehe = 150;
    auto bytes = ErzeugeJpeg(o);
    ASSERT_LT(bytes.size(), 4000u);
    bytes.resize(4000, 0);  // bytes after the end of the picture are ignored
    SchreibeBytes(t / "genau.jpg", bytes);
    bytes.push_back(0);
    SchreibeBytes(t / "mehr.jpg", bytes);
    ::chmod((t / "genau.jpg").c_str(), 0640);
    fs::last_write_time(t / "genau.jpg", fs::file_time_type(std::chrono::seconds(1000000000)));

    // 4 kB target: 4000 bytes are copied ...
    Ergebnis e = VerarbeitePfade((t / "genau.jpg").string(), (t / "klein_genau.jpg").string(), {600, 4});
    EXPECT_TRUE(e.kopiert);
    EXPECT_EQ(LeseBytes(t / "klein_genau.jpg"), LeseBytes(t / "genau.jpg"));
    EXPECT_EQ(fs::status(t / "klein_genau.jpg").permissions(), fs::status(t / "genau.jpg").permissions());
    EXPECT_EQ(fs::last_write_time(t / "klein_genau.jpg"), fs::last_write_time(t / "genau.jpg"));

    // ... 4001 bytes are encoded afresh, below the target, size unchanged.
    e = VerarbeitePfade((t / "mehr.jpg").string(), (t / "klein_mehr.jpg").string(), {600, 4});
    EXPECT_FALSE(e.kopiert);
    EXPECT_LT(fs::file_size(t / "klein_mehr.jpg"), 4000u);
    EXPECT_EQ(e.breite, 200);
    EXPECT_EQ(e.hoehe, 150);
}

// Content that does not start as a JPEG does is skipped whatever its size:
// below the target it is not copied, above it not decoded, and nothing of
// it is written.
TEST(VerarbeiteDatei, KeinJpegWirdUebersprungenWieGrossAuchImmer) {
    const std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 13, 10, 26, 10};
    const std::vector<uint8_t> film = {0, 0, 0, 0x20, 'f', 't', 'y', 'p', 'i', 's', 'o', 'm'};
    const std::vector<uint8_t> text = {'<', 'x', ':', 'x', 'm', 'p', 'm', 'e', 't', 'a'};
    const std::vector<uint8_t> halb = {0xFF, 0xD8, 0x00};  // FF D8, then no marker
    TempOrdner t;
    for (const auto& anfang : {png, film, text, halb})
        for (const std::size_t groesse : {std::size_t{100}, std::size_t{70000}}) {
            SCOPED_TRACE(testing::Message() << int(anfang[1]) << " " << groesse);
            std::vector<uint8_t> bytes = anfang;
            bytes.resize(groesse, 0x55);
            SchreibeBytes(t / "x.jpg", bytes);
            const Ergebnis e = VerarbeitePfade((t / "x.jpg").string(), (t / "klein_x.jpg").string(), {600, 60});
            EXPECT_EQ(e.uebersprungen, Auslassung::KeinJpeg);
            EXPECT_FALSE(e.kopiert);
            EXPECT_FALSE(fs::exists(t / "klein_x.jpg"));
        }
}

// A request to end that holds when a file comes up: nothing is read or
// written, and the work ends with Abgebrochen, which is no file's error.
TEST(VerarbeiteDatei, AbbruchSchreibtNichts) {
    TempOrdner t;
    SchreibeBytes(t / "klein.jpg", ErzeugeJpeg({}));
    SchreibeBytes(t / "gross.jpg", ErzeugeJpeg({.breite = 800, .hoehe = 600, .muster = Muster::Rauschen}));
    std::atomic<bool> stop{true};
    const Abbruch abbruch{&stop, nullptr};
    for (const char* name : {"klein.jpg", "gross.jpg"}) {
        SCOPED_TRACE(name);
        const Ausgabeordner ordner = Zielordner(t.Pfad());
        const Quellordner quellen(t.Str());
        EXPECT_THROW(VerarbeiteDatei(quellen, name, ordner, "klein_" + std::string(name), {600, 60}, nullptr, &abbruch),
                     Abgebrochen);
        EXPECT_FALSE(fs::exists(t / ("klein_" + std::string(name))));
    }
}

TEST(VerarbeiteDatei, VerkleinertUnterDieZielgroesse) {
    TempOrdner t;
    JpegOptionen o;
    o.breite = 1000;
    o.hoehe = 700;
    o.muster = Muster::Rauschen;
    o.qualitaet = 95;
    SchreibeBytes(t / "gross.jpg", ErzeugeJpeg(o));
    const auto vorher = LeseBytes(t / "gross.jpg");
    const auto zeitVorher = fs::last_write_time(t / "gross.jpg");

    Ergebnis e = VerarbeitePfade((t / "gross.jpg").string(), (t / "klein_gross.jpg").string(), {600, 60});
    EXPECT_FALSE(e.kopiert);
    EXPECT_GT(e.versuche, 1);
    EXPECT_LT(fs::file_size(t / "klein_gross.jpg"), 60000u);
    Jpegbild aus = LoadJpeg((t / "klein_gross.jpg").string());
    EXPECT_EQ(Pixelbreite(aus), 600);
    EXPECT_EQ(Pixelhoehe(aus), 420);
    // The source is never touched.
    EXPECT_EQ(LeseBytes(t / "gross.jpg"), vorher);
    EXPECT_EQ(fs::last_write_time(t / "gross.jpg"), zeitVorher);
    // Nothing but the output is left in the folder (no temporary file).
    EXPECT_EQ(std::distance(fs::directory_iterator(t.Pfad()), fs::directory_iterator()), 2);
}

TEST(VerarbeiteDatei, EinVersuchWennQualitaet100SchonReicht) {
    TempOrdner t;
    JpegOptionen o;
    o.breite = 500;
    o.hoehe = 400;
    auto bytes = ErzeugeJpeg(o);
    // Padding after the end of the picture makes the file larger than the
    // target while its pixels encode far below it.
    bytes.resize(100000, 0);
    SchreibeBytes(t / "a.jpg", bytes);
    Ergebnis e = VerarbeitePfade((t / "a.jpg").string(), (t / "k.jpg").string(), {600, 60});
    EXPECT_FALSE(e.kopiert);
    EXPECT_EQ(e.versuche, 1);
    EXPECT_EQ(e.qualitaet, 100);
    // Within the pixel size: not scaled.
    EXPECT_EQ(e.breite, 500);
    EXPECT_EQ(e.hoehe, 400);
    EXPECT_LT(fs::file_size(t / "k.jpg"), 60000u);
}

TEST(VerarbeiteDatei, QualitaetsSucheEndetBeiQualitaet1) {
    TempOrdner t;
    JpegOptionen o;
    o.breite = 900;
    o.hoehe = 900;
    o.muster = Muster::Rauschen;
    SchreibeBytes(t / "rauschen.jpg", ErzeugeJpeg(o));
    // Even quality 1 of 600 x 600 noise is far above 1 kB: the smallest
    // encoding is written and the search ends.
    Ergebnis e = VerarbeitePfade((t / "rauschen.jpg").string(), (t / "k.jpg").string(), {600, 1});
    EXPECT_EQ(e.qualitaet, 1);
    EXPECT_GT(fs::file_size(t / "k.jpg"), 1000u);
    EXPECT_EQ(static_cast<int64_t>(fs::file_size(t / "k.jpg")), e.bytes);
}

TEST(VerarbeiteDatei, UngueltigeFeldwerteSchreibenNichts) {
    TempOrdner t;
    SchreibeBytes(t / "a.jpg", ErzeugeJpeg({}));
    struct Fall {
        Vorgaben v;
        const char* text;
    } faelle[] = {
        {{600, 0}, "Die Zielgröße von 0 kB ist ungültig. Bitte mindestens 1 kB eingeben!"},
        {{600, -5}, "Die Zielgröße von -5 kB ist ungültig. Bitte mindestens 1 kB eingeben!"},
        {{0, 60}, "Die Pixelgröße von 0 ist ungültig. Bitte mindestens 1 Pixel eingeben!"},
        {{-20, 60}, "Die Pixelgröße von -20 ist ungültig. Bitte mindestens 1 Pixel eingeben!"},
    };
    for (const auto& f : faelle) {
        try {
            VerarbeitePfade((t / "a.jpg").string(), (t / "k.jpg").string(), f.v);
            ADD_FAILURE() << "no error for " << f.text;
        } catch (const Eingabefehler& e) {
            EXPECT_STREQ(e.what(), f.text);
        }
        EXPECT_FALSE(fs::exists(t / "k.jpg"));
    }
}

// A name of the chosen folder that opens no file is the file's error,
// with the system's reason as its code.
TEST(VerarbeiteDatei, FehlerBeimOeffnenDerQuelle) {
    TempOrdner t;
    SchreibeBytes(t / "datei", {'x'});
    fs::create_directory(t / "Ordner.jpg");
    const Quellordner quellen(t.Str());
    const Ausgabeordner ziel = Zielordner(t.Pfad());
    struct Fall {
        const char* name;
        int code;
        const char* text;
    } faelle[] = {
        {"fehlt.jpg", 2, texte::kDateiNichtGefunden},
        {"Ordner.jpg/x/a.jpg", 2, texte::kDateiNichtGefunden},
        {"datei/a.jpg", 3, texte::kUngueltigerDateiname},
    };
    for (const auto& f : faelle) {
        try {
            VerarbeiteDatei(quellen, f.name, ziel, "k.jpg", {});
            ADD_FAILURE() << f.name;
        } catch (const Dateifehler& e) {
            EXPECT_EQ(e.Fehlercode, f.code) << f.name;
            EXPECT_STREQ(e.what(), f.text);
        }
    }
    // A folder is no error: it is skipped, and nothing is written.
    EXPECT_EQ(VerarbeiteDatei(quellen, "Ordner.jpg", ziel, "k.jpg", {}).uebersprungen, Auslassung::Ordner);
    EXPECT_FALSE(fs::exists(t / "k.jpg"));
}

TEST(VerarbeiteDatei, SchreibgeschuetzteQuelleWirdGelesen) {
    TempOrdner t;
    SchreibeBytes(t / "a.jpg", ErzeugeJpeg({}));
    ::chmod((t / "a.jpg").c_str(), 0444);
    EXPECT_TRUE(VerarbeitePfade((t / "a.jpg").string(), (t / "k.jpg").string(), {}).kopiert);
}

// The output folder taken away during the run: both kinds of output fail
// naming the output.
TEST(VerarbeiteDatei, SchreibfehlerNenntDieAusgabe) {
    TempOrdner t;
    SchreibeBytes(t / "klein.jpg", ErzeugeJpeg({}));
    SchreibeBytes(t / "gross.jpg", ErzeugeJpeg({.breite = 800, .hoehe = 600, .muster = Muster::Rauschen}));
    const Quellordner quellen(t.Str());
    const Ausgabeordner ziel = Zielordner(t / "K");
    fs::remove(t / "K");
    for (const char* name : {"klein.jpg", "gross.jpg"}) {
        const std::string ausgabe = (t / "K" / name).string();
        try {
            VerarbeiteDatei(quellen, name, ziel, name, {600, 60});
            ADD_FAILURE() << name;
        } catch (const Fehler& e) {
            EXPECT_NE(std::string(e.what()).find(ausgabe), std::string::npos) << e.what();
        }
    }
}

TEST(VerarbeiteDatei, VorhandeneAusgabeWirdErsetzt) {
    TempOrdner t;
    SchreibeBytes(t / "a.jpg", ErzeugeJpeg({}));
    SchreibeBytes(t / "k.jpg", std::vector<uint8_t>(100000, 'y'));
    VerarbeitePfade((t / "a.jpg").string(), (t / "k.jpg").string(), {});
    EXPECT_EQ(LeseBytes(t / "k.jpg"), LeseBytes(t / "a.jpg"));
}

// A picture that is not reduced but turned upright holds its turned copy
// beside its pixels, and the quality search its attempts: the memory
// budget counts both, and lets everything go at the end.
TEST(VerarbeiteDatei, BudgetZaehltGedrehteKopieUndKodierpuffer) {
    TempOrdner t;
    SchreibeBytes(t / "a.jpg", ErzeugeJpeg({.breite = 2000, .hoehe = 1500, .orientierung = 6, .muster = Muster::Rauschen}));
    const Ergebnis e = VerarbeitePfade((t / "a.jpg").string(), (t / "k.jpg").string(), {3000, 200});
    EXPECT_EQ(e.breite, 1500);
    EXPECT_FALSE(e.kopiert);
    const uint64_t pixel = uint64_t{2000} * 1500 * 3;
    // The pixels and their turned copy; then the pixels and two attempts.
    EXPECT_GE(Speicherbudget::Prozess().Hoechststand(), 3 * pixel);
    EXPECT_EQ(Speicherbudget::Prozess().Belegt(), 0u);
}

TEST(VerarbeiteDatei, ExifAusrichtungWirdAngewandt) {
    // Stored sideways (1200 x 800) with the picture's top-left quadrant red.
    struct Fall {
        int orientierung;
        int breite, hoehe;                 // of the upright output
        std::array<int, 3> obenLinks, obenRechts;
    } faelle[] = {
        {1, 600, 400, {255, 0, 0}, {0, 255, 0}},
        {2, 600, 400, {0, 255, 0}, {255, 0, 0}},
        {3, 600, 400, {255, 255, 255}, {0, 0, 255}},
        {6, 400, 600, {0, 0, 255}, {255, 0, 0}},
        {8, 400, 600, {0, 255, 0}, {255, 255, 255}},
    };
    for (const auto& f : faelle) {
        TempOrdner t;
        JpegOptionen o;
        o.breite = 1200;
        o.hoehe = 800;
        o.muster = Muster::Quadranten;
        o.orientierung = f.orientierung;
        SchreibeBytes(t / "a.jpg", ErzeugeJpeg(o));
        Ergebnis e = VerarbeitePfade((t / "a.jpg").string(), (t / "k.jpg").string(), {600, 1});
        EXPECT_EQ(e.breite, f.breite) << f.orientierung;
        EXPECT_EQ(e.hoehe, f.hoehe) << f.orientierung;
        Jpegbild aus = Dekodiert(LeseBytes(t / "k.jpg"));
        ASSERT_EQ(Pixelbreite(aus), f.breite);
        EXPECT_TRUE(Nahe(Farbe(aus.Pixel()->Daten(), 20, 20), f.obenLinks)) << f.orientierung;
        EXPECT_TRUE(Nahe(Farbe(aus.Pixel()->Daten(), f.breite - 20, 20), f.obenRechts)) << f.orientierung;
        // No marker of the source reaches the output.
        EXPECT_TRUE(aus.Daten().exif.empty());
    }
}
