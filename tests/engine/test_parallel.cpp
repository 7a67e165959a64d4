// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <atomic>
#include <algorithm>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/Parallel.h"

using namespace quendrix;

namespace {

// Rethrowing is the way to get at the text behind an exception_ptr. The pointer must not be null,
// and an exception not derived from std::exception would leave this function uncaught.
std::string Meldung(const std::exception_ptr& p) {
    try {
        std::rethrow_exception(p);
    } catch (const std::exception& e) {
        return e.what();
    }
}

}  // namespace

TEST(FuehreParallelAus, JedeDateiGenauEinmal) {
    // One thread, fewer threads than the ten files, and far more threads than files.
    for (int threads : {1, 3, 64}) {
        std::mutex m;
        // Multisets keep duplicates, so a file treated or reported twice makes the comparison with
        // alle fail; a plain set would hide it.
        std::multiset<std::size_t> bearbeitet, begonnen, fertig;
        Rueckmeldung r;
        // Neither callback takes the mutex, so the test relies on FuehreParallelAus never running
        // two of them at the same time. The work function below does lock, because several threads
        // may be in it at once.
        r.beginnt = [&](std::size_t i) { begonnen.insert(i); };
        r.fertig = [&](std::size_t i, const Ergebnis& e) {
            EXPECT_EQ(e.bytes, static_cast<int64_t>(i));
            fertig.insert(i);
        };
        std::atomic<bool> stop{false};
        const Ausgang a = FuehreParallelAus(10, threads, stop, [&](std::size_t i) {
            std::lock_guard<std::mutex> lock(m);
            bearbeitet.insert(i);
            Ergebnis e;
            // The index travels in the result, which lets fertig check that the result it is
            // handed belongs to the file it is told about.
            e.bytes = static_cast<int64_t>(i);
            return e;
        }, r);
        const std::multiset<std::size_t> alle{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        EXPECT_EQ(bearbeitet, alle) << threads;
        EXPECT_EQ(begonnen, alle);
        EXPECT_EQ(fertig, alle);
        EXPECT_EQ(a.erledigt, 10u);
        EXPECT_FALSE(a.gestoppt);
        EXPECT_FALSE(a.fehler);
    }
    std::atomic<bool> stop{false};
    // An empty list comes back with nothing done, even with four threads asked for.
    EXPECT_EQ(FuehreParallelAus(0, 4, stop, [](std::size_t) { return Ergebnis{}; }).erledigt, 0u);
}

TEST(FuehreParallelAus, EinFehlerStartetKeineWeitereDatei) {
    std::atomic<bool> stop{false};
    std::vector<std::size_t> bearbeitet;
    const Ausgang a = FuehreParallelAus(8, 1, stop, [&](std::size_t i) {
        bearbeitet.push_back(i);
        if (i == 3) throw std::runtime_error("drei");
        return Ergebnis{};
    });
    EXPECT_EQ(bearbeitet, (std::vector<std::size_t>{0, 1, 2, 3}));
    // Files 0, 1 and 2 count as done; file 3, which threw, does not. An error also leaves gestoppt
    // false, as that flag stands for a stop request alone.
    EXPECT_EQ(a.erledigt, 3u);
    EXPECT_EQ(a.fehlerIndex, 3u);
    EXPECT_EQ(Meldung(a.fehler), "drei");
    EXPECT_FALSE(a.gestoppt);
}

// Two files fail; the later one fails first. The earlier one's error is
// reported, as a run on one thread would report it.
TEST(FuehreParallelAus, DerFehlerDerFruehestenDateiGewinnt) {
    std::atomic<bool> stop{false};
    std::atomic<bool> sechsGescheitert{false};
    const Ausgang a = FuehreParallelAus(12, 4, stop, [&](std::size_t i) {
        if (i == 6) {
            // Set before the throw, since nothing after it would run and file 1 would wait
            // forever.
            sechsGescheitert = true;
            throw std::runtime_error("sechs");
        }
        // Holds file 1 back until file 6 has reached its failure. This needs a second thread to
        // get as far as file 6; on a single thread the loop would never end.
        if (i == 1) {
            while (!sechsGescheitert) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            throw std::runtime_error("eins");
        }
        return Ergebnis{};
    });
    EXPECT_EQ(a.fehlerIndex, 1u);
    EXPECT_EQ(Meldung(a.fehler), "eins");
    EXPECT_FALSE(a.gestoppt);
}

TEST(FuehreParallelAus, StopWirktZwischenDenDateien) {
    struct Fall {
        // With one thread in index order the count is stopBei + 1: a stop during file 2 still
        // leaves files 0, 1 and 2 done.
        std::size_t stopBei;
        std::size_t erledigt;
        bool gestoppt;
    } faelle[] = {
        {2, 3, true},   // the file in hand is finished, no later one starts
        {0, 1, true},
        {4, 5, false},  // a stop during the last file has nothing left to stop
    };
    for (const auto& f : faelle) {
        std::atomic<bool> stop{false};
        std::vector<std::size_t> bearbeitet;
        const Ausgang a = FuehreParallelAus(5, 1, stop, [&](std::size_t i) {
            bearbeitet.push_back(i);
            // Setting the flag from inside the work fixes the moment of the stop, so the counts do
            // not depend on timing.
            if (i == f.stopBei) stop = true;
            return Ergebnis{};
        });
        EXPECT_EQ(a.erledigt, f.erledigt) << f.stopBei;
        EXPECT_EQ(bearbeitet.size(), f.erledigt) << f.stopBei;
        EXPECT_EQ(a.gestoppt, f.gestoppt) << f.stopBei;
    }
}

// Files started in another order are still announced in index order, each
// result after its announcement, on one thread and on several.
TEST(FuehreParallelAus, AnkuendigungenInListenreihenfolge) {
    const std::vector<std::size_t> rueckwaerts{5, 4, 3, 2, 1, 0};
    for (int threads : {1, 4}) {
        std::mutex m;
        std::vector<std::size_t> gestartet;
        // Both callbacks write to one list, "b" for an announcement and "f" for a result, so their
        // order relative to each other can be checked.
        std::vector<std::string> meldungen;
        Rueckmeldung r;
        r.beginnt = [&](std::size_t i) { meldungen.push_back("b" + std::to_string(i)); };
        r.fertig = [&](std::size_t i, const Ergebnis&) { meldungen.push_back("f" + std::to_string(i)); };
        std::atomic<bool> stop{false};
        FuehreParallelAus(6, threads, stop, [&](std::size_t i) {
            std::lock_guard<std::mutex> lock(m);
            gestartet.push_back(i);
            return Ergebnis{};
        }, r, rueckwaerts);
        // The start order is only predictable on one thread; with four, whichever thread gets the
        // lock first is recorded first.
        if (threads == 1) {
            EXPECT_EQ(gestartet, rueckwaerts);
        }
        std::vector<std::string> ankuendigungen;
        for (const std::string& s : meldungen)
            if (s[0] == 'b') ankuendigungen.push_back(s);
        EXPECT_EQ(ankuendigungen, (std::vector<std::string>{"b0", "b1", "b2", "b3", "b4", "b5"})) << threads;
        for (std::size_t i = 0; i < 6; ++i) {
            const auto b = std::find(meldungen.begin(), meldungen.end(), "b" + std::to_string(i));
            const auto f = std::find(meldungen.begin(), meldungen.end(), "f" + std::to_string(i));
            // A missing result is caught by the check against end(). A missing announcement leaves
            // b at end(), which makes b < f false.
            EXPECT_TRUE(f != meldungen.end() && b < f) << threads << " " << i;
        }
    }
}

// Started from the back, files 5 and 2 fail: the files before a failed one
// are still treated, so the error reported is file 2's, as on one thread in
// index order.
TEST(FuehreParallelAus, AndereReihenfolgeMeldetDenFruehestenFehler) {
    std::atomic<bool> stop{false};
    std::vector<std::size_t> bearbeitet;
    const Ausgang a = FuehreParallelAus(8, 1, stop, [&](std::size_t i) {
        bearbeitet.push_back(i);
        if (i == 5 || i == 2) throw std::runtime_error(std::to_string(i));
        return Ergebnis{};
    }, {}, {7, 6, 5, 4, 3, 2, 1, 0});
    EXPECT_EQ(bearbeitet, (std::vector<std::size_t>{7, 6, 5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(a.fehlerIndex, 2u);
    EXPECT_EQ(Meldung(a.fehler), "2");
    // Eight files less the two that threw. Files 4 to 0 run although 5 has failed, and 1 and 0
    // although 2 has, because each lies before the failed file in the list.
    EXPECT_EQ(a.erledigt, 6u);
}

// A stop after file 3 of a backward order leaves 0 to 2 untreated; 3 and 4
// are announced at the end, in index order, each with its result.
TEST(FuehreParallelAus, StopInAndererReihenfolge) {
    std::atomic<bool> stop{false};
    std::vector<std::string> meldungen;
    Rueckmeldung r;
    r.beginnt = [&](std::size_t i) { meldungen.push_back("b" + std::to_string(i)); };
    r.fertig = [&](std::size_t i, const Ergebnis&) { meldungen.push_back("f" + std::to_string(i)); };
    const Ausgang a = FuehreParallelAus(5, 1, stop, [&](std::size_t i) {
        // File 4 has run by now, but its announcement has to wait because lower indexes are still
        // open. The stop settles that 0 to 2 will not come, so 3 and then 4 can be reported.
        if (i == 3) stop = true;
        return Ergebnis{};
    }, r, {4, 3, 2, 1, 0});
    EXPECT_TRUE(a.gestoppt);
    EXPECT_EQ(a.erledigt, 2u);
    EXPECT_EQ(meldungen, (std::vector<std::string>{"b3", "f3", "b4", "f4"}));
}

TEST(GroessteZuerst, GroesseAbsteigendGleicheInListenreihenfolge) {
    // The result holds indexes, not sizes, in the form the order argument of FuehreParallelAus
    // takes. The two 500s at 1 and 3 keep their list order, then come 70 at 4 and 10 at 0; the
    // negative size at 2 sorts last.
    EXPECT_EQ(GroessteZuerst({10, 500, -1, 500, 70}), (std::vector<std::size_t>{1, 3, 4, 0, 2}));
    EXPECT_TRUE(GroessteZuerst({}).empty());
}
