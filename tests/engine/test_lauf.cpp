// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <set>

#include "FakeGastgeber.h"
#include "Testbilder.h"
#include "engine/Lauf.h"
#include "platform/Texte.h"
#include "platform/Fehler.h"

using namespace quendrix;
using namespace quendrix::test;
namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> KleinesJpeg(uint32_t saat = 1) {
    JpegOptionen o;
    o.saat = saat;
    return ErzeugeJpeg(o);
}

// A folder of 5 entries: a subfolder, three small JPG files, a text file.
void LegeFuenfEintraegeAn(const TempOrdner& t) {
    fs::create_directory(t / "Unterordner");
    SchreibeBytes(t / "a.jpg", KleinesJpeg(1));
    SchreibeBytes(t / "B.JPG", KleinesJpeg(2));
    SchreibeBytes(t / "c.Jpg", KleinesJpeg(3));
    SchreibeBytes(t / "notiz.txt", {'x'});
}

}  // namespace

TEST(Fortschritt, PositionenInEinfacherGenauigkeit) {
    struct Fall {
        int n, dateien;
        std::vector<int> positionen;
    } faelle[] = {
        {3, 3, {0, 33, 66}},
        {5, 5, {0, 20, 40, 60, 80}},
        {7, 7, {0, 14, 28, 42, 57, 71, 85}},
        {12, 12, {0, 8, 16, 25, 33, 41, 49, 58, 66, 75, 83, 91}},
        {10, 4, {0, 10, 20, 30}},
        {0, 0, {}},
    };
    for (const auto& f : faelle) EXPECT_EQ(Fortschrittspositionen(f.n, f.dateien), f.positionen) << f.n;
}

TEST(Lauf, VollstaendigerLauf) {
    TempOrdner t;
    LegeFuenfEintraegeAn(t);
    FakeGastgeber g;
    g.Zeige(t.Str());
    Stapellauf lauf(g);
    EXPECT_EQ(lauf.Starte({}).ende, Laufende::Fertig);

    std::vector<std::string> erwartet{"beginnt:5"};
    for (const std::string& e : Dateiereignisse(0, 3)) erwartet.push_back(e);
    erwartet.push_back("lauf-fertig");
    EXPECT_EQ(g.protokoll, erwartet);
    ASSERT_EQ(g.ergebnisse.size(), 3u);
    EXPECT_TRUE(g.ergebnisse[2].kopiert);
    EXPECT_EQ(lauf.Plan.ZielOrdner, t.Str() + "/Komprimiert");
    EXPECT_EQ(lauf.Plan.Namensliste, (std::vector<std::string>{"a.jpg", "B.JPG", "c.Jpg"}));
    // Small files are copied byte for byte, named with the unchanged name.
    for (const char* name : {"a.jpg", "B.JPG", "c.Jpg"})
        EXPECT_EQ(LeseBytes(t / "Komprimiert" / (std::string("klein_") + name)), LeseBytes(t / name)) << name;
    EXPECT_FALSE(fs::exists(t / "Komprimiert" / "klein_notiz.txt"));

    // A second run of the same driver: "Komprimiert" is an entry now, the
    // outputs are replaced.
    g = FakeGastgeber{};
    g.Zeige(t.Str());
    EXPECT_EQ(lauf.Starte({}).ende, Laufende::Fertig);
    EXPECT_EQ(g.protokoll.front(), "beginnt:6");
    EXPECT_EQ(g.protokoll.back(), "lauf-fertig");
}

TEST(Lauf, OrdnerOhneJpgDateien) {
    for (bool leer : {true, false}) {
        TempOrdner t;
        if (!leer) SchreibeBytes(t / "text.txt", {'x'});
        FakeGastgeber g;
        g.Zeige(t.Str());
        Stapellauf(g).Starte({});
        const std::string n = leer ? "0" : "1";
        EXPECT_EQ(g.protokoll, (std::vector<std::string>{"beginnt:" + n, "lauf-fertig"}));
        // Nothing to put there: no folder is made.
        EXPECT_FALSE(fs::exists(t / "Komprimiert"));
    }
}

