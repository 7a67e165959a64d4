// SPDX-License-Identifier: GPL-3.0-or-later
// Folders made by someone else (an unpacked archive, another camera's
// card): whatever links and names they hold, a run writes and deletes only
// inside the chosen folder's "Komprimiert", copies only JPEG files, and says
// which outputs come from damaged data.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <set>

#include "FakeGastgeber.h"
#include "Testbilder.h"
#include "engine/Lauf.h"
#include "platform/Texte.h"

using namespace quendrix;
using namespace quendrix::test;
namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> Text(const std::string& s) { return {s.begin(), s.end()}; }

std::vector<uint8_t> GrossesFoto(uint32_t saat) {
    JpegOptionen o;
    o.breite = 900;
    o.hoehe = 700;
    o.muster = Muster::Rauschen;
    o.saat = saat;
    return ErzeugeJpeg(o);
}

std::set<std::string> Namen(const fs::path& ordner) {
    std::set<std::string> namen;
    for (const auto& e : fs::directory_iterator(ordner)) namen.insert(e.path().filename().string());
    return namen;
}

}  // namespace

// A "Komprimiert" that is a link (somewhere else, or the chosen folder
// itself) is refused before anything is written, with the reason.
TEST(FremderOrdner, VerlinktesKomprimiertWirdAbgelehnt) {
    for (const char* ziel : {"../anderswo", "."}) {
        TempOrdner t;
        fs::create_directories(t / "wahl");
        fs::create_directories(t / "anderswo");
        SchreibeBytes(t / "wahl" / "IMG_0001.jpg", ErzeugeJpeg({}));
        SchreibeBytes(t / "wahl" / "IMG_0002.jpg", GrossesFoto(2));
        // An original that a write through "." would replace.
        const std::vector<uint8_t> original = GrossesFoto(3);
        SchreibeBytes(t / "wahl" / "klein_IMG_0002.jpg", original);
        fs::create_directory_symlink(ziel, t / "wahl" / "Komprimiert");

        FakeGastgeber g;
        g.Zeige((t / "wahl").string());
        Stapellauf lauf(g);
        lauf.Starte({});
        const std::string grund = texte::ZielIstVerweis((t / "wahl" / "Komprimiert").string());
        EXPECT_EQ(g.protokoll, (std::vector<std::string>{"beginnt:4", "ordner:" + grund})) << ziel;
        EXPECT_TRUE(fs::is_empty(t / "anderswo")) << ziel;
        EXPECT_EQ(Namen(t / "wahl"),
                  (std::set<std::string>{"IMG_0001.jpg", "IMG_0002.jpg", "klein_IMG_0002.jpg", "Komprimiert"}));
        EXPECT_EQ(LeseBytes(t / "wahl" / "klein_IMG_0002.jpg"), original);
    }
}

// "Komprimiert" swapped for a link during the run: the files after it and
// the clean-up still go to the folder the run opened, nothing elsewhere is
// written or deleted.
TEST(FremderOrdner, EinImLaufGetauschterOrdnerLenktNichtsUm) {
    for (const bool stop : {false, true}) {
        TempOrdner t;
        fs::create_directories(t / "wahl");
        fs::create_directories(t / "anderswo");
        for (const char* n : {"a.jpg", "b.jpg", "c.jpg"}) {
            SchreibeBytes(t / "wahl" / n, ErzeugeJpeg({}));
            SchreibeBytes(t / "anderswo" / (std::string("klein_") + n), Text("fremd"));
        }
        FakeGastgeber g;
        g.Zeige((t / "wahl").string());
        g.loeschen = true;
        Stapellauf lauf(g);
        std::atomic<bool> gestoppt{false};
        g.beiEreignissen = [&](int n) {
            if (n != 2) return;
            fs::rename(t / "wahl" / "Komprimiert", t / "wahl" / "weg");
            fs::create_directory_symlink(t / "anderswo", t / "wahl" / "Komprimiert");
            if (stop) gestoppt = true;
        };
        lauf.Starte({}, {.stop = &gestoppt});
        for (const char* n : {"klein_a.jpg", "klein_b.jpg", "klein_c.jpg"})
            EXPECT_EQ(LeseBytes(t / "anderswo" / n), Text("fremd")) << stop << n;
        EXPECT_TRUE(fs::is_symlink(t / "wahl" / "Komprimiert"));
        if (stop) {
            // The clean-up emptied the folder it wrote, which stays under
            // its new name.
            EXPECT_TRUE(fs::is_empty(t / "wahl" / "weg"));
        } else {
            EXPECT_EQ(Namen(t / "wahl" / "weg"), (std::set<std::string>{"klein_a.jpg", "klein_b.jpg", "klein_c.jpg"}));
        }
    }
}

