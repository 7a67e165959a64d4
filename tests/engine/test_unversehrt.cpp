// SPDX-License-Identifier: GPL-3.0-or-later
// Whatever a run meets (a stop, a file that fails, a full disk, a target it
// cannot reach, several threads), the sources stay as they were and no
// output is ever half there.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <map>

#include "FakeGastgeber.h"
#include "Testbilder.h"
#include "engine/Lauf.h"
#include "image/Bild.h"
#include "platform/Fehler.h"

using namespace quendrix;
using namespace quendrix::test;
namespace fs = std::filesystem;

namespace {

// Two snapshots are equal only if content, the whole st_mode (file type, setuid and permission
// bits) and the modification time all match, so a rewrite with identical bytes still shows through
// its time.
struct Stand {
    std::vector<uint8_t> bytes;
    mode_t modus = 0;
    int64_t mtimeNs = 0;
    bool operator==(const Stand&) const = default;
};

// Every file below the folder except the outputs, with bytes, mode and time.
std::map<std::string, Stand> Quellen(const fs::path& ordner) {
    std::map<std::string, Stand> stand;
    for (const auto& e : fs::recursive_directory_iterator(ordner)) {
        // Only files lying directly in a folder of that name are left out. is_regular_file()
        // follows links, as stat() below does, so a linked picture is recorded with its target's
        // content, mode and time.
        if (e.path().parent_path().filename() == "Komprimiert" || !e.is_regular_file()) continue;
        struct stat st {};
        ::stat(e.path().c_str(), &st);
        // Seconds are widened to 64 bits before the multiplication: 2 s and 5 ns become
        // 2000000005.
        stand[e.path().string()] = {LeseBytes(e.path()), st.st_mode,
                                    int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
    }
    return stand;
}

// Every output is a whole JPEG (a copy of its source, or an encoding that
// decodes and ends with its end marker) and no temporary file is left.
void PruefeAusgaben(const fs::path& ziel) {
    // A run that ends before it creates the output folder has nothing to check.
    if (!fs::exists(ziel)) return;
    for (const auto& e : fs::directory_iterator(ziel)) {
        const std::string name = e.path().filename().string();
        EXPECT_NE(name.rfind(".quendrix-", 0), 0u) << "temporary file left: " << name;
        const std::vector<uint8_t> b = LeseBytes(e.path());
        // Dropping the first six characters of the output's name gives the source's name, as
        // "klein_foto0.jpg" gives "foto0.jpg". A name shorter than six would make substr throw.
        const fs::path quelle = ziel.parent_path() / name.substr(6);
        if (fs::exists(quelle) && LeseBytes(quelle) == b) continue;
        // The two end bytes are indexed below, so shorter content must leave here. ASSERT returns
        // from this helper only; the calling test goes on.
        ASSERT_GE(b.size(), 4u) << name;
        EXPECT_EQ(b[b.size() - 2], 0xFF) << name;
        EXPECT_EQ(b.back(), 0xD9) << name;
        EXPECT_NO_THROW({
            Jpegbild bild = LadeJpegAusSpeicher(b);
            DekodierePixel(bild);
        }) << name;
    }
}

std::vector<uint8_t> Foto(int breite, int hoehe, uint32_t saat, int komponenten = 3) {
    JpegOptionen o;
    o.breite = breite;
    o.hoehe = hoehe;
    o.muster = Muster::Rauschen;
    o.saat = saat;
    o.komponenten = komponenten;
    // The seed also picks the orientation, 0 to 8: seeds 1 to 8 give that same value and seed 9
    // gives 0.
    o.orientierung = static_cast<int>(saat % 9);
    return ErzeugeJpeg(o);
}

void LegeAlbumAn(const fs::path& t, const fs::path& anderswo) {
    // The widths run from 800 to 950, and foto3 alone has a single component.
    for (int i = 0; i < 6; ++i) SchreibeBytes(t / ("foto" + std::to_string(i) + ".jpg"), Foto(800 + 30 * i, 600, i + 1, i == 3 ? 1 : 3));
    SchreibeBytes(t / "klein.JPG", ErzeugeJpeg({}));
    SchreibeBytes(t / "notiz.txt", {'n'});
    SchreibeBytes(anderswo / "verlinkt.jpg", Foto(900, 700, 9));
    // The link leads out of the album, so writing through it would alter a file in the other
    // folder, which the test compares separately.
    fs::create_symlink(anderswo / "verlinkt.jpg", t / "album.jpg");
    // Modes change only after the files are written, since 0440 would bar a normal user from
    // writing. The setuid bit set next is part of the recorded mode too.
    fs::permissions(t / "foto2.jpg", fs::perms::owner_read | fs::perms::group_read);
    ::chmod((t / "foto4.jpg").c_str(), 04755);
}

}  // namespace

TEST(Unversehrt, JederAblaufLaesstDieQuellenUnberuehrt) {
    TempOrdner t, anderswo;
    LegeAlbumAn(t.Pfad(), anderswo.Pfad());
    const auto vorher = Quellen(t.Pfad());
    const auto vorherAnderswo = Quellen(anderswo.Pfad());

    struct Ablauf {
        const char* name;
        std::function<void(FakeGastgeber&, Stapellauf&)> los;
    };
    const std::vector<Ablauf> ablaeufe = {
        {"normal", [](FakeGastgeber&, Stapellauf& l) { l.Starte({}); }},
        {"klein", [](FakeGastgeber&, Stapellauf& l) { l.Starte({.pixel = 40, .kB = 3}); }},
        {"unerreichbar", [](FakeGastgeber&, Stapellauf& l) { l.Starte({.kB = 1}); }},
        {"stop ja", [](FakeGastgeber& g, Stapellauf& l) {
             std::atomic<bool> stop{false};
             g.loeschen = true;
             // The callback refers to the local flag, so Starte has to run inside this same
             // lambda, while the flag still exists.
             g.beiEreignissen = [&](int n) { if (n == 3) stop = true; };
             l.Starte({}, {.stop = &stop});
         }},
        {"stop nein", [](FakeGastgeber& g, Stapellauf& l) {
             std::atomic<bool> stop{false};
             g.beiEreignissen = [&](int n) { if (n == 2) stop = true; };
             l.Starte({}, {.stop = &stop});
         }},
        {"parallel", [](FakeGastgeber&, Stapellauf& l) { l.Starte({}, {.faeden = 3}); }},
        {"parallel gestoppt", [](FakeGastgeber& g, Stapellauf& l) {
             // Here the flag is set before the run begins, whereas the neighbouring cases raise it
             // from an event during the run.
             static const std::atomic<bool> stop{true};
             g.loeschen = true;
             l.Starte({}, {.faeden = 2, .stop = &stop});
         }},
        {"parallel, Stopp nach der ersten Datei", [](FakeGastgeber& g, Stapellauf& l) {
             std::atomic<bool> stop{false};
             g.beiEreignissen = [&](int n) { if (n == 2) stop = true; };
             l.Starte({}, {.faeden = 2, .stop = &stop});
         }},
        {"Feld ungültig", [](FakeGastgeber&, Stapellauf& l) {
             EXPECT_EQ(l.Starte({.kB = 0}, {.faeden = 2}).ende, Laufende::Fehlgeschlagen);
         }},
    };
    // Each run gets its own host and Stapellauf, so no callback or answer carries over, but the
    // folder is shared: later runs meet the outputs of earlier ones.
    for (const Ablauf& a : ablaeufe) {
        SCOPED_TRACE(a.name);
        FakeGastgeber g;
        g.Zeige(t.Str());
        Stapellauf lauf(g);
        a.los(g, lauf);
        PruefeAusgaben(t / "Komprimiert");
        // Both sides are maps keyed by path, so a source that was added, removed or renamed fails
        // the comparison as well as a changed one.
        EXPECT_EQ(Quellen(t.Pfad()), vorher);
        EXPECT_EQ(Quellen(anderswo.Pfad()), vorherAnderswo);
    }

    // A damaged file among them ends the run with its error.
    SchreibeBytes(t / "kaputt.jpg", ZwoelfBitJpeg(70000));
    // The damaged file is new in the folder, so the earlier snapshot no longer fits and a fresh
    // one is taken.
    const auto mitKaputt = Quellen(t.Pfad());
    FakeGastgeber g;
    g.Zeige(t.Str());
    Stapellauf lauf(g);
    const Ausgang ausgang = lauf.Starte({});
    // This must be an ASSERT: rethrow_exception below needs a stored exception, and a null one is
    // undefined behaviour.
    ASSERT_EQ(ausgang.ende, Laufende::Fehlgeschlagen);
    EXPECT_THROW(std::rethrow_exception(ausgang.fehler.fehler), Codecfehler);
    PruefeAusgaben(t / "Komprimiert");
    EXPECT_EQ(Quellen(t.Pfad()), mitKaputt);
}

// A disk that fills up in the middle of a run: the run ends with the write
// error, the outputs already there stay whole, nothing half-written is left.
TEST(Unversehrt, VolleFestplatte) {
    if (::geteuid() != 0) GTEST_SKIP() << "a small tmpfs needs root";
    TempOrdner t;
    const fs::path platte = t / "platte";
    fs::create_directory(platte);
    if (::mount("tmpfs", platte.c_str(), "tmpfs", 0, "size=160k") != 0) GTEST_SKIP() << "mount not allowed here";
    // Created only once the mount has succeeded, and destroyed before t because it is declared
    // later, so the tmpfs is detached before the temporary folder goes. MNT_DETACH works even if
    // something still holds the mount busy.
    struct Aushaenger {
        std::string pfad;
        ~Aushaenger() { ::umount2(pfad.c_str(), MNT_DETACH); }
    } aushaenger{platte.string()};

    // Sources and outputs share the 160k: the eight pictures must fit with room for at least one
    // copy, but not for all eight. Keep that balance when changing their size or number.
    for (int i = 0; i < 8; ++i) SchreibeBytes(platte / ("foto" + std::to_string(i) + ".jpg"), Foto(100, 80, i + 1));
    const auto vorher = Quellen(platte);
    FakeGastgeber g;
    g.Zeige(platte.string());
    Stapellauf lauf(g);
    // Every source is small: copies until the disk is full.
    const Ausgang ausgang = lauf.Starte({.kB = 100});
    ASSERT_EQ(ausgang.ende, Laufende::Fehlgeschlagen);
    EXPECT_THROW(std::rethrow_exception(ausgang.fehler.fehler), Fehler);
    PruefeAusgaben(platte / "Komprimiert");
    // At least one output must exist, or the check before it would pass without having looked at
    // anything.
    EXPECT_GT(std::distance(fs::directory_iterator(platte / "Komprimiert"), fs::directory_iterator()), 0);
    EXPECT_EQ(Quellen(platte), vorher);
}
