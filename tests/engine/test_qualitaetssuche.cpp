// SPDX-License-Identifier: GPL-3.0-or-later
// The two quality searches on size functions made up here, and the
// best-quality search on real encodings.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <random>
#include <set>

#include "Hilfen.h"
#include "engine/Qualitaetssuche.h"
#include "engine/Verkleinern.h"
#include "image/Kodierung.h"
#include "referenz/Pfade.h"

namespace quendrix::test {
namespace {

// A size function from a table, recording the qualities it is asked for.
struct Groessen {
    std::map<int, int64_t> tabelle;  // quality -> size; all 100 qualities
    std::vector<int> gefragt;

    GroesseBeiQualitaet Funktion() {
        return [this](int q) {
            EXPECT_TRUE(q >= 1 && q <= 100) << q;
            gefragt.push_back(q);
            return tabelle.at(q);
        };
    }
};

Groessen Fallend(int64_t bei100, int64_t bei1) {
    Groessen g;
    for (int q = 1; q <= 100; ++q) g.tabelle[q] = bei1 + (bei100 - bei1) * (q - 1) * (q - 1) / (99 * 99);
    return g;
}

TEST(SucheMitStufen, SchritteNachDerTabelle) {
    // 100 -> 120 kB against 60 kB: 2 T exactly gives 8, then 92 ... until
    // the first size below the target.
    Groessen g = Fallend(120000, 3000);
    const Suchergebnis e = SucheMitStufen(g.Funktion(), 60000);
    ASSERT_FALSE(g.gefragt.empty());
    EXPECT_EQ(g.gefragt.front(), 100);
    for (std::size_t i = 1; i < g.gefragt.size(); ++i) {
        const int vorher = g.gefragt[i - 1];
        EXPECT_EQ(g.gefragt[i], vorher - Qualitaetsschritt(g.tabelle[vorher], 60000));
        EXPECT_GE(g.tabelle[vorher], 60000);
    }
    EXPECT_EQ(e.qualitaet, g.gefragt.back());
    EXPECT_LT(g.tabelle[e.qualitaet], 60000);
    EXPECT_EQ(e.versuche, static_cast<int>(g.gefragt.size()));
    EXPECT_FALSE(e.ueberZiel);
}

TEST(SucheMitStufen, EndetBeiQualitaet1UeberDemZiel) {
    Groessen g = Fallend(900000, 70000);
    const Suchergebnis e = SucheMitStufen(g.Funktion(), 60000);
    EXPECT_EQ(e.qualitaet, 1);
    EXPECT_TRUE(e.ueberZiel);
    EXPECT_EQ(g.gefragt.back(), 1);
    EXPECT_EQ(std::set<int>(g.gefragt.begin(), g.gefragt.end()).size(), g.gefragt.size());
}

// What --best-quality promises: below the target while the next higher
// quality is not (or 100); quality 1 only when even 1 is not below.
void ErwarteBeste(const Groessen& g, const Suchergebnis& e, int64_t ziel) {
    if (e.ueberZiel) {
        EXPECT_EQ(e.qualitaet, 1);
        EXPECT_GE(g.tabelle.at(1), ziel);
    } else {
        EXPECT_LT(g.tabelle.at(e.qualitaet), ziel) << e.qualitaet;
        if (e.qualitaet < 100) {
            EXPECT_GE(g.tabelle.at(e.qualitaet + 1), ziel) << e.qualitaet;
        }
    }
    // Every answer was tried.
    EXPECT_NE(std::find(g.gefragt.begin(), g.gefragt.end(), e.qualitaet), g.gefragt.end());
    EXPECT_EQ(e.versuche, static_cast<int>(g.gefragt.size()));
    EXPECT_LE(e.versuche, 8);
}

TEST(SucheBesteQualitaet, RaenderUndFallendeGroessen) {
    struct Fall {
        const char* name;
        Groessen g;
        int erwartet;
        bool ueberZiel;
    } faelle[] = {
        {"SchonBei100", Fallend(50000, 1000), 100, false},
        {"NurBei1", Fallend(900000, 59999), 1, false},
        {"NichtEinmalBei1", Fallend(900000, 60000), 1, true},
        {"Bei99", Fallend(60000, 100), 99, false},
    };
    for (Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const Suchergebnis e = SucheBesteQualitaet(f.g.Funktion(), 60000);
        EXPECT_EQ(e.qualitaet, f.erwartet);
        EXPECT_EQ(e.ueberZiel, f.ueberZiel);
        ErwarteBeste(f.g, e, 60000);
    }
}

TEST(SucheBesteQualitaet, HoechsteUnterDemZielWennDieGroesseFaellt) {
    std::mt19937 zufall(11);
    for (int runde = 0; runde < 300; ++runde) {
        Groessen g;
        int64_t s = 500 + zufall() % 2000;
        for (int q = 1; q <= 100; ++q) g.tabelle[q] = s += zufall() % 3000;  // rising with q
        const int64_t ziel = 1000 + zufall() % 150000;
        const Suchergebnis e = SucheBesteQualitaet(g.Funktion(), ziel);
        int hoechste = 0;
        for (const auto& [q, groesse] : g.tabelle)
            if (groesse < ziel) hoechste = q;
        EXPECT_EQ(e.qualitaet, std::max(hoechste, 1));
        ErwarteBeste(g, e, ziel);
    }
}

// Real encodings do not always grow with the quality; the promise holds
// all the same.
TEST(SucheBesteQualitaet, VersprechenAuchWennDieGroesseSpringt) {
    std::mt19937 zufall(5);
    for (int runde = 0; runde < 300; ++runde) {
        Groessen g;
        for (int q = 1; q <= 100; ++q) g.tabelle[q] = 1000 * q + static_cast<int64_t>(zufall() % 30000);
        const int64_t ziel = 20000 + zufall() % 60000;
        ErwarteBeste(g, SucheBesteQualitaet(g.Funktion(), ziel), ziel);
    }
}

// On real encodings of a picture: the written bytes are the encoding at
// the chosen quality, below the target, and one quality more is not.
TEST(SucheBesteQualitaet, MitEchtenKodierungen) {
    const Jpegbild bild = AusPixeln(MusterBild(300, 200, Muster::Rauschen, 9));
    for (const int64_t ziel : {int64_t{25000}, int64_t{60000}, int64_t{100}}) {
        SCOPED_TRACE(ziel);
        std::vector<uint8_t> geschrieben;
        const Ergebnis e = KodiereMitZielgroesse(bild, ziel, geschrieben, Suchweise::BesteQualitaet);
        EXPECT_EQ(geschrieben, Kodiert(bild, static_cast<uint8_t>(e.qualitaet)));
        EXPECT_EQ(e.bytes, static_cast<int64_t>(geschrieben.size()));
        if (e.ueberZiel) {
            EXPECT_EQ(e.qualitaet, 1);
            EXPECT_GE(e.bytes, ziel);
        } else {
            EXPECT_LT(e.bytes, ziel);
            if (e.qualitaet < 100) {
                EXPECT_GE(static_cast<int64_t>(Kodiert(bild, static_cast<uint8_t>(e.qualitaet + 1)).size()), ziel);
            }
        }
    }
}

// The step table writes what its last attempt encoded, as ever.
TEST(SucheMitStufen, MitEchtenKodierungen) {
    const Jpegbild bild = AusPixeln(MusterBild(300, 200, Muster::Rauschen, 9));
    std::vector<uint8_t> geschrieben;
    const Ergebnis e = KodiereMitZielgroesse(bild, 25000, geschrieben, Suchweise::Stufen);
    EXPECT_GT(e.versuche, 1);
    EXPECT_LT(e.bytes, 25000);
    EXPECT_EQ(geschrieben, Kodiert(bild, static_cast<uint8_t>(e.qualitaet)));
}

// A stop that comes during a search (here: while the k-th size is
// computed) ends it before any further encoding is started, in either
// strategy.
TEST(Suche, StoppEndetDieSucheOhneWeitereKodierung) {
    for (const Suchweise weise : {Suchweise::Stufen, Suchweise::BesteQualitaet})
        for (const int k : {1, 3}) {
            SCOPED_TRACE(testing::Message() << (weise == Suchweise::Stufen ? "Stufen" : "beste") << " nach " << k);
            std::atomic<bool> stop{false};
            const Abbruch abbruch{&stop, nullptr};
            Groessen g = Fallend(900000, 70000);
            const GroesseBeiQualitaet frage = g.Funktion();
            const auto groesse = [&](int q) {
                const int64_t s = frage(q);
                if (static_cast<int>(g.gefragt.size()) == k) stop = true;
                return s;
            };
            EXPECT_THROW(Suche(weise, groesse, 60000, &abbruch), Abgebrochen);
            EXPECT_EQ(static_cast<int>(g.gefragt.size()), k);
        }
}

// The encoding itself looks at the stop while it takes the rows: a large
// picture's attempt ends with nothing written.
TEST(Suche, StoppEndetDieKodierung) {
    const Jpegbild bild = AusPixeln(MusterBild(1200, 900, Muster::Rauschen, 3));
    std::atomic<bool> stop{true};
    const Abbruch abbruch{&stop, nullptr};
    std::vector<uint8_t> bytes;
    EXPECT_THROW(KodiereJpeg(bild.Pixel()->Daten(), 90, bytes, &abbruch), Abgebrochen);
    EXPECT_TRUE(bytes.empty());
    EXPECT_THROW(KodiereMitZielgroesse(bild, 60000, bytes, Suchweise::Stufen, {}, &abbruch), Abgebrochen);
    // Without a stop the same picture is encoded.
    stop = false;
    EXPECT_GT(KodiereMitZielgroesse(bild, 60000, bytes, Suchweise::Stufen, {}, &abbruch).versuche, 0);
}

// The search travels with the settings: a picture whose step table stops
// below the best quality is written at the bisection's.
TEST(Suchweise, DieVorgabenWaehlenDieSuche) {
    TempOrdner t;
    SchreibeBytes(t / "a.jpg", ErzeugeJpeg({.breite = 700, .hoehe = 500, .muster = Muster::Rauschen}));
    const std::string quelle = (t / "a.jpg").string();
    Vorgaben stufen{300, 45}, beste{300, 45};
    beste.suche = Suchweise::BesteQualitaet;
    const Ergebnis mitStufen = VerarbeitePfade(quelle, (t / "s.jpg").string(), stufen);
    const Ergebnis mitBester = VerarbeitePfade(quelle, (t / "b.jpg").string(), beste);
    EXPECT_GT(mitBester.qualitaet, mitStufen.qualitaet);
    EXPECT_LT(mitBester.bytes, 45000);
    EXPECT_NE(LeseBytes(t / "s.jpg"), LeseBytes(t / "b.jpg"));
    // Without a word on the search, the step table.
    EXPECT_EQ(Vorgaben{}.suche, Suchweise::Stufen);
}

}  // namespace
}  // namespace quendrix::test
