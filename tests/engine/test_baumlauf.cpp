// SPDX-License-Identifier: GPL-3.0-or-later
// The run over a folder and every folder below it, as both front ends run
// it: the folders' runs one after the other, one clean-up question after a
// stop, and the whole run shown as one (Gesamtlauf).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <string>

#include "FakeGastgeber.h"
#include "Testbilder.h"
#include "engine/Baumlauf.h"
#include "platform/Fehler.h"
#include "platform/Texte.h"

using namespace quendrix;
using namespace quendrix::test;
namespace fs = std::filesystem;

namespace {

// Records the tree's events beside those of its folders' runs.
struct Baumgast : FakeGastgeber {
    // Runs at the end of each folder's run.
    std::function<void()> beiOrdnerende;
    void LaufFertig(const Bilanz& b) override {
        FakeGastgeber::LaufFertig(b);
        if (beiOrdnerende) beiOrdnerende();
    }
    void BaumBeginnt(const std::vector<std::string>& namen) override {
        std::string text = "baum:";
        for (const std::string& n : namen) text += n + ",";
        protokoll.push_back(text);
    }
    void OrdnerBeginnt(const std::string& relativ, const Laufdateien& dateien) override {
        protokoll.push_back("ordner-beginnt:" + relativ + ":" + std::to_string(dateien.eintraege.size()));
    }
    void OrdnerFehlgeschlagen(const std::string& relativ, std::exception_ptr) override {
        protokoll.push_back("ordner-fehler:" + relativ);
    }
    void BaumFertig(std::size_t behandelt) override { protokoll.push_back("baum-fertig:" + std::to_string(behandelt)); }
    void BaumGestoppt() override { protokoll.push_back("baum-gestoppt"); }
};

// A card: DCIM holds no JPG file itself; 100CANON two, 101CANON one and a
// file that is no JPEG, "leer" only a note.
fs::path Karte(const TempOrdner& t) {
    const fs::path d = t / "DCIM";
    for (const char* o : {"100CANON", "101CANON", "leer"}) fs::create_directories(d / o);
    SchreibeBytes(d / "100CANON" / "IMG_1.JPG", ErzeugeJpeg({.saat = 1}));
    SchreibeBytes(d / "100CANON" / "IMG_2.JPG", ErzeugeJpeg({.saat = 2}));
    SchreibeBytes(d / "101CANON" / "IMG_3.JPG", ErzeugeJpeg({.saat = 3}));
    SchreibeBytes(d / "101CANON" / "kaputt.jpg", {'k', 'e', 'i', 'n'});
    SchreibeBytes(d / "leer" / "notiz.txt", {'x'});
    return d;
}

Baumausgang Laufe(const fs::path& ordner, IGastgeber& gast, const std::atomic<bool>* stop = nullptr) {
    Laufweise weise;
    weise.stop = stop;
    return FuehreBaumlaufAus(Quellordner(ordner.string()), Vorgaben{}, weise, gast);
}

}  // namespace

// Each folder with JPG files as a run over it alone, into its own
// "Komprimiert", its events between the tree's; no "Komprimiert" where
// there is nothing to put.
TEST(Baumlauf, JederOrdnerFuerSich) {
    TempOrdner t;
    const fs::path d = Karte(t);
    Baumgast gast;
    const Baumausgang a = Laufe(d, gast);
    EXPECT_EQ(a.ende, Laufende::Fertig);
    EXPECT_FALSE(a.mitFehlern);
    const std::vector<std::string> erwartet = {
        "baum:100CANON/IMG_1.JPG,100CANON/IMG_2.JPG,101CANON/IMG_3.JPG,101CANON/kaputt.jpg,",
        "ordner-beginnt:100CANON:2", "beginnt:2", "an:0", "datei:0", "fertig:0", "an:1", "datei:1", "fertig:1",
        "lauf-fertig",
        "ordner-beginnt:101CANON:2", "beginnt:2", "an:0", "datei:0", "fertig:0", "an:1", "datei:1", "fertig:1",
        "lauf-fertig",
        "baum-fertig:2"};
    EXPECT_EQ(gast.protokoll, erwartet);
    for (const char* aus : {"100CANON/Komprimiert/klein_IMG_1.JPG", "100CANON/Komprimiert/klein_IMG_2.JPG",
                            "101CANON/Komprimiert/klein_IMG_3.JPG"})
        EXPECT_TRUE(fs::exists(d / aus)) << aus;
    EXPECT_FALSE(fs::exists(d / "Komprimiert"));
    EXPECT_FALSE(fs::exists(d / "leer" / "Komprimiert"));
}