// Small files are copied byte for byte into the folder that is then sent
// away: only those that start as a JPEG does. The others (a private key
// behind a link, a desktop entry, an empty file) are left out, the run goes
// on, and they are named after the completion box.
TEST(FremderOrdner, NurJpegsWerdenKopiert) {
    TempOrdner t, geheim;
    SchreibeBytes(geheim / "id_ed25519", Text("-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAAA\n"));
    fs::create_symlink(geheim / "id_ed25519", t / "IMG_0001.jpg");
    SchreibeBytes(t / "IMG_0002.jpg", ErzeugeJpeg({}));
    SchreibeBytes(t / "IMG_0003.jpg", GrossesFoto(3));
    SchreibeBytes(t / "IMG_0003.jpg.desktop", Text("[Desktop Entry]\nType=Application\nExec=touch /tmp/x\n"));
    SchreibeBytes(t / "leer.jpg", {});
    SchreibeBytes(t / "zwei.jpg", {0xFF, 0xD8});

    FakeGastgeber g;
    g.Zeige(t.Str());
    Stapellauf lauf(g);
    lauf.Starte({});
    EXPECT_EQ(Namen(t / "Komprimiert"), (std::set<std::string>{"klein_IMG_0002.jpg", "klein_IMG_0003.jpg"}));
    EXPECT_EQ(LeseBytes(t / "Komprimiert" / "klein_IMG_0002.jpg"), LeseBytes(t / "IMG_0002.jpg"));

    std::vector<std::string> uebersprungen;
    for (const Vermerkt& v : g.bilanz.uebersprungen) uebersprungen.push_back(v.name);
    EXPECT_EQ(uebersprungen, (std::vector<std::string>{"IMG_0001.jpg", "IMG_0003.jpg.desktop", "leer.jpg", "zwei.jpg"}));
    EXPECT_EQ(g.protokoll.back(), "lauf-fertig");
}

// A photo cut off in transfer still gives its output (it may be all the
// user has), but the run names it; an intact one is not named. Both ways
// of decoding (reduced on the way, and whole when it fits the pixel size)
// see the damage, and so does a copy, from its structure alone.
TEST(FremderOrdner, BeschaedigteFotosWerdenGenannt) {
    const struct {
        int32_t pixel, kB;
    } faelle[] = {{600, 30}, {2000, 30}, {600, 5000}};
    for (const auto [pixel, kB] : faelle) {
        SCOPED_TRACE(testing::Message() << pixel << " px, " << kB << " kB");
        TempOrdner t;
        const std::vector<uint8_t> ganz = GrossesFoto(5);
        SchreibeBytes(t / "a_ganz.jpg", ganz);
        SchreibeBytes(t / "b_abgeschnitten.jpg", std::vector<uint8_t>(ganz.begin(), ganz.begin() + ganz.size() * 6 / 10));
        FakeGastgeber g;
        g.Zeige(t.Str());
        Stapellauf lauf(g);
        lauf.Starte({.pixel = pixel, .kB = kB});
        EXPECT_TRUE(fs::exists(t / "Komprimiert" / "klein_b_abgeschnitten.jpg")) << pixel;
        ASSERT_EQ(g.bilanz.beschaedigt.size(), 1u) << pixel;
        EXPECT_EQ(g.bilanz.beschaedigt[0].name, "b_abgeschnitten.jpg");
        EXPECT_EQ(g.bilanz.beschaedigt[0].index, 1u);
    }
}

// A shrunk output is as private as its source and keeps the time the photo
// was taken, as a copy does; the umask can only narrow the bits, and an
// output is never executable.
TEST(FremderOrdner, VerkleinerteAusgabeHatRechteUndZeitDerQuelle) {
    struct Fall {
        mode_t quelle, maske, ausgabe;
    } faelle[] = {{0600, 022, 0600}, {0640, 022, 0640}, {0644, 077, 0600}, {06755, 022, 0644}, {0777, 002, 0664}};
    for (const Fall& f : faelle) {
        TempOrdner t;
        SchreibeBytes(t / "gross.jpg", GrossesFoto(7));
        SchreibeBytes(t / "klein.jpg", ErzeugeJpeg({}));
        for (const char* n : {"gross.jpg", "klein.jpg"}) {
            ASSERT_EQ(::chmod((t / n).c_str(), f.quelle), 0);
            const struct timespec zeiten[2] = {{1500000000, 0}, {1262304000, 123456789}};
            ASSERT_EQ(::utimensat(AT_FDCWD, (t / n).c_str(), zeiten, 0), 0);
        }
        FakeGastgeber g;
        g.Zeige(t.Str());
        const mode_t alt = ::umask(f.maske);
        Stapellauf(g).Starte({.kB = 20});
        ::umask(alt);
        for (const char* n : {"klein_gross.jpg", "klein_klein.jpg"}) {
            struct stat st {};
            ASSERT_EQ(::stat((t / "Komprimiert" / n).c_str(), &st), 0) << n;
            EXPECT_EQ(st.st_mode & 07777, f.ausgabe) << n << " " << std::oct << f.quelle;
            EXPECT_EQ(st.st_mtim.tv_sec, 1262304000) << n;
            EXPECT_EQ(st.st_mtim.tv_nsec, 123456789) << n;
        }
    }
}

