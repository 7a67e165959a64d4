#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "engine/Parallel.h"

using namespace quendrix;

namespace {

std::string Meldung(const std::exception_ptr& p) {
    try {
        std::rethrow_exception(p);
    } catch (const std::exception& e) {
        return e.what();
    }
}

}  // namespace

TEST(FuehreParallelAus, JedeDateiGenauEinmal) {
    for (int threads : {1, 3, 64}) {
        std::mutex m;
        std::multiset<std::size_t> bearbeitet, begonnen, fertig;
        Rueckmeldung r;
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
            sechsGescheitert = true;
            throw std::runtime_error("sechs");
        }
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
            if (i == f.stopBei) stop = true;
            return Ergebnis{};
        });
        EXPECT_EQ(a.erledigt, f.erledigt) << f.stopBei;
        EXPECT_EQ(bearbeitet.size(), f.erledigt) << f.stopBei;
        EXPECT_EQ(a.gestoppt, f.gestoppt) << f.stopBei;
    }
}
