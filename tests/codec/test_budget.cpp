// SPDX-License-Identifier: GPL-3.0-or-later
// What bounds the cost of one hostile file: one memory budget for all the
// decodes of the process, however many threads run them, and a limit on the
// number of scans a file may make the decoder walk.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "Hilfen.h"
#include "platform/Abbruch.h"
#include "image/Speicherbudget.h"
#include "image/VerkleinerndeDekodierung.h"
#include "platform/Fehler.h"

namespace quendrix::test {
namespace {

using Budget = quendrix::Speicherbudget;

// Two reservations that do not fit together: the second waits until the
// first is given back, and the most held at once never passes the budget.
TEST(Prozessbudget, WartetBisPlatzIst) {
    Budget budget(100);
    auto erste = std::make_unique<Budget::Reservierung>(budget.Reserviere(60));
    std::atomic<bool> zweiteHat{false};
    std::thread zweiter([&] {
        const Budget::Reservierung r = budget.Reserviere(60);
        zweiteHat = true;
    });
    // The second thread waits for room instead of getting its share.
    while (budget.Wartende() == 0 && !zweiteHat.load()) std::this_thread::yield();
    EXPECT_FALSE(zweiteHat.load());
    EXPECT_EQ(budget.Wartende(), 1u);
    erste.reset();
    zweiter.join();
    EXPECT_TRUE(zweiteHat.load());
    EXPECT_EQ(budget.Wartende(), 0u);
    EXPECT_EQ(budget.Hoechststand(), 60u);
}

// What fits beside others is given at once; the whole budget to a lone
// taker; more than the whole fails at once instead of waiting for ever.
TEST(Prozessbudget, GanzesBudgetUndZuViel) {
    Budget budget(100);
    {
        const Budget::Reservierung a = budget.Reserviere(40);
        const Budget::Reservierung b = budget.Reserviere(60);
        EXPECT_EQ(budget.Hoechststand(), 100u);
    }
    EXPECT_EQ(budget.Reserviere(100).Bytes(), 100u);
    EXPECT_THROW(budget.Reserviere(101), Speichermangel);
}

// Many threads taking turns: every one gets its share in the end, and the
// sum held never passes the budget.
TEST(Prozessbudget, VieleThreadsOhneStillstand) {
    Budget budget(1000);
    std::atomic<uint64_t> gehalten{0}, hoechstens{0};
    std::atomic<int> fertig{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                const uint64_t bytes = 100 + 100 * static_cast<uint64_t>((t + i) % 9);
                const Budget::Reservierung r = budget.Reserviere(bytes);
                const uint64_t jetzt = gehalten += bytes;
                uint64_t alt = hoechstens.load();
                while (jetzt > alt && !hoechstens.compare_exchange_weak(alt, jetzt)) {
                }
                gehalten -= bytes;
            }
            ++fertig;
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(fertig.load(), 8);
    EXPECT_LE(hoechstens.load(), 1000u);
    EXPECT_LE(budget.Hoechststand(), 1000u);
}

// A decode takes its share of the process's budget and gives it back: the
// share of a progressive picture includes the library's coefficient buffer.
TEST(Prozessbudget, DekodierungReserviertIhrenAnteil) {
    JpegOptionen o;
    o.breite = 1200;
    o.hoehe = 900;
    o.progressiv = true;
    const auto bytes = ErzeugeJpeg(o);
    Budget& budget = Budget::Prozess();
    {
        Jpegbild bild = LadeJpegAusSpeicher(bytes);
        DekodierePixel(bild);
        // Pixels (3 bytes) plus coefficients (2 bytes a sample, 1.5 samples).
        EXPECT_GE(budget.Hoechststand(), uint64_t{1200} * 900 * 6);
    }
    EXPECT_EQ(budget.Belegt(), 0u);
}

// While a decode waits for its share, a request to end ends the wait.
TEST(Prozessbudget, AbbruchBeendetDasWarten) {
    Budget budget(100);
    const Budget::Reservierung erste = budget.Reserviere(60);
    std::atomic<bool> ende{false};
    const Abbruch abbruch{nullptr, &ende};
    std::atomic<bool> abgebrochen{false};
    std::thread zweiter([&] {
        try {
            budget.Reserviere(60, &abbruch);
        } catch (const Abgebrochen&) {
            abgebrochen = true;
        }
    });
    ende = true;
    zweiter.join();
    EXPECT_TRUE(abgebrochen.load());
    EXPECT_EQ(budget.Belegt(), 60u);
}

// A reservation handed over is let go in the same step: its holder never
// waits while it holds a share, and the new one takes its place.
TEST(Prozessbudget, UebergabeLaesstDieAlteLos) {
    Budget budget(100);
    Budget::Reservierung bytes = budget.Reserviere(70);
    const Budget::Reservierung mehr = budget.Reserviere(90, nullptr, &bytes);
    EXPECT_EQ(bytes.Bytes(), 0u);
    EXPECT_EQ(budget.Belegt(), 90u);
}

// The share of the machine: half its memory when that is below 2 GiB.
TEST(Prozessbudget, HoechstensDieHaelfteDesRechners) {
    EXPECT_EQ(Budget::ProzessGesamt(uint64_t{1} << 30), uint64_t{1} << 29);
    EXPECT_EQ(Budget::ProzessGesamt(uint64_t{64} << 30), Budget::kProzess);
    EXPECT_EQ(Budget::ProzessGesamt(0), Budget::kProzess);  // the system does not say
    EXPECT_LE(Budget::Prozess().Gesamt(), Budget::kProzess);
}

// A request to end that holds before or comes during a decode ends it with
// Abgebrochen at the progress hook's next call, its share given back.
TEST(Abbruch, BeendetDieDekodierung) {
    const auto bytes = ErzeugeJpeg({.breite = 640, .hoehe = 480, .progressiv = true});
    std::atomic<bool> stop{true};
    const Abbruch abbruch{&stop, nullptr};
    Dekodierspeicher speicher;
    Zeitanteile zeiten;
    const std::function<void()> wege[] = {
        [&] {
            Jpegbild bild = LadeJpegAusSpeicher(bytes);
            DekodierePixel(bild, false, &abbruch);
        },
        [&] {
            VerkleinerndeDekodierung d(bytes, speicher, false, &abbruch);
            d.Verkleinere(64, 48, zeiten);
        },
    };
    for (const auto& weg : wege) {
        EXPECT_THROW(weg(), Abgebrochen);
        EXPECT_EQ(Budget::Prozess().Belegt(), 0u);
    }
    stop = false;
    for (const auto& weg : wege) EXPECT_NO_THROW(weg());
}

// A progressive file whose last scan is repeated: each copy is another pass
// over every block. The decoder warns about the bogus progression and goes
// on, so only the limit stops it.
std::vector<uint8_t> MitScans(int zusaetzlich, JpegOptionen o = {.breite = 96, .hoehe = 64}) {
    o.progressiv = true;
    const auto b = ErzeugeJpeg(o);
    // The last scan runs from its SOS marker to the end of image.
    std::size_t sos = 0;
    for (std::size_t i = 0; i + 1 < b.size(); ++i)
        if (b[i] == 0xFF && b[i + 1] == 0xDA) sos = i;
    const std::size_t eoi = b.size() - 2;
    std::vector<uint8_t> neu(b.begin(), b.begin() + eoi);
    for (int k = 0; k < zusaetzlich; ++k) neu.insert(neu.end(), b.begin() + sos, b.begin() + eoi);
    neu.insert(neu.end(), b.begin() + eoi, b.end());
    return neu;
}

int Scans(const std::vector<uint8_t>& b) {
    int n = 0;
    for (const Segment& s : Segmente(b)) n += s.marker == 0xDA;
    return n;
}

TEST(Scangrenze, Bis64ScansWirdDekodiertDarueberNicht) {
    const auto genug = MitScans(54);
    const auto zuViele = MitScans(55);
    ASSERT_EQ(Scans(genug), 64);
    ASSERT_EQ(Scans(zuViele), 65);

    Jpegbild bild = LadeJpegAusSpeicher(genug);
    EXPECT_NO_THROW(DekodierePixel(bild));
    Dekodierspeicher speicher;
    Zeitanteile zeiten;
    {
        VerkleinerndeDekodierung d(genug, speicher, false);
        EXPECT_NO_THROW(d.Verkleinere(48, 32, zeiten));
    }
    const auto erwarteFehler = [&](const std::function<void()>& f) {
        try {
            f();
            ADD_FAILURE() << "no error";
        } catch (const Codecfehler& e) {
            EXPECT_EQ(e.what(), texte::ZuVieleScans(64));
        }
    };
    erwarteFehler([&] {
        Jpegbild b = LadeJpegAusSpeicher(zuViele);
        DekodierePixel(b);
    });
    erwarteFehler([&] {
        VerkleinerndeDekodierung d(zuViele, speicher, false);
        d.Verkleinere(48, 32, zeiten);
    });
}

// A flat picture costs its file about two bits a block: 20 more copies of a
// scan of end-of-block runs add a few bytes each and a walk over 65536
// blocks each, far more than the file pays for, within the scan limit.
TEST(Scangrenze, ArbeitDerScansIstDurchDieDatenBegrenzt) {
    const JpegOptionen flach{.breite = 2048, .hoehe = 2048, .komponenten = 1, .muster = Muster::Quadranten};
    const auto ehrlich = MitScans(0, flach);
    const auto teuer = MitScans(20, flach);
    ASSERT_LE(Scans(teuer), 64);
    Dekodierspeicher speicher;
    Zeitanteile zeiten;
    {
        Jpegbild b = LadeJpegAusSpeicher(ehrlich);
        EXPECT_NO_THROW(DekodierePixel(b));
    }
    for (const bool gestroemt : {false, true}) {
        SCOPED_TRACE(gestroemt ? "gestroemt" : "ganz");
        try {
            if (gestroemt) {
                VerkleinerndeDekodierung d(teuer, speicher, false);
                d.Verkleinere(64, 64, zeiten);
            } else {
                Jpegbild b = LadeJpegAusSpeicher(teuer);
                DekodierePixel(b);
            }
            ADD_FAILURE() << "dekodiert";
        } catch (const Codecfehler& e) {
            EXPECT_EQ(e.what(), std::string(texte::kZuVielArbeit));
        }
    }
}

// Data that end early or are corrupt mark the decode as damaged; an intact
// file and one whose header only has an unusual form do not.
TEST(Beschaedigt, AbgeschnittenOderKaputt) {
    JpegOptionen o;
    o.breite = 320;
    o.hoehe = 240;
    o.muster = Muster::Rauschen;
    const auto ganz = ErzeugeJpeg(o);
    auto kaputt = ganz;
    // A marker in the middle of the entropy-coded data.
    const std::size_t daten = MarkerStelle(kaputt, 0xDA) + 20;
    kaputt[daten + 500] = 0xFF;
    kaputt[daten + 501] = 0xD9 - 8;  // RST1, out of order
    const struct Fall {
        const char* name;
        std::vector<uint8_t> bytes;
        bool beschaedigt;
    } faelle[] = {
        {"ganz", ganz, false},
        {"abgeschnitten", std::vector<uint8_t>(ganz.begin(), ganz.begin() + ganz.size() / 2), true},
        {"kaputt", kaputt, true},
    };
    for (const Fall& f : faelle) {
        Jpegbild bild = LadeJpegAusSpeicher(f.bytes);
        DekodierePixel(bild);
        EXPECT_EQ(bild.Daten().beschaedigt, f.beschaedigt) << f.name;
        Dekodierspeicher speicher;
        Zeitanteile zeiten;
        VerkleinerndeDekodierung d(f.bytes, speicher, false);
        d.Verkleinere(32, 24, zeiten);
        EXPECT_EQ(d.Beschaedigt(), f.beschaedigt) << f.name;
    }
}

}  // namespace
}  // namespace quendrix::test
