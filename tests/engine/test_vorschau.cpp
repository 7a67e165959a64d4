// SPDX-License-Identifier: GPL-3.0-or-later
// The preview makes what the run writes, byte for byte, and writes nothing.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <filesystem>
#include <set>
#include <string>

#include "Hilfen.h"
#include "engine/Vorschau.h"
#include "platform/Fehler.h"
#include "referenz/Pfade.h"

using namespace quendrix;
using namespace quendrix::test;
namespace fs = std::filesystem;

namespace {

// Collects the bare names in a sorted set, so two listings compare equal whatever order the folder
// is read in. Names that start with a dot are included, so a temporary file left behind would show
// as a difference.
std::set<std::string> Liste(const fs::path& ordner) {
    std::set<std::string> namen;
    for (const auto& e : fs::directory_iterator(ordner)) namen.insert(e.path().filename().string());
    return namen;
}

// JPEG is lossy, so a flat colour does not come back exactly. Each channel may be off by up to 40:
// for {255, 0, 0} a red of 215 still passes and 214 fails.
bool Nahe(std::array<uint8_t, 3> a, std::array<int, 3> b) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > 40) return false;
    return true;
}

// The colours of the picture's top-left and top-right corner.
void ZeigtOben(const Jpegbild& bild, std::array<int, 3> links, std::array<int, 3> rechts, const char* fall) {
    // Guards the dereference below. A failed ASSERT leaves only this helper, so the calling test
    // goes on with its next check.
    ASSERT_TRUE(bild.HatPixel()) << fall;
    const Pixeldaten& p = bild.Pixel()->Daten();
    EXPECT_TRUE(Nahe(Farbe(p, 5, 5), links)) << fall;
    // breite - 6 mirrors column 5: at a width of 320 it is column 314, five in from the last one,
    // 319.
    EXPECT_TRUE(Nahe(Farbe(p, p.breite - 6, 5), rechts)) << fall;
}

}  // namespace

TEST(Vorschau, GleicheBytesWieDerLaufUndNichtsGeschrieben) {
    struct Fall {
        const char* name;
        JpegOptionen quelle;
        Vorgaben vorgaben;
        bool kopiert;
        // vorher follows the four-times rule: an output 300 wide gives 1200 of the source's 1600.
        // For the 450 x 600 output four times would be 1800 x 2400, more than the source has, so
        // the whole 900 x 1200 is expected. Copied rows leave it empty.
        Groesse original, ausgabe, vorher;  // upright
        // Of the upright picture, for the quadrants (stored: red, green
        // above, blue, white below).
        std::array<int, 3> obenLinks, obenRechts;
    } faelle[] = {
        // The source kept to look at: four times the output's size, or
        // whole when smaller.
        {"verkleinert", {.breite = 1600, .hoehe = 1200, .muster = Muster::Rauschen}, {300, 60}, false, {1600, 1200},
         {300, 225}, {1200, 900}, {}, {}},
        {"kopiert", {.breite = 320, .hoehe = 240, .muster = Muster::Quadranten}, {600, 60}, true, {320, 240},
         {320, 240}, {}, {255, 0, 0}, {0, 255, 0}},
        // A phone's photo stored sideways, to be turned clockwise.
        {"gedreht", {.breite = 1200, .hoehe = 900, .orientierung = 6, .muster = Muster::Quadranten}, {600, 8}, false,
         {900, 1200}, {450, 600}, {900, 1200}, {0, 0, 255}, {255, 0, 0}},
        {"gedreht kopiert", {.breite = 320, .hoehe = 240, .orientierung = 6, .muster = Muster::Quadranten}, {600, 60},
         true, {240, 320}, {240, 320}, {}, {0, 0, 255}, {255, 0, 0}},
    };
    for (const Fall& f : faelle) {
        TempOrdner t;
        SchreibeBytes(t / "q.jpg", ErzeugeJpeg(f.quelle));
        const Vorgaben& vorgaben = f.vorgaben;
        const std::set<std::string> vorher = Liste(t.Pfad());
        const Vorschau v = BerechneVorschau(Quellordner(t.Str()), "q.jpg", vorgaben);
        // Compared before VerarbeitePfade runs, because that writes klein_q.jpg into this same
        // folder.
        EXPECT_EQ(Liste(t.Pfad()), vorher) << f.name;
        // The pictures to look at hold their share of the memory budget.
        EXPECT_GE(Speicherbudget::Prozess().Belegt(), static_cast<uint64_t>(f.ausgabe.breite) * f.ausgabe.hoehe * 3)
            << f.name;

        const Ergebnis e = VerarbeitePfade(t / "q.jpg", t / "klein_q.jpg", vorgaben);
        EXPECT_EQ(v.bytes, LeseBytes(t / "klein_q.jpg")) << f.name;
        EXPECT_EQ(v.ergebnis.kopiert, f.kopiert) << f.name;
        EXPECT_EQ(v.ergebnis.kopiert, e.kopiert) << f.name;
        EXPECT_EQ(v.ergebnis.qualitaet, e.qualitaet) << f.name;
        EXPECT_EQ(v.ergebnis.bytes, e.bytes) << f.name;
        EXPECT_EQ(v.ergebnis.breite, e.breite) << f.name;
        EXPECT_EQ(v.ergebnis.hoehe, e.hoehe) << f.name;
        EXPECT_EQ(v.ergebnis.beschaedigt, e.beschaedigt) << f.name;
        EXPECT_EQ(v.originalBytes, static_cast<int64_t>(fs::file_size(t / "q.jpg"))) << f.name;
        EXPECT_EQ(v.original.breite, f.original.breite) << f.name;
        EXPECT_EQ(v.original.hoehe, f.original.hoehe) << f.name;
        EXPECT_EQ(Pixelbreite(v.nachher), f.ausgabe.breite) << f.name;
        EXPECT_EQ(Pixelhoehe(v.nachher), f.ausgabe.hoehe) << f.name;
        EXPECT_EQ(v.vorher.HatPixel(), !f.kopiert) << f.name;
        // Only the quadrant rows carry expected corner colours; the noise row leaves them empty.
        if (f.quelle.muster == Muster::Quadranten) {
            // Turning clockwise brings the stored lower left (blue) to the top left and the stored
            // top left (red) to the top right, hence the colours in the turned rows.
            ZeigtOben(v.nachher, f.obenLinks, f.obenRechts, f.name);
            if (!f.kopiert) ZeigtOben(v.vorher, f.obenLinks, f.obenRechts, f.name);
        }
        EXPECT_EQ(Pixelbreite(v.vorher), f.vorher.breite) << f.name;
        EXPECT_EQ(Pixelhoehe(v.vorher), f.vorher.hoehe) << f.name;
    }
    // Each v ended with its pass of the loop, so a reservation that outlived its preview would
    // show here.
    EXPECT_EQ(Speicherbudget::Prozess().Belegt(), 0u);
}