TEST(Lauf, ZielordnerKannNichtErstelltWerden) {
    TempOrdner t;
    SchreibeBytes(t / "a.jpg", KleinesJpeg());
    SchreibeBytes(t / "Komprimiert", {'x'});  // a file stands in the way
    const fs::path arbeitsordner = fs::current_path();
    fs::current_path(t.Pfad());

    // The plain name of a virtual folder, or no folder, is refused the same
    // way instead of being created relative to the working folder. The box
    // says why below the message.
    const std::string ziel = (t / "Komprimiert").string();
    const struct {
        std::string pfad, grund;
    } faelle[] = {{t.Str(), texte::ZielIstKeinOrdner(ziel)},
                  {"Computer", texte::kKeinOrdnerImDateisystem},
                  {"", texte::kKeinOrdnerImDateisystem}};
    for (const auto& [pfad, grund] : faelle) {
        FakeGastgeber g;
        g.Zeige(t.Str());
        g.ordner = pfad;
        Stapellauf lauf(g);
        lauf.Plan.Namensliste = {"alt.jpg"};
        EXPECT_EQ(lauf.Starte({}).ende, Laufende::OhneZielordner);
        EXPECT_EQ(g.protokoll, (std::vector<std::string>{"beginnt:2", "ordner:" + grund})) << pfad;
        EXPECT_EQ(lauf.Plan.Namensliste, std::vector<std::string>{"alt.jpg"});
    }
    EXPECT_FALSE(fs::exists(t / "Computer"));
    fs::current_path(arbeitsordner);
}

class LaufStop : public ::testing::TestWithParam<bool> {};

TEST_P(LaufStop, StopWaehrendDerErstenDatei) {
    TempOrdner t;
    LegeFuenfEintraegeAn(t);
    fs::create_directory(t / "Komprimiert");
    // An output of a later name from an earlier run, and a foreign file.
    SchreibeBytes(t / "Komprimiert" / "klein_c.Jpg", {'a', 'l', 't'});
    SchreibeBytes(t / "Komprimiert" / "klein_weg.jpg", {'f'});

    FakeGastgeber g;
    g.Zeige(t.Str());
    g.loeschen = GetParam();
    Stapellauf lauf(g);
    // A click during the first file is handled before the second one.
    std::atomic<bool> stop{false};
    g.beiEreignissen = [&](int aufruf) {
        if (aufruf == 2) stop = true;
    };
    EXPECT_EQ(lauf.Starte({}, {.stop = &stop}).ende, Laufende::Gestoppt);

    const std::string ziel = t.Str() + "/Komprimiert";
    EXPECT_EQ(g.protokoll, (std::vector<std::string>{"beginnt:6", "an:0", "datei:0", "fertig:0", "an:1",
                                                    "gestoppt", "frage:" + ziel, "nach-stopp"}));

    const bool ja = GetParam();
    // The clean-up deletes only what this run put in place.
    EXPECT_EQ(lauf.Abgelegt, std::vector<std::string>{"klein_a.jpg"});
    EXPECT_EQ(fs::exists(t / "Komprimiert" / "klein_a.jpg"), !ja);
    EXPECT_EQ(LeseBytes(t / "Komprimiert" / "klein_c.Jpg"), (std::vector<uint8_t>{'a', 'l', 't'}));  // an earlier run's
    EXPECT_FALSE(fs::exists(t / "Komprimiert" / "klein_B.JPG"));     // never written
    EXPECT_TRUE(fs::exists(t / "Komprimiert" / "klein_weg.jpg"));    // not a name of this run
    EXPECT_TRUE(fs::is_directory(t / "Komprimiert"));
}

INSTANTIATE_TEST_SUITE_P(Antworten, LaufStop, ::testing::Bool());

