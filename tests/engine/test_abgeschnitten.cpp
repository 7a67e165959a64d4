// SPDX-License-Identifier: GPL-3.0-or-later
// Photos cut off in a copy, and files that are no photo to decode: each
// gives its output or is named with its reason, and the run goes on.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FakeGastgeber.h"
#include "Testbilder.h"
#include "engine/Lauf.h"
#include "image/Aufbau.h"
#include "image/Bild.h"
#include "image/Speicherbudget.h"
#include "referenz/Pfade.h"

using namespace quendrix;
using namespace quendrix::test;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// The file up to `prozent` per cent of its scans' data (from the first
// scan's header to the end marker).
Bytes Abgeschnitten(const Bytes& ganz, int prozent) {
    const std::optional<Zerlegung> z = ZerlegeJpeg(ganz, false);
    EXPECT_TRUE(z && z->endeGefunden);
    const std::size_t daten = z->ende - 2 - z->datenAb;
    return Bytes(ganz.begin(), ganz.begin() + static_cast<std::ptrdiff_t>(z->datenAb + daten * prozent / 100));
}

std::vector<std::string> Namen(const std::vector<Vermerkt>& liste) {
    std::vector<std::string> namen;
    for (const Vermerkt& v : liste) namen.push_back(v.name);
    return namen;
}

}  // namespace

// A photo cut off anywhere in its scans, baseline or progressive, copied or
// shrunk, gives an output named damaged (the rows it lacks are grey), and
// the next photo is done. A smooth photo spends few bits on a block, so
// the first cuts hold far less than a bit for each of its blocks.
TEST(Abgeschnitten, JederSchnittGibtSeineAusgabe) {
    for (const bool progressiv : {false, true}) {
        const Bytes ganz = ErzeugeJpeg({.breite = 2400, .hoehe = 1800, .progressiv = progressiv});
        const Bytes danach = ErzeugeJpeg({.breite = 800, .hoehe = 600, .muster = Muster::Rauschen});
        for (const int prozent : {1, 3, 10, 60}) {
            const Bytes schnitt = Abgeschnitten(ganz, prozent);
            for (const bool kopie : {true, false}) {
                SCOPED_TRACE(testing::Message() << (progressiv ? "progressiv " : "baseline ") << prozent << " % "
                                                << (kopie ? "kopiert" : "verkleinert"));
                TempOrdner t;
                SchreibeBytes(t / "a.jpg", schnitt);
                SchreibeBytes(t / "b.jpg", danach);
                FakeGastgeber g;
                g.Zeige(t.Str());
                ASSERT_GT(schnitt.size(), 1000u);
                Stapellauf lauf(g);
                // Below the cut file, or above it: a shrink or a copy.
                EXPECT_EQ(lauf.Starte({.pixel = 100, .kB = kopie ? 10000 : 1}).ende, Laufende::Fertig);
                ASSERT_EQ(g.ergebnisse.size(), 2u);
                EXPECT_EQ(g.ergebnisse[0].kopiert, kopie);
                EXPECT_EQ(Namen(g.bilanz.beschaedigt), std::vector<std::string>{"a.jpg"});
                EXPECT_TRUE(g.bilanz.uebersprungen.empty());
                const Bytes ausgabe = LeseBytes(t / "Komprimiert" / "klein_a.jpg");
                EXPECT_EQ(ausgabe, kopie ? schnitt : ausgabe);
                if (!kopie) {
                    Jpegbild bild = LadeJpegAusSpeicher(ausgabe);
                    EXPECT_EQ(Pixelbreite(bild), 100);
                }
                EXPECT_TRUE(fs::exists(t / "Komprimiert" / "klein_b.jpg"));
            }
        }
    }
}

// Pipes, devices and links to them under JPG names are no photos: skipped
// with their reason (a link out of the folder with that one, unless every
// link is followed), and the run goes on.
TEST(Abgeschnitten, SonderdateienWerdenUebersprungen) {
    for (const bool alleFolgen : {false, true}) {
        SCOPED_TRACE(alleFolgen ? "alle Links" : "Links im Ordner");
        TempOrdner t;
        ASSERT_EQ(::mkfifo((t / "a_pipe.jpg").c_str(), 0600), 0);
        fs::create_symlink("/dev/null", t / "b_null.jpg");
        fs::create_directory(t / "unter");
        ASSERT_EQ(::mkfifo((t / "unter" / "rohr").c_str(), 0600), 0);
        fs::create_symlink("unter/rohr", t / "c_rohr.jpg");
        SchreibeBytes(t / "d.jpg", ErzeugeJpeg({.breite = 900, .hoehe = 700, .muster = Muster::Rauschen}));
        FakeGastgeber g;
        g.Zeige(t.Str());
        Stapellauf lauf(g);
        EXPECT_EQ(lauf.Starte({}, {.alleLinksFolgen = alleFolgen}).ende, Laufende::Fertig);
        ASSERT_EQ(g.bilanz.uebersprungen.size(), 3u);
        EXPECT_EQ(Namen(g.bilanz.uebersprungen), (std::vector<std::string>{"a_pipe.jpg", "b_null.jpg", "c_rohr.jpg"}));
        EXPECT_EQ(g.bilanz.uebersprungen[0].grund, Auslassung::KeineDatei);
        EXPECT_EQ(g.bilanz.uebersprungen[1].grund, alleFolgen ? Auslassung::KeineDatei : Auslassung::Ausserhalb);
        EXPECT_EQ(g.bilanz.uebersprungen[2].grund, Auslassung::KeineDatei);
        EXPECT_TRUE(fs::exists(t / "Komprimiert" / "klein_d.jpg"));
        EXPECT_FALSE(fs::exists(t / "Komprimiert" / "klein_a_pipe.jpg"));
    }
}