// A stop in the second folder, or between the two: one question for the
// whole tree, after which a yes deletes the outputs of the first folder
// too, a no keeps them.
TEST(Baumlauf, EinStoppEineFrageFuerAlleOrdner) {
    for (const bool zwischen : {false, true})
        for (const bool ja : {true, false}) {
            SCOPED_TRACE(testing::Message() << (zwischen ? "zwischen den Ordnern, " : "im Ordner, ")
                                            << (ja ? "ja" : "nein"));
            TempOrdner t;
            const fs::path d = Karte(t);
            std::atomic<bool> stop = false;
            Baumgast gast;
            gast.loeschen = ja;
            // The second file of 101CANON is the tree's fourth turn.
            gast.beiEreignissen = [&](int n) {
                if (!zwischen && n == 4) stop = true;
            };
            gast.beiOrdnerende = [&] {
                if (zwischen) stop = true;
            };
            const Baumausgang a = Laufe(d, gast, &stop);
            EXPECT_EQ(a.ende, Laufende::Gestoppt);
            EXPECT_EQ(std::count(gast.protokoll.begin(), gast.protokoll.end(), "frage:" + d.string()), 1);
            EXPECT_EQ(std::count(gast.protokoll.begin(), gast.protokoll.end(), "gestoppt"), 1);
            EXPECT_EQ(gast.protokoll.back(), "baum-gestoppt");
            EXPECT_EQ(fs::exists(d / "100CANON" / "Komprimiert"), !ja);
            EXPECT_EQ(fs::exists(d / "101CANON" / "Komprimiert"), !ja && !zwischen);
        }
}

// The window's view: one run over all files of the tree, numbered through,
// named relative to the chosen folder, with one end carrying the balance of
// every folder; after a stop one question and one end too.
TEST(Baumlauf, GesamtlaufZeigtEinenLauf) {
    TempOrdner t;
    const fs::path d = Karte(t);
    FakeGastgeber fenster;
    Gesamtlauf gesamt(fenster, false);
    EXPECT_EQ(Laufe(d, gesamt).ende, Laufende::Fertig);
    std::vector<std::string> erwartet = {"beginnt:4"};
    const std::vector<std::string> dateien = Dateiereignisse(0, 4);
    erwartet.insert(erwartet.end(), dateien.begin(), dateien.end());
    erwartet.push_back("lauf-fertig");
    EXPECT_EQ(fenster.protokoll, erwartet);
    ASSERT_EQ(fenster.bilanz.uebersprungen.size(), 1u);
    EXPECT_EQ(fenster.bilanz.uebersprungen[0].name, "101CANON/kaputt.jpg");
    EXPECT_EQ(fenster.bilanz.uebersprungen[0].index, 3u);

    // Stopped in the second folder.
    TempOrdner t2;
    const fs::path d2 = Karte(t2);
    std::atomic<bool> stop = false;
    FakeGastgeber gestoppt;
    gestoppt.beiEreignissen = [&](int n) {
        if (n == 4) stop = true;
    };
    Gesamtlauf gesamt2(gestoppt, false);
    EXPECT_EQ(Laufe(d2, gesamt2, &stop).ende, Laufende::Gestoppt);
    erwartet = {"beginnt:4"};
    const std::vector<std::string> vorher = Dateiereignisse(0, 3);
    erwartet.insert(erwartet.end(), vorher.begin(), vorher.end());
    erwartet.insert(erwartet.end(), {"an:3", "gestoppt", "frage:" + d2.string(), "nach-stopp"});
    EXPECT_EQ(gestoppt.protokoll, erwartet);
}

// A folder that cannot be read ends the run there, named relative to the
// chosen folder; going on after errors, the folders after it are treated.
TEST(Baumlauf, OrdnerFehlerEndetDenLauf) {
    for (const bool weiter : {false, true}) {
        SCOPED_TRACE(weiter ? "weiter" : "Ende");
        TempOrdner t;
        const fs::path w = t / "baum";
        std::string tief = "B";
        for (int i = 1; i <= 64; ++i) tief += "/e" + std::to_string(i);
        fs::create_directories(w / tief);
        fs::create_directories(w / "C");
        SchreibeBytes(w / "A.jpg", ErzeugeJpeg({}));
        SchreibeBytes(w / "C" / "c.jpg", ErzeugeJpeg({}));
        Baumgast gast;
        Laufweise weise;
        weise.weiterNachFehler = weiter;
        const Baumausgang a = FuehreBaumlaufAus(Quellordner(w.string()), Vorgaben{}, weise, gast);
        EXPECT_TRUE(a.mitFehlern);
        EXPECT_EQ(a.ende, weiter ? Laufende::Fertig : Laufende::Fehlgeschlagen);
        EXPECT_NE(std::find(gast.protokoll.begin(), gast.protokoll.end(), "ordner-fehler:" + tief), gast.protokoll.end());
        EXPECT_EQ(fs::exists(w / "C" / "Komprimiert" / "klein_c.jpg"), weiter);
        if (!weiter) {
            EXPECT_EQ(a.fehler.name, tief);
            ASSERT_TRUE(a.fehler.fehler);
        }
        // The window's view: the folder ends the run as a file would.
        FakeGastgeber fenster;
        Gesamtlauf gesamt(fenster, weiter);
        fs::remove_all(w / "C" / "Komprimiert");
        fs::remove_all(w / "Komprimiert");
        FuehreBaumlaufAus(Quellordner(w.string()), Vorgaben{}, weise, gesamt);
        const std::string erwartet = (weiter ? "fehlgeschlagen:" : "lauf-fehler:") + tief;
        EXPECT_NE(std::find(fenster.protokoll.begin(), fenster.protokoll.end(), erwartet), fenster.protokoll.end());
    }
}