// A stop from outside (a signal, the window's thread) while a file is in
// work ends that file at once: its output is never made, the run stops
// with its question, on one thread or several.
TEST(Lauf, StopVonAussenBeendetDieDateiInArbeit) {
    TempOrdner t;
    for (const char* n : {"a.jpg", "b.jpg", "c.jpg"})
        SchreibeBytes(t / n, ErzeugeJpeg({.breite = 800, .hoehe = 600, .muster = Muster::Rauschen}));
    for (const int threads : {1, 2}) {
        SCOPED_TRACE(threads);
        FakeGastgeber g;
        g.Zeige(t.Str());
        std::atomic<bool> stop{false};
        g.beiDateibeginn = [&](std::size_t k) {
            if (k == 1) stop = true;
        };
        Stapellauf lauf(g);
        Laufweise weise;
        weise.faeden = threads;
        weise.stop = &stop;
        EXPECT_EQ(lauf.Starte({}, weise).ende, Laufende::Gestoppt);
        const std::string ziel = t.Str() + "/Komprimiert";
        ASSERT_GE(g.protokoll.size(), 6u);
        EXPECT_EQ(std::vector<std::string>(g.protokoll.end() - 6, g.protokoll.end()),
                  (std::vector<std::string>{"fertig:0", "an:1", "datei:1", "gestoppt", "frage:" + ziel,
                                            "nach-stopp"}));
        EXPECT_TRUE(fs::exists(t / "Komprimiert" / "klein_a.jpg"));
        EXPECT_FALSE(fs::exists(t / "Komprimiert" / "klein_b.jpg"));
        EXPECT_FALSE(fs::exists(t / "Komprimiert" / "klein_c.jpg"));
        fs::remove_all(t / "Komprimiert");
    }
}

TEST(Lauf, StopMitJaEntferntDenLeerenOrdner) {
    TempOrdner t;
    LegeFuenfEintraegeAn(t);
    FakeGastgeber g;
    g.Zeige(t.Str());
    g.loeschen = true;
    Stapellauf lauf(g);
    std::atomic<bool> stop{false};
    g.beiEreignissen = [&](int aufruf) {
        if (aufruf == 3) stop = true;
    };
    lauf.Starte({}, {.stop = &stop});
    EXPECT_FALSE(fs::exists(t / "Komprimiert"));
    EXPECT_TRUE(fs::exists(t / "a.jpg"));  // sources stay
}

TEST(Lauf, FehlerInEinerDateiBeendetDenLauf) {
    TempOrdner t;
    SchreibeBytes(t / "a.jpg", KleinesJpeg());
    // Larger than the target, so it is decoded: a 12-bit file.
    SchreibeBytes(t / "b.jpg", ZwoelfBitJpeg(70000));
    SchreibeBytes(t / "c.jpg", KleinesJpeg());

    FakeGastgeber g;
    g.Zeige(t.Str());
    Stapellauf lauf(g);
    const Ausgang ausgang = lauf.Starte({});
    ASSERT_EQ(ausgang.ende, Laufende::Fehlgeschlagen);
    EXPECT_EQ(ausgang.fehler.index, 1u);
    EXPECT_EQ(ausgang.fehler.name, "b.jpg");
    EXPECT_EQ(Fehlertext(ausgang.fehler.fehler), MitPunkt(texte::JpegFehler(15, texte::kJpegPraezision)));
    // The run ends at the file; the output before stays, the one after is
    // not made.
    EXPECT_EQ(g.protokoll.end()[-2], "datei:1");
    EXPECT_EQ(g.protokoll.back(), "lauf-fehler:b.jpg");
    EXPECT_TRUE(fs::exists(t / "Komprimiert" / "klein_a.jpg"));
    EXPECT_FALSE(fs::exists(t / "Komprimiert" / "klein_b.jpg"));
    EXPECT_FALSE(fs::exists(t / "Komprimiert" / "klein_c.jpg"));
    // The run that failed no longer holds the driver.
    EXPECT_NE(lauf.Starte({}).ende, Laufende::Abgewiesen);
}

// A run that is stopped or ends at an error still tells the files before
// that were skipped or damaged.
TEST(Lauf, JedesEndeNenntDieBilanz) {
    for (const bool stop : {true, false}) {
        SCOPED_TRACE(stop ? "Stopp" : "Fehler");
        TempOrdner t;
        const std::vector<uint8_t> ganz = KleinesJpeg();
        SchreibeBytes(t / "a.jpg", std::vector<uint8_t>(ganz.begin(), ganz.begin() + ganz.size() * 6 / 10));
        SchreibeBytes(t / "b.jpg", {'k', 'e', 'i', 'n'});
        SchreibeBytes(t / "c.jpg", ZwoelfBitJpeg(70000));  // cannot be decoded: an error
        FakeGastgeber g;
        g.Zeige(t.Str());
        Stapellauf lauf(g);
        std::atomic<bool> gestoppt{false};
        g.beiEreignissen = [&](int aufruf) {
            if (stop && aufruf == 3) gestoppt = true;
        };
        EXPECT_EQ(lauf.Starte({}, {.stop = &gestoppt}).ende, stop ? Laufende::Gestoppt : Laufende::Fehlgeschlagen);
        EXPECT_EQ(g.protokoll.back(), stop ? "nach-stopp" : "lauf-fehler:c.jpg");
        ASSERT_EQ(g.bilanz.beschaedigt.size(), 1u);
        EXPECT_EQ(g.bilanz.beschaedigt[0].name, "a.jpg");
        ASSERT_EQ(g.bilanz.uebersprungen.size(), 1u);
        EXPECT_EQ(g.bilanz.uebersprungen[0].name, "b.jpg");
        EXPECT_EQ(g.bilanz.uebersprungen[0].grund, Auslassung::KeinJpeg);
    }
}