// A small progressive grey file whose frame header claims 20000 x 20000,
// its last scan repeated `mehr` times, `fuellung` bytes of comments before
// its end: files that cost a decoder of their frame hundreds of megabytes.
Bytes GrosserKopf(int mehr, std::size_t fuellung) {
    const Bytes b = ErzeugeJpeg({.breite = 96, .hoehe = 64, .komponenten = 1, .progressiv = true});
    const Zerlegung z = *ZerlegeJpeg(b, false);
    Abschnitt rahmen{}, letzter{};
    for (const Abschnitt& a : z.abschnitte) {
        if (a.marker == 0xC2) rahmen = a;
        if (a.marker == 0xDA) letzter = a;
    }
    Bytes neu(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(letzter.ende));
    for (int k = 0; k < mehr; ++k)
        neu.insert(neu.end(), b.begin() + static_cast<std::ptrdiff_t>(letzter.anfang),
                   b.begin() + static_cast<std::ptrdiff_t>(letzter.ende));
    for (std::size_t rest = fuellung; rest > 0;) {
        const std::size_t n = std::min<std::size_t>(rest, 65533);
        neu.insert(neu.end(), {0xFF, 0xFE, uint8_t((n + 2) >> 8), uint8_t((n + 2) & 0xFF)});
        neu.insert(neu.end(), n, 'x');
        rest -= n;
    }
    neu.insert(neu.end(), {0xFF, 0xD9});
    for (std::size_t i : {rahmen.anfang + 5, rahmen.anfang + 7}) {
        neu[i] = 20000 >> 8;
        neu[i + 1] = 20000 & 0xFF;
    }
    return neu;
}

// Judged by their structure before any memory is taken for their frame:
// too few data for a frame above 200 megapixels, too many scans, or scans
// that cost far more work than the file pays for. Each is skipped with its
// reason and the run goes on; the memory budget never held more than the
// file's bytes, far below what the frame's coefficients would take.
TEST(Abgeschnitten, AbgelehntVorDemSpeicher) {
    constexpr uint64_t kKoeffizienten = uint64_t{2500} * 2500 * 128;
    ASSERT_LT(Speicherbudget::Prozess().Hoechststand(), kKoeffizienten) << "alleine laufen lassen";
    // 800 kB pay for a bit per block of the frame.
    const struct {
        int mehr;
        std::size_t fuellung;
        Auslassung grund;
    } faelle[] = {{0, 2000, Auslassung::ZuWenigDaten},
                  {70, 800000, Auslassung::ZuVieleScans},
                  {20, 800000, Auslassung::ZuVielArbeit}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(static_cast<int>(f.grund));
        TempOrdner t;
        const Bytes bombe = GrosserKopf(f.mehr, f.fuellung);
        SchreibeBytes(t / "a.jpg", bombe);
        SchreibeBytes(t / "b.jpg", ErzeugeJpeg({}));
        FakeGastgeber g;
        g.Zeige(t.Str());
        Stapellauf lauf(g);
        EXPECT_EQ(lauf.Starte({.kB = 1}).ende, Laufende::Fertig) << g.protokoll.back();
        ASSERT_EQ(g.bilanz.uebersprungen.size(), 1u);
        EXPECT_EQ(g.bilanz.uebersprungen[0].name, "a.jpg");
        EXPECT_EQ(g.bilanz.uebersprungen[0].grund, f.grund);
        EXPECT_TRUE(fs::exists(t / "Komprimiert" / "klein_b.jpg"));
        EXPECT_FALSE(fs::exists(t / "Komprimiert" / "klein_a.jpg"));
        EXPECT_LE(Speicherbudget::Prozess().Hoechststand(), bombe.size() + (uint64_t{1} << 20));
    }
}

// What follows a photo's end marker is never read for a shrink: a photo
// padded with 64 MiB gives the output of the photo alone, and the memory
// budget never held the padding.
TEST(Abgeschnitten, NachDemEndeWirdNichtsGelesen) {
    constexpr uint64_t kFuellung = uint64_t{64} << 20;
    ASSERT_LT(Speicherbudget::Prozess().Hoechststand(), kFuellung) << "alleine laufen lassen";
    TempOrdner t;
    const Bytes foto = ErzeugeJpeg({.breite = 900, .hoehe = 700, .muster = Muster::Rauschen});
    SchreibeBytes(t / "a.jpg", foto);
    SchreibeBytes(t / "b.jpg", foto);
    // Without blocks on the disk: the padding reads as zeros.
    ASSERT_EQ(::truncate((t / "b.jpg").c_str(), static_cast<off_t>(foto.size() + kFuellung)), 0);
    Vorgaben v;
    v.kB = 30;
    const Ergebnis a = VerarbeitePfade(t / "a.jpg", t / "Komprimiert" / "klein_a.jpg", v);
    const Ergebnis b = VerarbeitePfade(t / "b.jpg", t / "Komprimiert" / "klein_b.jpg", v);
    EXPECT_FALSE(b.beschaedigt);
    EXPECT_EQ(b.bytes, a.bytes);
    EXPECT_EQ(LeseBytes(t / "Komprimiert" / "klein_b.jpg"), LeseBytes(t / "Komprimiert" / "klein_a.jpg"));
    EXPECT_LT(Speicherbudget::Prozess().Hoechststand(), kFuellung);
}