// A link in an unpacked archive that leads out of the chosen folder (by an
// absolute path, by "..", through a linked subfolder or a chain of links)
// is not read: nothing of the file it names reaches "Komprimiert", and the
// run names it with its reason. Links that stay inside are followed, and a
// run told to follow every link reads them all.
// A link that leads to no file (its target gone, or a loop) holds no photo:
// it is named with its reason and the run goes on, whichever links it follows.
TEST(FremderOrdner, LinksInsLeereWerdenGenannt) {
    for (const bool alleFolgen : {false, true}) {
        SCOPED_TRACE(alleFolgen);
        TempOrdner t;
        SchreibeBytes(t / "a.jpg", ErzeugeJpeg({}));
        fs::create_symlink("weg.jpg", t / "b.jpg");
        fs::create_symlink("c.jpg", t / "c.jpg");
        SchreibeBytes(t / "d.jpg", ErzeugeJpeg({}));
        FakeGastgeber g;
        g.Zeige(t.Str());
        Stapellauf lauf(g);
        Laufweise weise;
        weise.alleLinksFolgen = alleFolgen;
        EXPECT_EQ(lauf.Starte({}, weise).ende, Laufende::Fertig);
        EXPECT_EQ(Namen(t / "Komprimiert"), (std::set<std::string>{"klein_a.jpg", "klein_d.jpg"}));
        std::vector<std::string> genannt;
        for (const Vermerkt& v : g.bilanz.uebersprungen) {
            genannt.push_back(v.name);
            EXPECT_EQ(v.grund, Auslassung::Ziellos) << v.name;
        }
        EXPECT_EQ(genannt, (std::vector<std::string>{"b.jpg", "c.jpg"}));
    }
}

TEST(FremderOrdner, LinksNachAussenWerdenNichtGelesen) {
    for (const bool alleFolgen : {false, true}) {
        SCOPED_TRACE(alleFolgen);
        TempOrdner t;
        fs::create_directories(t / "privat");
        fs::create_directories(t / "Urlaub" / "echt");
        const fs::path u = t / "Urlaub";
        SchreibeBytes(t / "privat" / "Ausweis.jpg", GrossesFoto(11));
        SchreibeBytes(t / "privat" / "klein.jpg", ErzeugeJpeg({}));
        SchreibeBytes(u / "IMG_0001.jpg", ErzeugeJpeg({}));
        SchreibeBytes(u / "echt" / "foto.jpg", GrossesFoto(12));
        fs::create_symlink("../privat/Ausweis.jpg", u / "IMG_0002.jpg");
        fs::create_symlink(t / "privat" / "klein.jpg", u / "IMG_0003.jpg");
        fs::create_directory_symlink(t / "privat", u / ".ordner");
        fs::create_symlink(".ordner/klein.jpg", u / "IMG_0004.jpg");
        fs::create_symlink("IMG_0002.jpg", u / "IMG_0005.jpg");
        fs::create_symlink("echt/foto.jpg", u / "IMG_0006.jpg");
        fs::create_symlink(u / "echt" / "foto.jpg", u / "IMG_0007.jpg");
        fs::create_symlink("../Urlaub/IMG_0001.jpg", u / "IMG_0008.jpg");

        FakeGastgeber g;
        g.Zeige(u.string());
        Stapellauf lauf(g);
        Laufweise weise;
        weise.alleLinksFolgen = alleFolgen;
        EXPECT_EQ(lauf.Starte({.kB = 20}, weise).ende, Laufende::Fertig);

        std::set<std::string> erwartet = {"klein_IMG_0001.jpg", "klein_IMG_0006.jpg", "klein_IMG_0007.jpg",
                                          "klein_IMG_0008.jpg"};
        std::vector<std::string> draussen;
        if (alleFolgen) {
            for (const char* n : {"klein_IMG_0002.jpg", "klein_IMG_0003.jpg", "klein_IMG_0004.jpg", "klein_IMG_0005.jpg"})
                erwartet.insert(n);
        } else {
            draussen = {"IMG_0002.jpg", "IMG_0003.jpg", "IMG_0004.jpg", "IMG_0005.jpg"};
        }
        EXPECT_EQ(Namen(u / "Komprimiert"), erwartet);
        std::vector<std::string> uebersprungen;
        for (const Vermerkt& v : g.bilanz.uebersprungen) {
            uebersprungen.push_back(v.name);
            EXPECT_EQ(v.grund, Auslassung::Ausserhalb) << v.name;
        }
        EXPECT_EQ(uebersprungen, draussen);
    }
}

