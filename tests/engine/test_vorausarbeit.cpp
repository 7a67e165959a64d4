// SPDX-License-Identifier: GPL-3.0-or-later
// Files treated ahead of their turn: the pool on its own, and runs on two
// threads against the same runs on one, where something changes after the
// look-ahead has made its outputs.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "FakeGastgeber.h"
#include "Testbilder.h"
#include "engine/Lauf.h"
#include "engine/Vorausarbeit.h"
#include "image/Speicherbudget.h"
#include "platform/Fehler.h"

using namespace quendrix;
using namespace quendrix::test;
namespace fs = std::filesystem;

// Every file is treated once, by a worker or at its turn, and no worker
// starts a file further ahead of the turn than its reach.
TEST(Vorausarbeit, JedeDateiEinmalUndNieZuWeitVoraus) {
    for (const int threads : {1, 2, 5}) {
        SCOPED_TRACE(threads);
        constexpr std::size_t kAnzahl = 30, kWeite = 3;
        std::atomic<std::size_t> zug{0};
        std::atomic<bool> zuWeit{false};
        std::mutex m;
        std::multiset<std::size_t> behandelt;
        Vorausarbeit voraus(kAnzahl, threads, kWeite, GroessteZuerst(std::vector<int64_t>(kAnzahl, 1)), {},
                            [&](std::size_t i, const Vorgaben&, const Abbruch&) {
                                if (i >= zug.load() + kWeite) zuWeit = true;
                                std::this_thread::sleep_for(std::chrono::microseconds(200));
                                std::lock_guard<std::mutex> l(m);
                                behandelt.insert(i);
                                Vorausergebnis r;
                                r.ergebnis.bytes = static_cast<int64_t>(i);
                                return r;
                            });
        // The workers have begun before the first turn.
        while (true) {
            std::lock_guard<std::mutex> l(m);
            if (!behandelt.empty()) break;
        }
        std::size_t selbst = 0;
        for (std::size_t k = 0; k < kAnzahl; ++k) {
            zug = k;
            const std::optional<Vorausergebnis> r = voraus.NimmAn(k);
            if (r) {
                EXPECT_EQ(r->ergebnis.bytes, static_cast<int64_t>(k));
            } else {
                ++selbst;
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                std::lock_guard<std::mutex> l(m);
                behandelt.insert(k);
            }
        }
        voraus.Beende();
        EXPECT_FALSE(zuWeit.load());
        EXPECT_EQ(behandelt.size(), kAnzahl);
        for (std::size_t k = 0; k < kAnzahl; ++k) EXPECT_EQ(behandelt.count(k), 1u) << k;
        EXPECT_LT(selbst, kAnzahl);  // the workers took part
    }
}