// Going on after errors: each failed file is told and kept with its error,
// the others are treated, and the run ends as done.
TEST(Lauf, WeiterNachFehler) {
    TempOrdner t;
    SchreibeBytes(t / "a.jpg", KleinesJpeg());
    SchreibeBytes(t / "b.jpg", ZwoelfBitJpeg(70000));
    SchreibeBytes(t / "c.jpg", KleinesJpeg());
    SchreibeBytes(t / "d.jpg", ZwoelfBitJpeg(80000));
    for (const int threads : {1, 2}) {
        SCOPED_TRACE(threads);
        FakeGastgeber g;
        g.Zeige(t.Str());
        Stapellauf lauf(g);
        Laufweise weise;
        weise.faeden = threads;
        weise.weiterNachFehler = true;
        EXPECT_EQ(lauf.Starte({}, weise).ende, Laufende::Fertig);
        ASSERT_EQ(g.bilanz.fehlgeschlagen.size(), 2u);
        EXPECT_EQ(g.bilanz.fehlgeschlagen[0].name, "b.jpg");
        EXPECT_EQ(g.bilanz.fehlgeschlagen[1].index, 3u);
        EXPECT_EQ(Fehlertext(g.bilanz.fehlgeschlagen[1].fehler),
                  MitPunkt(texte::JpegFehler(15, texte::kJpegPraezision)));
        EXPECT_EQ(std::count(g.protokoll.begin(), g.protokoll.end(), "fehlgeschlagen:b.jpg"), 1);
        EXPECT_EQ(std::count(g.protokoll.begin(), g.protokoll.end(), "fehlgeschlagen:d.jpg"), 1);
        EXPECT_EQ(g.protokoll.back(), "lauf-fertig");
        EXPECT_TRUE(fs::exists(t / "Komprimiert" / "klein_c.jpg"));
        EXPECT_FALSE(fs::exists(t / "Komprimiert" / "klein_d.jpg"));
        // Without it the first failure ends the run.
        weise.weiterNachFehler = false;
        const Ausgang ohne = Stapellauf(g).Starte({}, weise);
        EXPECT_EQ(ohne.ende, Laufende::Fehlgeschlagen);
        EXPECT_EQ(ohne.fehler.index, 1u);
        fs::remove_all(t / "Komprimiert");
    }
}

// Several threads start the largest source first; one keeps list order.
TEST(Lauf, StartreihenfolgeGroessteZuerst) {
    TempOrdner t;
    SchreibeBytes(t / "a.jpg", std::vector<uint8_t>(10, 'x'));
    SchreibeBytes(t / "b.jpg", std::vector<uint8_t>(300, 'x'));
    SchreibeBytes(t / "c.jpg", std::vector<uint8_t>(50, 'x'));
    const Quellordner quellen(t.Str());
    const std::vector<std::string> namen = {"a.jpg", "fehlt.jpg", "b.jpg", "c.jpg"};
    EXPECT_EQ(Startreihenfolge(quellen, namen, 2), (std::vector<std::size_t>{2, 3, 0, 1}));
    EXPECT_TRUE(Startreihenfolge(quellen, namen, 1).empty());
}

