// SPDX-License-Identifier: GPL-3.0-or-later
// The walk over a folder tree for a run over it: which folders, in what
// order, with which names, and what a tree changed under it does.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "Testbilder.h"
#include "engine/JpgName.h"
#include "engine/Ordnerbaum.h"
#include "engine/Plan.h"
#include "platform/Fehler.h"
#include "platform/Ordnerliste.h"
#include "platform/Texte.h"

using namespace quendrix;
using namespace quendrix::test;
namespace fs = std::filesystem;

namespace {

const std::vector<uint8_t> kFoto = ErzeugeJpeg({});

std::vector<std::string> Relativ(const std::vector<Baumordner>& baum) {
    std::vector<std::string> namen;
    for (const Baumordner& b : baum) namen.push_back(b.Relativ());
    return namen;
}

}  // namespace

// Folders in the order of the folder view, depth first; "Komprimiert" (also
// an old one holding JPG files), hidden folders and links to folders (one
// of them a loop) never entered; each folder's names those a run over it
// alone takes.
TEST(Ordnerbaum, OrdnerUndNamenWieDieOrdneransicht) {
    TempOrdner t;
    for (const char* ordner : {"b/unter", "10", "2", "A", "\xc3\xa4", "Komprimiert/tiefer", "b/Komprimiert",
                               ".versteckt", "leer"})
        fs::create_directories(t / "wurzel" / ordner);
    const fs::path w = t / "wurzel";
    for (const char* datei : {"x10.jpg", "x2.jpg", "Bild.JPG", "notiz.txt", "b/unter/u.jpg", "10/z.jpg", "2/z.jpg",
                              "Komprimiert/klein_x2.jpg", "Komprimiert/tiefer/k.jpg", "b/Komprimiert/k.jpg",
                              ".versteckt/v.jpg"})
        SchreibeBytes(w / datei, kFoto);
    SchreibeBytes(t / "draussen.jpg", kFoto);
    fs::create_directory_symlink(t.Pfad(), w / "nach-draussen");
    fs::create_directory_symlink("..", w / "b" / "schleife");

    const Quellordner wurzel(w.string());
    const std::vector<Baumordner> baum = LiesOrdnerbaum(wurzel);
    EXPECT_EQ(Relativ(baum),
              (std::vector<std::string>{".", "2", "10", "A", "\xc3\xa4", "b", "b/unter", "leer"}));
    for (const Baumordner& b : baum) {
        SCOPED_TRACE(b.Relativ());
        EXPECT_FALSE(b.fehler);
        std::vector<std::string> allein;
        for (const Ordnereintrag& e : LiesOrdner((w / b.Relativ()).lexically_normal().string()))
            if (IstJPGName(e.pfad)) allein.push_back(e.name);
        EXPECT_EQ(b.jpgNamen, allein);
    }
    EXPECT_EQ(baum[0].jpgNamen, (std::vector<std::string>{"Bild.JPG", "x2.jpg", "x10.jpg"}));
}

// Deeper than the bound: the first folder too deep is listed with its
// error and nothing below it is read.
TEST(Ordnerbaum, TiefeIstBegrenzt) {
    TempOrdner t;
    fs::create_directories(t / "a" / "b" / "c" / "d");
    SchreibeBytes(t / "a" / "b" / "c" / "d" / "x.jpg", kFoto);
    const std::vector<Baumordner> baum = LiesOrdnerbaum(Quellordner(t.Str()), 2);
    ASSERT_EQ(Relativ(baum), (std::vector<std::string>{".", "a", "a/b", "a/b/c"}));
    EXPECT_FALSE(baum[2].fehler);
    ASSERT_TRUE(baum[3].fehler);
    EXPECT_EQ(Fehlertext(baum[3].fehler), MitPunkt(texte::OrdnerZuTief(2)));
    EXPECT_TRUE(baum[3].jpgNamen.empty());
}

// A folder that has gone, or was swapped for a link, by the time it is
// opened again is refused, never followed.
TEST(Ordnerbaum, VeraenderterBaum) {
    struct Fall {
        const char* wie;
        void (*aendere)(const fs::path& ordner, const fs::path& anderswo);
        std::string fehler;
    } faelle[] = {
        {"verschwunden", [](const fs::path& o, const fs::path&) { fs::remove_all(o); },
         MitPunkt(texte::kDateiNichtGefunden)},
        {"durch Link ersetzt",
         [](const fs::path& o, const fs::path& anderswo) {
             fs::remove_all(o);
             fs::create_directory_symlink(anderswo, o);
         },
         MitPunkt(texte::kOrdnerIstVerweis)},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.wie);
        TempOrdner t;
        fs::create_directories(t / "wurzel" / "a" / "b");
        fs::create_directories(t / "anderswo" / "b");
        const Quellordner wurzel((t / "wurzel").string());
        const std::vector<Baumordner> baum = LiesOrdnerbaum(wurzel);
        ASSERT_EQ(Relativ(baum), (std::vector<std::string>{".", "a", "a/b"}));
        f.aendere(t / "wurzel" / "a", t / "anderswo");
        try {
            OeffneImBaum(wurzel, baum[2].weg);
            ADD_FAILURE() << "opened";
        } catch (const Dateifehler& e) {
            EXPECT_EQ(Fehlertext(std::current_exception()), f.fehler);
        }
    }
}

// A folder that cannot be read is listed with its error; the walk goes on
// with the folders after it.
TEST(Ordnerbaum, UnlesbarerOrdner) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads every folder";
    TempOrdner t;
    fs::create_directories(t / "a");
    fs::create_directories(t / "gesperrt" / "innen");
    fs::create_directories(t / "z");
    fs::permissions(t / "gesperrt", fs::perms::none);
    const std::vector<Baumordner> baum = LiesOrdnerbaum(Quellordner(t.Str()));
    fs::permissions(t / "gesperrt", fs::perms::owner_all);
    ASSERT_EQ(Relativ(baum), (std::vector<std::string>{".", "a", "gesperrt", "z"}));
    ASSERT_TRUE(baum[2].fehler);
    EXPECT_EQ(Fehlertext(baum[2].fehler), MitPunkt(texte::kZugriffVerweigert));
}