// A worker's failure comes back as a failed result, not as an exception on
// its thread; a stop from outside starts no further file.
TEST(Vorausarbeit, FehlerUndStopp) {
    std::atomic<bool> stop{false};
    std::atomic<int> gestartet{0};
    Vorausarbeit voraus(10, 2, 10, {}, {},
                        [&](std::size_t i, const Vorgaben&, const Abbruch&) -> Vorausergebnis {
                            ++gestartet;
                            if (i == 1) throw std::runtime_error("kaputt");
                            std::this_thread::sleep_for(std::chrono::milliseconds(5));
                            return {};
                        },
                        &stop);
    while (gestartet.load() < 2) std::this_thread::yield();
    const std::optional<Vorausergebnis> zweite = voraus.NimmAn(1);
    ASSERT_TRUE(zweite);
    EXPECT_TRUE(zweite->fehlgeschlagen);
    stop = true;
    voraus.Beende();
    const int danach = gestartet.load();
    EXPECT_LT(danach, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(gestartet.load(), danach);
}

// The end of the workers (a stop, or an error at the turn) reaches the work
// under way at once: Beende waits only until that work has seen it.
TEST(Vorausarbeit, EndeErreichtDieArbeitInGang) {
    std::atomic<bool> begonnen{false}, gesehen{false};
    Vorausarbeit voraus(2, 1, 2, {}, {}, [&](std::size_t, const Vorgaben&, const Abbruch& abbruch) {
        begonnen = true;
        // Long work that looks at the request now and then, as a decode does.
        const auto bis = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < bis) {
            if (abbruch.Verlangt()) {
                gesehen = true;
                throw Abgebrochen(texte::kAbgebrochen);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return Vorausergebnis{};
    });
    while (!begonnen.load()) std::this_thread::yield();
    voraus.Beende();
    EXPECT_TRUE(gesehen.load());
}

namespace {

// Four photos that are shrunk, not copied.
const char* const kNamen[] = {"a.jpg", "b.jpg", "c.jpg", "d.jpg"};

std::vector<uint8_t> Foto(uint32_t saat) {
    return ErzeugeJpeg({.breite = 900, .hoehe = 700, .muster = Muster::Rauschen, .saat = saat});
}

struct Stand {
    Laufende ende;
    std::map<std::string, std::vector<uint8_t>> ausgaben;  // the target folder, temporary files included
    std::set<ino_t> inodes;                                 // of the outputs
};

struct Fall {
    const char* name;
    bool bKaputt;        // b.jpg holds no JPEG data from the start
    std::size_t voraus;  // outputs the look-ahead makes before the first turn
    // Done at the second turn (before b.jpg), when the events are handled;
    // stop is the run's stop request.
    std::function<void(const fs::path& ordner, std::atomic<bool>& stop)> beimZweiten;
    // What the run on one thread ends with, the outputs it leaves, and how
    // many of the two-thread run's outputs were the look-ahead's (-1: not
    // looked at, a stop or an error decides that by timing).
    Laufende ende;
    std::set<std::string> namen;
    int genommen;
};

const std::set<std::string> kAlle{"klein_a.jpg", "klein_b.jpg", "klein_c.jpg", "klein_d.jpg"};

// The run over a fresh folder on `threads` threads. With several, the
// first turn waits until the look-ahead has made its outputs, whose
// inodes are kept in vorweg.
Stand Laufe(const Fall& fall, int threads, std::set<ino_t>* vorweg = nullptr) {
    TempOrdner t;
    for (uint32_t i = 0; i < 4; ++i)
        SchreibeBytes(t / kNamen[i], fall.bKaputt && i == 1 ? ZwoelfBitJpeg(90000) : Foto(i + 1));
    FakeGastgeber g;
    g.Zeige(t.Str());
    Stapellauf lauf(g);
    std::atomic<bool> stop{false};
    const fs::path ziel = t / "Komprimiert";
    g.beiEreignissen = [&](int aufruf) {
        if (aufruf == 1 && threads > 1) {
            EXPECT_TRUE(WarteAufFertigeVorlaeufige(ziel, fall.voraus)) << fall.name;
            // A second link keeps each inode taken, so a file made later
            // cannot get the number of one removed.
            fs::create_directory(t / "vorweg");
            int n = 0;
            if (vorweg)
                for (const fs::path& p : Vorlaeufige(ziel)) {
                    struct stat st {};
                    if (::stat(p.c_str(), &st) != 0) continue;
                    fs::create_hard_link(p, t / "vorweg" / std::to_string(n++));
                    vorweg->insert(st.st_ino);
                }
        }
        if (aufruf == 2 && fall.beimZweiten) fall.beimZweiten(t.Pfad(), stop);
    };
    Stand s;
    s.ende = lauf.Starte({}, {.faeden = threads, .stop = &stop}).ende;
    if (fs::exists(ziel))
        for (const auto& e : fs::directory_iterator(ziel)) {
            s.ausgaben[e.path().filename().string()] = LeseBytes(e.path());
            struct stat st {};
            if (::stat(e.path().c_str(), &st) == 0) s.inodes.insert(st.st_ino);
        }
    return s;
}

std::set<std::string> Namen(const Stand& s) {
    std::set<std::string> n;
    for (const auto& [name, bytes] : s.ausgaben) n.insert(name);
    return n;
}

}  // namespace

// Other bytes of the same length written into the file itself, and its old
// times put back: only the status change time tells the new state.
void UeberschreibeGleichLang(const fs::path& p) {
    struct stat vorher {};
    ASSERT_EQ(::stat(p.c_str(), &vorher), 0);
    std::vector<uint8_t> b = LeseBytes(p);
    // Entropy-coded bytes changed without making or breaking a marker.
    for (std::size_t i = b.size() / 2; i < b.size() / 2 + 400; ++i)
        if (b[i] != 0xFF && b[i - 1] != 0xFF && (b[i] ^ 0x0F) != 0xFF) b[i] ^= 0x0F;
    const int fd = ::open(p.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, b.data(), b.size(), 0), static_cast<ssize_t>(b.size()));
    ::close(fd);
    const struct timespec zeiten[2] = {vorher.st_atim, vorher.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), zeiten, 0), 0);
}