// A folder with a JPG name (also through a link) is named as a folder after
// the run, which goes on with the other files.
TEST(Lauf, OrdnerMitJpgNamenWirdUebersprungen) {
    TempOrdner t;
    fs::create_directory(t / "Ferien.jpg");
    fs::create_directory_symlink("Ferien.jpg", t / "Link.jpg");
    SchreibeBytes(t / "foto.jpg", ErzeugeJpeg({}));
    FakeGastgeber g;
    g.Zeige(t.Str());
    Stapellauf lauf(g);
    EXPECT_EQ(lauf.Starte({}).ende, Laufende::Fertig);
    EXPECT_EQ(lauf.Plan.Namensliste, (std::vector<std::string>{"Ferien.jpg", "Link.jpg", "foto.jpg"}));
    EXPECT_TRUE(fs::exists(t / "Komprimiert" / "klein_foto.jpg"));
    ASSERT_EQ(g.bilanz.uebersprungen.size(), 2u);
    for (const Vermerkt& v : g.bilanz.uebersprungen) EXPECT_EQ(v.grund, Auslassung::Ordner) << v.name;
    EXPECT_EQ(g.bilanz.uebersprungen[0].name, "Ferien.jpg");
}

// Names ending in .jpeg or .jpe are treated as .jpg ones: in the list,
// shrunk or copied the same way, the output named klein_ + the whole name.
// A sidecar that only contains ".jpeg" stays out; a folder so named is
// skipped as a folder.
TEST(Lauf, JpegUndJpeNamenWieJpg) {
    TempOrdner t;
    JpegOptionen gross;
    gross.breite = 900;
    gross.hoehe = 600;
    gross.muster = Muster::Rauschen;
    const std::vector<uint8_t> foto = ErzeugeJpeg(gross);
    SchreibeBytes(t / "Übernachtung.jpeg", foto);
    SchreibeBytes(t / "Vergleich.jpg", foto);
    SchreibeBytes(t / "b.JPE", KleinesJpeg(2));
    SchreibeBytes(t / "Übernachtung.jpeg.xmp", {'<', 'x', '/', '>'});
    fs::create_directory(t / "Album.jpeg");
    FakeGastgeber g;
    g.Zeige(t.Str());
    Stapellauf lauf(g);
    EXPECT_EQ(lauf.Starte({}).ende, Laufende::Fertig);
    EXPECT_EQ(lauf.Plan.Namensliste, (std::vector<std::string>{"Album.jpeg", "b.JPE", "Übernachtung.jpeg", "Vergleich.jpg"}));
    const fs::path ziel = t / "Komprimiert";
    ASSERT_TRUE(fs::exists(ziel / "klein_Übernachtung.jpeg"));
    EXPECT_LT(fs::file_size(ziel / "klein_Übernachtung.jpeg"), foto.size());
    EXPECT_EQ(LeseBytes(ziel / "klein_Übernachtung.jpeg"), LeseBytes(ziel / "klein_Vergleich.jpg"));
    EXPECT_EQ(LeseBytes(ziel / "klein_b.JPE"), LeseBytes(t / "b.JPE"));
    EXPECT_FALSE(fs::exists(ziel / "klein_Übernachtung.jpeg.xmp"));
    EXPECT_FALSE(fs::exists(ziel / "klein_Album.jpeg"));
    ASSERT_EQ(g.bilanz.uebersprungen.size(), 1u);
    EXPECT_EQ(g.bilanz.uebersprungen[0].name, "Album.jpeg");
    EXPECT_EQ(g.bilanz.uebersprungen[0].grund, Auslassung::Ordner);
}

TEST(Lauf, ZweiterStartWaehrendEinesLaufsWirdIgnoriert) {
    TempOrdner t;
    LegeFuenfEintraegeAn(t);
    FakeGastgeber g;
    g.Zeige(t.Str());
    Stapellauf lauf(g);
    g.beiEreignissen = [&](int) {
        EXPECT_EQ(lauf.Starte({}).ende, Laufende::Abgewiesen);
    };
    EXPECT_EQ(lauf.Starte({}).ende, Laufende::Fertig);
    EXPECT_EQ(std::count(g.protokoll.begin(), g.protokoll.end(), "beginnt:5"), 1);
    EXPECT_EQ(g.protokoll.back(), "lauf-fertig");
}

namespace {

// The entries of a folder with their bytes.
std::map<std::string, std::vector<uint8_t>> Inhalt(const fs::path& ordner) {
    std::map<std::string, std::vector<uint8_t>> inhalt;
    for (const auto& e : fs::directory_iterator(ordner)) inhalt[e.path().filename().string()] = LeseBytes(e.path());
    return inhalt;
}

}  // namespace

