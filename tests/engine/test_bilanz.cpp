// SPDX-License-Identifier: GPL-3.0-or-later
// What a run counts for its end: the outputs by kind with the bytes of
// their sources and their own, the sum over several runs, and the time left
// that both front ends show.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "FakeGastgeber.h"
#include "Testbilder.h"
#include "engine/Lauf.h"
#include "engine/Restzeit.h"

using namespace quendrix;
using namespace quendrix::test;
namespace fs = std::filesystem;

TEST(Restzeit, MittelDerFertigenJeOffeneDatei) {
    using std::chrono::milliseconds;
    struct Fall {
        milliseconds vergangen;
        std::size_t fertig, gesamt;
        std::optional<int64_t> sekunden;
    } faelle[] = {
        {milliseconds(0), 0, 10, std::nullopt},       // no measure yet
        {milliseconds(5000), 0, 10, std::nullopt},
        {milliseconds(10000), 1, 10, 90},
        {milliseconds(10000), 4, 10, 15},
        {milliseconds(1000), 3, 4, 0},                // a third of a second
        {milliseconds(1600), 3, 4, 1},                // rounded
        {milliseconds(120000), 1, 3, 240},
        {milliseconds(9000), 10, 10, std::nullopt},   // done
        {milliseconds(9000), 12, 10, std::nullopt},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(Restsekunden(f.vergangen, f.fertig, f.gesamt), f.sekunden)
            << f.vergangen.count() << " ms, " << f.fertig << "/" << f.gesamt;
}

// Shrunk, copied, skipped, cut: the balance counts the outputs by kind and
// adds up the bytes of their sources and of the outputs as they lie in
// "Komprimiert"; a skipped file counts neither.
TEST(Bilanz, ZaehltAusgabenUndIhreBytes) {
    TempOrdner t;
    SchreibeBytes(t / "gross.jpg", ErzeugeJpeg({.breite = 1200, .hoehe = 900, .muster = Muster::Rauschen, .saat = 3}));
    SchreibeBytes(t / "klein.jpg", ErzeugeJpeg({}));
    SchreibeBytes(t / "text.jpg", {'k', 'e', 'i', 'n'});
    const std::vector<uint8_t> ganz = ErzeugeJpeg({.breite = 900, .hoehe = 700, .muster = Muster::Rauschen, .saat = 4});
    SchreibeBytes(t / "halb.jpg", std::vector<uint8_t>(ganz.begin(), ganz.begin() + ganz.size() / 2));
    for (const int threads : {1, 2}) {
        SCOPED_TRACE(threads);
        FakeGastgeber g;
        g.Zeige(t.Str());
        Laufweise weise;
        weise.faeden = threads;
        ASSERT_EQ(Stapellauf(g).Starte({}, weise).ende, Laufende::Fertig);
        EXPECT_EQ(g.bilanz.verkleinert, 2);  // gross, halb
        EXPECT_EQ(g.bilanz.kopiert, 1);
        EXPECT_EQ(g.bilanz.uebersprungen.size(), 1u);
        EXPECT_EQ(g.bilanz.beschaedigt.size(), 1u);
        int64_t quellen = 0, ausgaben = 0;
        for (const char* n : {"gross.jpg", "klein.jpg", "halb.jpg"}) {
            quellen += static_cast<int64_t>(fs::file_size(t / n));
            ausgaben += static_cast<int64_t>(fs::file_size(t / "Komprimiert" / (std::string("klein_") + n)));
        }
        EXPECT_EQ(g.bilanz.quellBytes, quellen);
        EXPECT_EQ(g.bilanz.ausgabeBytes, ausgaben);
        fs::remove_all(t / "Komprimiert");
    }
}

// The balance of a tree's folders, one after the other: lists in order,
// numbers added.
TEST(Bilanz, SummeUeberMehrereLaeufe) {
    Bilanz erste;
    erste.verkleinert = 3;
    erste.kopiert = 1;
    erste.quellBytes = 9000000;
    erste.ausgabeBytes = 200000;
    erste.uebersprungen.push_back({2, "a.jpg", Auslassung::KeinJpeg});
    Bilanz zweite;
    zweite.verkleinert = 2;
    zweite.quellBytes = 5000000;
    zweite.ausgabeBytes = 100000;
    zweite.uebersprungen.push_back({0, "b.jpg", Auslassung::Ordner});
    zweite.beschaedigt.push_back({1, "c.jpg"});
    zweite.ueberZiel.push_back({1, "c.jpg", 70000, 60});
    zweite.fehlgeschlagen.push_back({3, "d.jpg", {}});
    erste += zweite;
    EXPECT_EQ(erste.verkleinert, 5);
    EXPECT_EQ(erste.kopiert, 1);
    EXPECT_EQ(erste.quellBytes, 14000000);
    EXPECT_EQ(erste.ausgabeBytes, 300000);
    ASSERT_EQ(erste.uebersprungen.size(), 2u);
    EXPECT_EQ(erste.uebersprungen[1].name, "b.jpg");
    EXPECT_EQ(erste.beschaedigt.size(), 1u);
    EXPECT_EQ(erste.ueberZiel.size(), 1u);
    EXPECT_EQ(erste.fehlgeschlagen.size(), 1u);
}