// What the look-ahead made is kept only when it holds at the file's turn;
// otherwise it is removed, and the folder ends as a run on one thread
// leaves it: the same names, the same bytes, no temporary file.
TEST(VorausLauf, VerworfenWasNichtMehrGilt) {
    const Fall faelle[] = {
        {"nichts geändert", false, 4, {}, Laufende::Fertig, kAlle, 4},
        {"Stopp", false, 4, [](const fs::path&, std::atomic<bool>& stop) { stop = true; },
         Laufende::Gestoppt, {"klein_a.jpg"}, -1},
        {"Fehler bei einer späteren Datei", true, 3, {}, Laufende::Fehlgeschlagen, {"klein_a.jpg"}, -1},
        {"Quelle umbenannt", false, 4,
         [](const fs::path& o, std::atomic<bool>&) { fs::rename(o / "c.jpg", o / "c2.jpg"); },
         Laufende::Fehlgeschlagen, {"klein_a.jpg", "klein_b.jpg"}, -1},
        {"Quelle ersetzt", false, 4,
         [](const fs::path& o, std::atomic<bool>&) { SchreibeBytes(o / "c.jpg", Foto(9)); },
         Laufende::Fertig, kAlle, 3},  // all but c.jpg's
        {"Quelle an Ort und Stelle überschrieben", false, 4,
         [](const fs::path& o, std::atomic<bool>&) { UeberschreibeGleichLang(o / "c.jpg"); },
         Laufende::Fertig, kAlle, 3},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        std::set<ino_t> vorweg;
        const Stand zwei = Laufe(fall, 2, &vorweg);
        const Stand eins = Laufe(fall, 1);
        EXPECT_EQ(zwei.ende, eins.ende);
        EXPECT_EQ(Namen(zwei), Namen(eins));
        EXPECT_TRUE(zwei.ausgaben == eins.ausgaben);
        // Taken where nothing changed, made anew where it did.
        std::size_t genommen = 0;
        for (ino_t i : zwei.inodes) genommen += vorweg.count(i);
        EXPECT_EQ(eins.ende, fall.ende);
        EXPECT_EQ(Namen(eins), fall.namen);
        if (fall.genommen >= 0) {
            EXPECT_EQ(genommen, static_cast<std::size_t>(fall.genommen));
        }
    }
}

// The memory budget of the process held to the last byte while a run on
// two threads begins: both workers start the two larger files and wait for
// memory, and the turn's file, which no worker took, is treated by the
// run's own thread, which waits for memory as well. Once the budget is
// free again every file is made, as a run on one thread makes it, and the
// run ends.
TEST(VorausLauf, SelbstBehandelteDateiWartetAufSpeicher) {
    TempOrdner t;
    SchreibeBytes(t / "a.jpg", ErzeugeJpeg({.breite = 700, .hoehe = 500, .muster = Muster::Rauschen, .saat = 1}));
    SchreibeBytes(t / "b.jpg", Foto(2));
    SchreibeBytes(t / "c.jpg", Foto(3));
    ASSERT_LT(fs::file_size(t / "a.jpg"), fs::file_size(t / "b.jpg"));
    ASSERT_LT(fs::file_size(t / "a.jpg"), fs::file_size(t / "c.jpg"));

    Speicherbudget& budget = Speicherbudget::Prozess();
    ASSERT_EQ(budget.Belegt(), 0u);
    auto alles = std::make_unique<Speicherbudget::Reservierung>(budget.Reserviere(budget.Gesamt()));
    bool alleWarten = false;
    std::thread freigabe([&] {
        const auto bis = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (budget.Wartende() < 3 && std::chrono::steady_clock::now() < bis) std::this_thread::yield();
        alleWarten = budget.Wartende() == 3;
        alles.reset();
    });
    FakeGastgeber g;
    g.Zeige(t.Str());
    Stapellauf lauf(g);
    const Laufende ende = lauf.Starte({.kB = 20}, {.faeden = 2}).ende;
    freigabe.join();
    EXPECT_TRUE(alleWarten);
    EXPECT_EQ(ende, Laufende::Fertig);
    EXPECT_EQ(budget.Belegt(), 0u);

    // The same files on one thread.
    TempOrdner eins;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) fs::copy_file(t / name, eins / name);
    FakeGastgeber g1;
    g1.Zeige(eins.Str());
    Stapellauf lauf1(g1);
    ASSERT_EQ(lauf1.Starte({.kB = 20}).ende, Laufende::Fertig);
    for (const char* name : {"klein_a.jpg", "klein_b.jpg", "klein_c.jpg"})
        EXPECT_TRUE(LeseBytes(t / "Komprimiert" / name) == LeseBytes(eins / "Komprimiert" / name)) << name;
    EXPECT_TRUE(Vorlaeufige(t / "Komprimiert").empty());
}