// A second run on a folder another run is working on (on one thread or
// several) is refused before it touches anything, naming the folder; the
// first goes on to its end and leaves only its outputs, and the folder is
// free again after it.
TEST(Lauf, ZweiterLaufAufDemselbenOrdnerWirdAbgewiesen) {
    for (const int threads : {1, 3}) {
        SCOPED_TRACE(threads);
        TempOrdner t;
        LegeFuenfEintraegeAn(t);
        FakeGastgeber erster, zweiter;
        erster.Zeige(t.Str());
        zweiter.Zeige(t.Str());
        Stapellauf lauf(erster), andererLauf(zweiter);
        Laufweise weise;
        weise.faeden = threads;
        erster.beiEreignissen = [&](int aufruf) {
            if (aufruf != 2) return;
            // With one thread nothing else writes there meanwhile.
            const auto vorher = Inhalt(t / "Komprimiert");
            EXPECT_EQ(andererLauf.Starte({}, weise).ende, Laufende::Belegt);
            if (threads == 1) {
                EXPECT_EQ(Inhalt(t / "Komprimiert"), vorher);
            }
        };
        EXPECT_EQ(lauf.Starte({}, weise).ende, Laufende::Fertig);
        EXPECT_EQ(zweiter.protokoll, (std::vector<std::string>{"beginnt:5", "belegt:" + t.Str()}));
        std::set<std::string> namen;
        for (const auto& [name, bytes] : Inhalt(t / "Komprimiert")) namen.insert(name);
        EXPECT_EQ(namen, (std::set<std::string>{"klein_a.jpg", "klein_B.JPG", "klein_c.Jpg"}));
        zweiter.protokoll.clear();
        EXPECT_EQ(andererLauf.Starte({}, weise).ende, Laufende::Fertig);
        EXPECT_EQ(zweiter.protokoll.back(), "lauf-fertig");
    }
}

// Settings no file can be made with end the run at its first file.
TEST(Lauf, UngueltigeVorgabenBeendenDenLauf) {
    TempOrdner t;
    LegeFuenfEintraegeAn(t);
    FakeGastgeber g;
    g.Zeige(t.Str());
    Stapellauf lauf(g);
    const Ausgang ausgang = lauf.Starte({.kB = 0});
    ASSERT_EQ(ausgang.ende, Laufende::Fehlgeschlagen);
    EXPECT_EQ(ausgang.fehler.index, 0u);
    EXPECT_THROW(std::rethrow_exception(ausgang.fehler.fehler), Eingabefehler);
    EXPECT_FALSE(fs::exists(t / "Komprimiert" / "klein_a.jpg"));
}

// A target that even quality 1 cannot reach: the smallest encoding is
// written, the run ends as done, and then the files above it are named.
TEST(Lauf, UnerreichbaresZielWirdGemeldet) {
    TempOrdner t;
    SchreibeBytes(t / "a.jpg", ErzeugeJpeg({.breite = 900, .hoehe = 600, .muster = Muster::Rauschen}));
    SchreibeBytes(t / "b.jpg", ErzeugeJpeg({.breite = 8, .hoehe = 8}));
    ASSERT_LE(fs::file_size(t / "b.jpg"), 1000u);  // copied: never above the target
    SchreibeBytes(t / "c.jpg", ErzeugeJpeg({.breite = 900, .hoehe = 600, .muster = Muster::Rauschen, .saat = 2}));
    FakeGastgeber g;
    g.Zeige(t.Str());
    Stapellauf lauf(g);
    lauf.Starte({.kB = 1});

    ASSERT_EQ(g.bilanz.ueberZiel.size(), 2u);
    const auto& a = g.bilanz.ueberZiel[0];
    EXPECT_EQ(a.name, "a.jpg");
    EXPECT_EQ(a.kB, 1);
    EXPECT_EQ(a.bytes, static_cast<int64_t>(fs::file_size(t / "Komprimiert" / "klein_a.jpg")));
    EXPECT_GE(a.bytes, 1000);
    EXPECT_EQ(g.bilanz.ueberZiel[1].name, "c.jpg");
    EXPECT_EQ(g.bilanz.ueberZiel[1].index, 2u);
    EXPECT_EQ(lauf.Vermerke.ueberZiel.size(), 2u);
    EXPECT_EQ(g.protokoll.back(), "lauf-fertig");
}