// A photo cut off is shrunk with grey where its data end, and named as
// damaged, as the run does.
TEST(Vorschau, BeschaedigtWieImLauf) {
    TempOrdner t;
    std::vector<uint8_t> bytes = ErzeugeJpeg({.breite = 1600, .hoehe = 1200, .muster = Muster::Rauschen});
    // Keeps the first two thirds, so the headers stay readable and the picture data break off.
    bytes.resize(bytes.size() * 2 / 3);
    SchreibeBytes(t / "q.jpg", bytes);
    const Vorschau v = BerechneVorschau(Quellordner(t.Str()), "q.jpg", {600, 60});
    const Ergebnis e = VerarbeitePfade(t / "q.jpg", t / "klein_q.jpg", {600, 60});
    // Both flags are checked for true, because comparing them with each other would also pass if
    // neither way noticed the damage.
    EXPECT_TRUE(v.ergebnis.beschaedigt);
    EXPECT_TRUE(e.beschaedigt);
    EXPECT_EQ(v.bytes, LeseBytes(t / "klein_q.jpg"));
    // Four times 600 is 2400, more than the source's 1600, so the picture before keeps its full
    // width.
    EXPECT_EQ(Pixelbreite(v.vorher), 1600);
}

// A file that is no JPEG is reported through the result's reason, not by an exception, even though
// its name ends in .jpg.
TEST(Vorschau, UebersprungenMitGrundOhneBilder) {
    TempOrdner t;
    SchreibeBytes(t / "q.jpg", {'k', 'e', 'i', 'n', ' ', 'J', 'P', 'E', 'G'});
    const Vorschau v = BerechneVorschau(Quellordner(t.Str()), "q.jpg", {600, 60});
    EXPECT_EQ(v.ergebnis.uebersprungen, Auslassung::KeinJpeg);
    EXPECT_TRUE(v.bytes.empty());
    EXPECT_FALSE(v.nachher.HatPixel());
    EXPECT_EQ(Liste(t.Pfad()), std::set<std::string>{"q.jpg"});
}

TEST(Vorschau, UngueltigeFelderUndAbbruchRechnenNicht) {
    TempOrdner t;
    SchreibeBytes(t / "q.jpg", ErzeugeJpeg({.breite = 1600, .hoehe = 1200, .muster = Muster::Rauschen}));
    const Quellordner quellen(t.Str());
    EXPECT_THROW(BerechneVorschau(quellen, "q.jpg", {0, 60}), Eingabefehler);
    EXPECT_THROW(BerechneVorschau(quellen, "q.jpg", {600, 0}), Eingabefehler);
    // Set before the call, so the request is already there when the preview begins; the valid
    // fields {600, 60} rule out an Eingabefehler.
    std::atomic<bool> stop = true;
    const Abbruch abbruch{&stop};
    EXPECT_THROW(BerechneVorschau(quellen, "q.jpg", {600, 60}, &abbruch), Abgebrochen);
    EXPECT_EQ(Liste(t.Pfad()), std::set<std::string>{"q.jpg"});
    // The calls that threw must have given back whatever memory they had reserved.
    EXPECT_EQ(Speicherbudget::Prozess().Belegt(), 0u);
}
