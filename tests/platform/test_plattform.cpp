#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "Testbilder.h"
#include "platform/Dateisystem.h"
#include "platform/Fehler.h"
#include "platform/Ordnerliste.h"

using namespace quendrix;
using namespace quendrix::test;
namespace fs = std::filesystem;

TEST(Fehlertext, PunktRegel) {
    struct Fall {
        const char* meldung;
        const char* text;
    } faelle[] = {
        {"Fertig!", "Fertig!"}, {"Satz.", "Satz."},   {"Liste,", "Liste,"}, {"Strich -", "Strich -"},
        {"(x)", "(x)"},         {"\"z\"", "\"z\""},   {"Blank ", "Blank "}, {"", ""},
        {"Wort", "Wort."},      {"Code 5", "Code 5."}, {"Frage?", "Frage?."}, {"a:", "a:."},
        {"a/", "a/."},          {"ß", "ß."},
    };
    for (const auto& f : faelle) EXPECT_EQ(MitPunkt(f.meldung), f.text) << f.meldung;
}

TEST(Fehlertext, IOFehlerTabelle) {
    struct Fall {
        int err, code;
        const char* text;
    } faelle[] = {
        {ENOENT, 2, "Datei nicht gefunden"}, {ENOTDIR, 3, "Ungültiger Dateiname"},
        {EMFILE, 4, "Zu viele geöffnete Dateien"}, {ENFILE, 4, "Zu viele geöffnete Dateien"},
        {EACCES, 5, "Dateizugriff verweigert"}, {EPERM, 5, "Dateizugriff verweigert"},
        {EISDIR, 5, "Dateizugriff verweigert"}, {EIO, EIO, "E/A-Fehler 5"},
    };
    for (const auto& f : faelle) {
        EInOutError e = IOFehler(f.err);
        EXPECT_EQ(e.ErrorCode, f.code);
        EXPECT_STREQ(e.what(), f.text);
    }
}

TEST(Pfade, AlsTextVerbunden) {
    EXPECT_EQ(Verbinde("/a", "b"), "/a/b");
    EXPECT_EQ(Verbinde("/", "b"), "//b");  // not normalised
    EXPECT_EQ(Dateiname("/a/b.jpg"), "b.jpg");
    EXPECT_EQ(Dateiname("b.jpg"), "b.jpg");
    EXPECT_EQ(Dateiname("/a/"), "");
    EXPECT_TRUE(IstAbsolut("/a"));
    EXPECT_FALSE(IstAbsolut("Computer"));
    EXPECT_FALSE(IstAbsolut(""));
    EXPECT_EQ(Absolut("/x/../y"), "/x/../y");
    EXPECT_EQ(Absolut("rel"), fs::current_path().string() + "/rel");
}

TEST(Ordnerliste, VersteckteRausOrdnerZuerstNatuerlicheFolge) {
    TempOrdner t;
    for (const char* name : {"bild10.jpg", "Bild2.jpg", "bild1.JPG", ".versteckt.jpg", "a.txt", "Zeta.jpg"})
        SchreibeBytes(t / name, {'x'});
    fs::create_directory(t / "Urlaub.jpg");
    fs::create_directory(t / "anders");
    fs::create_directory(t / ".git");

    std::vector<std::string> namen;
    for (const auto& e : LiesOrdner(t.Str())) {
        namen.push_back(e.name);
        EXPECT_EQ(e.pfad, t.Str() + "/" + e.name);
        EXPECT_EQ(e.groesse, e.istOrdner ? -1 : 1);
    }
    EXPECT_EQ(namen, (std::vector<std::string>{"anders", "Urlaub.jpg", "a.txt", "bild1.JPG", "Bild2.jpg",
                                               "bild10.jpg", "Zeta.jpg"}));
    EXPECT_THROW(LiesOrdner((t / "fehlt").string()), EInOutError);
}

TEST(Ordnerliste, NatuerlicheOrdnungIstTotal) {
    EXPECT_TRUE(NatuerlichVor("a2", "a10"));
    EXPECT_TRUE(NatuerlichVor("a02", "a3"));
    EXPECT_FALSE(NatuerlichVor("a10", "a2"));
    // Equal but for case or leading zeros: still a fixed order.
    EXPECT_NE(NatuerlichVor("A", "a"), NatuerlichVor("a", "A"));
    EXPECT_NE(NatuerlichVor("x01", "x1"), NatuerlichVor("x1", "x01"));
    EXPECT_TRUE(NatuerlichVor("x99999999999999999999", "x100000000000000000000"));
}

TEST(SchreibeDateiSicher, VolleFestplatteLaesstKeineDateiZurueck) {
    TempOrdner t;
    SchreibeBytes(t / "k.jpg", {'a', 'l', 't'});
    // A file size limit stands in for a full disk: writes stop at 1000 bytes.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit alt {};
    ::getrlimit(RLIMIT_FSIZE, &alt);
    rlimit grenze = alt;
    grenze.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &grenze), 0);
    std::vector<uint8_t> daten(5000, 7);
    try {
        SchreibeDateiSicher((t / "k.jpg").string(), daten.data(), daten.size());
        ADD_FAILURE() << "no error";
    } catch (const EWriteError& e) {
        EXPECT_STREQ(e.what(), "Stream-Schreibfehler");
    }
    ::setrlimit(RLIMIT_FSIZE, &alt);
    // The old output is untouched and no temporary file is left.
    EXPECT_EQ(LeseBytes(t / "k.jpg"), (std::vector<uint8_t>{'a', 'l', 't'}));
    EXPECT_EQ(std::distance(fs::directory_iterator(t.Pfad()), fs::directory_iterator()), 1);
}

TEST(SchreibeDateiSicher, ErstellFehlerNenntDenPfad) {
    TempOrdner t;
    const std::string ziel = (t / "fehlt" / "k.jpg").string();
    uint8_t b = 1;
    try {
        SchreibeDateiSicher(ziel, &b, 1);
        FAIL();
    } catch (const EFCreateError& e) {
        const std::string erwartet = "Datei \"" + ziel + "\" kann nicht erstellt werden. " + Systemfehlertext(ENOENT);
        EXPECT_EQ(e.what(), erwartet);
    }
}

TEST(ErstelleOrdnerMitEltern, Faelle) {
    TempOrdner t;
    EXPECT_TRUE(ErstelleOrdnerMitEltern((t / "a" / "b" / "c").string()));
    EXPECT_TRUE(ErstelleOrdnerMitEltern((t / "a" / "b" / "c").string()));  // exists: fine
    SchreibeBytes(t / "datei", {'x'});
    EXPECT_FALSE(ErstelleOrdnerMitEltern((t / "datei").string()));
    EXPECT_FALSE(ErstelleOrdnerMitEltern((t / "datei" / "x").string()));
    EXPECT_TRUE(ErstelleOrdnerMitEltern(t.Str() + "//doppelt"));
}
