// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <csignal>
#include <chrono>
#include <memory>
#include <optional>
#include <filesystem>
#include <functional>
#include <set>
#include <thread>

#include "Testbilder.h"
#include "platform/Dateisystem.h"
#include "platform/Fehler.h"
#include "platform/Ordnerliste.h"
#include "platform/Signale.h"
#include "platform/Texte.h"
#include "referenz/Pfade.h"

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
        {ENOENT, 2, texte::kDateiNichtGefunden}, {ENOTDIR, 3, texte::kUngueltigerDateiname},
        {EMFILE, 4, texte::kZuVieleDateien},     {ENFILE, 4, texte::kZuVieleDateien},
        {EACCES, 5, texte::kZugriffVerweigert},  {EPERM, 5, texte::kZugriffVerweigert},
        {EISDIR, 5, texte::kZugriffVerweigert},  {EIO, EIO, "E/A-Fehler 5: Eingabe-/Ausgabefehler"},
        {ELOOP, ELOOP, "E/A-Fehler 40: Zu viele Ebenen aus symbolischen Links"},
        {ENAMETOOLONG, ENAMETOOLONG, "E/A-Fehler 36: Der Dateiname ist zu lang"},
    };
    for (const auto& f : faelle) {
        Dateifehler e = IOFehler(f.err);
        EXPECT_EQ(e.Fehlercode, f.code);
        EXPECT_STREQ(e.what(), f.text);
    }
    // The same error reads the same where a message adds the system's text
    // ("… kann nicht erstellt werden. Dateizugriff verweigert").
    for (int err : {ENOENT, EMFILE, ENFILE, EACCES, EPERM}) EXPECT_EQ(Systemfehlertext(err), IOFehler(err).what()) << err;
    // What a full disk, a failing disk and a network folder that went away
    // report reads in German too, whatever the locale.
    for (int err : {EIO, ENOSPC, EDQUOT, ESTALE, ENOTCONN, ETIMEDOUT, ECONNRESET, EHOSTDOWN, EHOSTUNREACH, ENETDOWN,
                    ENETUNREACH, ENOLCK, ENOMEDIUM, EREMOTEIO}) {
        ASSERT_NE(texte::Systemfehler(err), nullptr) << err;
        EXPECT_EQ(Systemfehlertext(err), texte::Systemfehler(err)) << err;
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
    const std::string cwd = fs::current_path().string();
    const struct {
        const char* pfad;
        std::string absolut;
    } faelle[] = {
        {"/x/../y", "/x/../y"}, {"rel", cwd + "/rel"},   {"./rel", cwd + "/rel"}, {".", cwd},
        {"", cwd},              {"a/./b/", cwd + "/a/b"}, {"/a/./b/.", "/a/b"},  {"/", "/"},
    };
    for (const auto& f : faelle) EXPECT_EQ(Absolut(f.pfad), f.absolut) << f.pfad;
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
    EXPECT_THROW(LiesOrdner((t / "fehlt").string()), Dateifehler);
}

// A folder whose path is just short enough to open: its entries' paths
// are longer than the system takes, yet each is looked at, relative to the
// open folder.
TEST(Ordnerliste, EintraegeJenseitsDerPfadlaenge) {
    TempOrdner t;
    std::string pfad = t.Str();
    int ordner = ::open(pfad.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(ordner, 0);
    while (pfad.size() < PATH_MAX - 120) {
        const std::string name(std::min<std::size_t>(200, PATH_MAX - 120 - pfad.size() + 1), 'o');
        ASSERT_EQ(::mkdirat(ordner, name.c_str(), 0700), 0);
        const int tiefer = ::openat(ordner, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(ordner);
        ASSERT_GE(tiefer, 0);
        ordner = tiefer;
        pfad += "/" + name;
    }
    const std::string lang(150, 'n');
    // Gone before the temporary folder, whose removal works by paths.
    struct Aufraeumen {
        std::string ordner, lang;
        ~Aufraeumen() {
            const int fd = ::open(ordner.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ::unlinkat(fd, ("b_" + lang).c_str(), AT_REMOVEDIR);
            ::unlinkat(fd, ("a_" + lang + ".jpg").c_str(), 0);
            ::close(fd);
        }
    } aufraeumen{pfad, lang};
    ASSERT_EQ(::mkdirat(ordner, ("b_" + lang).c_str(), 0700), 0);
    const int datei = ::openat(ordner, ("a_" + lang + ".jpg").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ::close(ordner);
    ASSERT_GE(datei, 0);
    ASSERT_EQ(::write(datei, "12345", 5), 5);
    ::close(datei);
    ASSERT_GT(pfad.size() + 1 + lang.size(), std::size_t{PATH_MAX});

    const std::vector<Ordnereintrag> eintraege = LiesOrdner(pfad);
    ASSERT_EQ(eintraege.size(), 2u);
    EXPECT_EQ(eintraege[0].name, "b_" + lang);  // the folder first
    EXPECT_TRUE(eintraege[0].istOrdner);
    EXPECT_EQ(eintraege[1].groesse, 5);
}

// Links are followed: one to a folder lists as a folder, one to a file with
// that file's size and time; a dangling one stays a file of unknown size.
TEST(Ordnerliste, VerknuepfungenUndZeiten) {
    TempOrdner t;
    fs::create_directory(t / "ordner");
    SchreibeBytes(t / "foto.jpg", {'a', 'b', 'c'});
    const auto zeit = fs::last_write_time(t / "foto.jpg") - std::chrono::hours(24 * 400);
    fs::last_write_time(t / "foto.jpg", zeit);
    fs::create_symlink(t / "ordner", t / "zum_ordner");
    fs::create_symlink(t / "foto.jpg", t / "zum_foto.jpg");
    fs::create_symlink(t / "fehlt.jpg", t / "ins_leere.jpg");

    struct stat st {};
    ASSERT_EQ(::stat((t / "foto.jpg").c_str(), &st), 0);
    for (const auto& e : LiesOrdner(t.Str())) {
        SCOPED_TRACE(e.name);
        if (e.name == "ordner" || e.name == "zum_ordner") {
            EXPECT_TRUE(e.istOrdner);
            EXPECT_EQ(e.groesse, -1);
        } else if (e.name == "ins_leere.jpg") {
            EXPECT_FALSE(e.istOrdner);
            EXPECT_EQ(e.groesse, -1);
        } else {
            EXPECT_FALSE(e.istOrdner);
            EXPECT_EQ(e.groesse, 3);
            EXPECT_EQ(e.geaendert, st.st_mtime);
        }
    }
}

// The order a German reader expects, name by name.
TEST(Ordnerliste, DeutscheOrdnung) {
    const std::vector<std::string> erwartet = {
        "Abend.jpg", "Ähre.jpg", "Äpfel 2.jpg", "apfel 3.jpg", "Äpfel 10.jpg", "Bild.jpg",
        "Café.jpg", "Cafe2.jpg", "Ofen.jpg", "Öl.jpg", "Straße.jpg", "Strasse2.jpg", "Strassen.jpg",
        "Übersee Fotos", "Uhr.jpg", "Viele", "z.jpeg", "Zebra.jpg",
        "kaputt\xff.jpg"};
    std::vector<std::string> gemischt = erwartet;
    std::reverse(gemischt.begin(), gemischt.end());
    std::sort(gemischt.begin(), gemischt.end(), NatuerlichVor);
    EXPECT_EQ(gemischt, erwartet);
    // Folded alike, the bytes decide: the plain letter first.
    EXPECT_TRUE(NatuerlichVor("a.jpg", "ä.jpg"));
    EXPECT_FALSE(NatuerlichVor("ä.jpg", "a.jpg"));
    // Not valid UTF-8 (a lone continuation byte, an overlong form, a cut
    // sequence): after every valid name.
    for (const char* kaputt : {"\x80.jpg", "\xC0\xAF.jpg", "abc\xC3"}) {
        EXPECT_TRUE(NatuerlichVor("zzz", kaputt)) << kaputt;
        EXPECT_FALSE(NatuerlichVor(kaputt, "zzz")) << kaputt;
    }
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

namespace {

// A file size limit stands in for a full disk while the object lives:
// writes stop at that many bytes.
class Dateigrenze {
public:
    explicit Dateigrenze(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &alt_);
        rlimit grenze = alt_;
        grenze.rlim_cur = bytes;
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &grenze), 0);
    }
    ~Dateigrenze() { ::setrlimit(RLIMIT_FSIZE, &alt_); }

private:
    rlimit alt_ {};
};

// A source with every read and write bit in a folder of its own, whose
// outputs (SchreibeAbleitung) get the bits the umask leaves.
struct Ableitungsquelle {
    Ableitungsquelle() {
        SchreibeBytes(ordner / "q.jpg", {'q'});
        fs::permissions(ordner / "q.jpg", static_cast<fs::perms>(0666));
        datei.emplace(Quellordner(ordner.Str()), "q.jpg");
    }
    void SchreibeNach(const fs::path& ziel, const uint8_t* daten, std::size_t anzahl) const {
        datei->SchreibeAbleitung(Zielordner(ziel.parent_path()), ziel.filename().string(), daten, anzahl);
    }
    TempOrdner ordner;
    std::optional<Quelldatei> datei;
};

}  // namespace

TEST(SichereAusgabe, VolleFestplatteLaesstKeineDateiZurueck) {
    TempOrdner t;
    SchreibeBytes(t / "k.jpg", {'a', 'l', 't'});
    std::vector<uint8_t> daten(5000, 7);
    const Ableitungsquelle quelle;
    try {
        const Dateigrenze grenze(1000);
        quelle.SchreibeNach(t / "k.jpg", daten.data(), daten.size());
        ADD_FAILURE() << "no error";
    } catch (const Schreibfehler& e) {
        // With its cause, as for a full disk.
        EXPECT_EQ(e.what(), texte::SchreibfehlerMitGrund(Systemfehlertext(EFBIG)));
    }
    // The old output is untouched and no temporary file is left.
    EXPECT_EQ(LeseBytes(t / "k.jpg"), (std::vector<uint8_t>{'a', 'l', 't'}));
    EXPECT_EQ(std::distance(fs::directory_iterator(t.Pfad()), fs::directory_iterator()), 1);
}

// The output folder taken away after it was opened: no file can be made
// in it, and the error names the output.
TEST(SichereAusgabe, ErstellFehlerNenntDenPfad) {
    TempOrdner t;
    const Ausgabeordner ordner = Zielordner(t / "weg");
    fs::remove(t / "weg");
    uint8_t b = 1;
    const Ableitungsquelle quelle;
    try {
        quelle.datei->SchreibeAbleitung(ordner, "k.jpg", &b, 1);
        FAIL();
    } catch (const Anlegefehler& e) {
        EXPECT_EQ(e.what(), texte::KannNichtErstellen((t / "weg" / "k.jpg").string(), Systemfehlertext(ENOENT)));
    }
}

// The target folder is made or opened inside the chosen one; the chosen
// folder may be a link, the target never. Each refusal names its reason.
TEST(Ausgabeordner, ErstelleInUndSeineGruende) {
    TempOrdner t;
    fs::create_directories(t / "echt");
    fs::create_directory_symlink(t / "echt", t / "verweis");
    const Ausgabeordner neu = Ausgabeordner::ErstelleIn(Quellordner((t / "verweis").string()), "K");
    EXPECT_TRUE(fs::is_directory(t / "echt" / "K"));
    EXPECT_NO_THROW(Ausgabeordner::ErstelleIn(Quellordner((t / "echt").string()), "K"));  // exists: fine

    fs::create_directories(t / "anderswo");
    SchreibeBytes(t / "datei", {'x'});
    const struct Fall {
        const char* gewaehlt;
        std::function<void()> lege;
        std::string grund;
    } faelle[] = {
        {"a", [&] { fs::create_directory(t / "a"); fs::create_directory_symlink(t / "anderswo", t / "a" / "K"); },
         texte::ZielIstVerweis((t / "a" / "K").string())},
        {"b", [&] { fs::create_directory(t / "b"); fs::create_symlink(t / "fehlt", t / "b" / "K"); },
         texte::ZielIstVerweis((t / "b" / "K").string())},
        {"c", [&] { fs::create_directory(t / "c"); SchreibeBytes(t / "c" / "K", {'x'}); },
         texte::ZielIstKeinOrdner((t / "c" / "K").string())},
        {"datei", [] {}, texte::ZielNichtMoeglich((t / "datei").string(), texte::Systemfehler(ENOTDIR))},
        {"fehlt", [] {}, texte::ZielNichtMoeglich((t / "fehlt").string(), texte::Systemfehler(ENOENT))},
    };
    for (const Fall& f : faelle) {
        f.lege();
        try {
            Ausgabeordner::ErstelleIn(Quellordner((t / f.gewaehlt).string()), "K");
            ADD_FAILURE() << f.gewaehlt << ": no error";
        } catch (const Zielordnerfehler& e) {
            EXPECT_EQ(e.what(), f.grund);
        }
    }
    EXPECT_TRUE(fs::is_empty(t / "anderswo"));
    EXPECT_FALSE(fs::exists(t / "fehlt"));
}

// Every write, rename and removal goes to the folder that was opened, even
// when its path is made to point elsewhere afterwards.
TEST(Ausgabeordner, SchreibtNurInDenGeoeffnetenOrdner) {
    TempOrdner t;
    fs::create_directories(t / "wahl");
    fs::create_directories(t / "anderswo");
    const Ausgabeordner ziel = Ausgabeordner::ErstelleIn(Quellordner((t / "wahl").string()), "K");
    fs::rename(t / "wahl" / "K", t / "wahl" / "K-alt");
    fs::create_directory_symlink(t / "anderswo", t / "wahl" / "K");
    const uint8_t b = 1;
    Ableitungsquelle().datei->SchreibeAbleitung(ziel, "klein_a.jpg", &b, 1);
    EXPECT_TRUE(ziel.HatDatei("klein_a.jpg"));
    EXPECT_TRUE(fs::exists(t / "wahl" / "K-alt" / "klein_a.jpg"));
    EXPECT_TRUE(ziel.LoescheDatei("klein_a.jpg"));
    EXPECT_FALSE(fs::exists(t / "wahl" / "K-alt" / "klein_a.jpg"));
    EXPECT_TRUE(fs::is_empty(t / "anderswo"));
    // A link inside is removed as a link, its target stays.
    SchreibeBytes(t / "anderswo" / "bleibt", {'b'});
    fs::create_symlink(t / "anderswo" / "bleibt", t / "wahl" / "K-alt" / "klein_b.jpg");
    EXPECT_FALSE(ziel.HatDatei("klein_b.jpg"));
    EXPECT_TRUE(ziel.LoescheDatei("klein_b.jpg"));
    EXPECT_TRUE(fs::exists(t / "anderswo" / "bleibt"));
}

// Outputs get their source's permissions under the user's umask; a copy
// keeps the source's permission bits and modification time.
TEST(SichereAusgabe, RechteNachUmaskUndKopieWieQuelle) {
    TempOrdner t;
    const uint8_t b = 1;
    const Ableitungsquelle quelle;
    for (mode_t maske : {mode_t(022), mode_t(077), mode_t(002)}) {
        const mode_t alt = ::umask(maske);
        const std::string ziel = (t / ("aus" + std::to_string(maske))).string();
        quelle.SchreibeNach(ziel, &b, 1);
        ::umask(alt);
        EXPECT_EQ(fs::status(ziel).permissions(), static_cast<fs::perms>(0666 & ~maske)) << maske;
    }

    SchreibeBytes(t / "quelle.jpg", {'q'});
    fs::permissions(t / "quelle.jpg", static_cast<fs::perms>(0640));
    const auto zeit = fs::file_time_type::clock::now() - std::chrono::hours(24 * 400);
    fs::last_write_time(t / "quelle.jpg", zeit);
    KopiereNachPfad(QuelleAusPfad(t / "quelle.jpg"), t / "kopie.jpg");
    EXPECT_EQ(fs::status(t / "kopie.jpg").permissions(), static_cast<fs::perms>(0640));
    EXPECT_EQ(fs::last_write_time(t / "kopie.jpg"), zeit);
}

// A copy that breaks off halfway (the disk full) and a rename the system
// refuses both leave the old output as it was and no temporary file.
TEST(Quelldatei, AbbruchMittendrinLaesstNichtsZurueck) {
    TempOrdner t;
    SchreibeBytes(t / "gross.jpg", std::vector<uint8_t>(200000, 9));
    SchreibeBytes(t / "klein_gross.jpg", {'a', 'l', 't'});
    {
        const Dateigrenze grenze(100000);
        EXPECT_THROW(KopiereNachPfad(QuelleAusPfad(t / "gross.jpg"), t / "klein_gross.jpg"), Schreibfehler);
    }
    EXPECT_EQ(LeseBytes(t / "klein_gross.jpg"), (std::vector<uint8_t>{'a', 'l', 't'}));

    // A folder under the output's name: the rename fails after the copy.
    fs::create_directory(t / "klein_ordner.jpg");
    SchreibeBytes(t / "klein_ordner.jpg" / "drin", {'d'});
    SchreibeBytes(t / "ordner.jpg", {'o'});
    EXPECT_THROW(KopiereNachPfad(QuelleAusPfad(t / "ordner.jpg"), t / "klein_ordner.jpg"), Anlegefehler);
    EXPECT_EQ(LeseBytes(t / "klein_ordner.jpg" / "drin"), (std::vector<uint8_t>{'d'}));

    for (const auto& e : fs::directory_iterator(t.Pfad()))
        EXPECT_NE(e.path().filename().string()[0], '.') << "temporary file left: " << e.path();
}

TEST(Quelldatei, KopieOhneSetuidSetgidSticky) {
    TempOrdner t;
    SchreibeBytes(t / "a.jpg", {'a'});
    ASSERT_EQ(::chmod((t / "a.jpg").c_str(), 07755), 0);
    // As root the source may even belong to another user: the copy still
    // belongs to whoever runs the program and must not become setuid.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown((t / "a.jpg").c_str(), 65534, 65534), 0);
    }
    const mode_t alt = ::umask(022);
    KopiereNachPfad(QuelleAusPfad(t / "a.jpg"), t / "k.jpg");
    ::umask(alt);
    struct stat st {};
    ASSERT_EQ(::stat((t / "k.jpg").c_str(), &st), 0);
    // Nor executable: a photo is no program.
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}

// Many outputs written at once on many threads: every one gets the mode
// of the umask, and the umask itself stays as it was.
TEST(SichereAusgabe, ParalleleAusgabenBehaltenDieUmask) {
    TempOrdner t;
    const Ableitungsquelle quelle;
    const mode_t alt = ::umask(022);
    std::vector<std::thread> threads;
    for (int n = 0; n < 8; ++n)
        threads.emplace_back([&, n] {
            const uint8_t b = 7;
            for (int i = 0; i < 60; ++i)
                quelle.SchreibeNach(t / (std::to_string(n) + "_" + std::to_string(i)), &b, 1);
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(::umask(alt), 022u);
    std::size_t dateien = 0;
    for (const auto& e : fs::directory_iterator(t.Pfad())) {
        ++dateien;
        EXPECT_EQ(e.status().permissions(), static_cast<fs::perms>(0644)) << e.path();
    }
    EXPECT_EQ(dateien, 8u * 60u);
}

// Entries that are no regular file are set aside before a byte is read or
// written, and without being opened: a pipe (also behind a link: opening it
// could wait for ever) and a device behind a link (opening /dev/ptmx makes
// a terminal). A folder named like a JPG is set aside; a link to a photo
// elsewhere (when links may lead out) is a photo.
TEST(Quelldatei, NurRegulaereDateien) {
    TempOrdner t, anderswo;
    ASSERT_EQ(::mkfifo((t / "pipe.jpg").c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo((anderswo / "rohr").c_str(), 0644), 0);
    fs::create_symlink(anderswo / "rohr", t / "rohr.jpg");
    fs::create_symlink("/dev/zero", t / "zero.jpg");
    fs::create_symlink("/dev/ptmx", t / "ptmx.jpg");
    fs::create_directory(t / "ordner.jpg");
    SchreibeBytes(anderswo / "foto.jpg", {'f', 'o'});
    fs::create_symlink(anderswo / "foto.jpg", t / "album.jpg");
    // The system tells every open of the pipes.
    const int offen = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(offen, 0);
    ASSERT_GE(::inotify_add_watch(offen, (t / "pipe.jpg").c_str(), IN_OPEN), 0);
    ASSERT_GE(::inotify_add_watch(offen, (anderswo / "rohr").c_str(), IN_OPEN), 0);
    // Every link followed, so that none is set aside as leading out.
    const Quellordner ordner(t.Str(), true);
    std::vector<std::string> namen = {"pipe.jpg", "rohr.jpg", "zero.jpg"};
    if (fs::exists("/dev/ptmx")) namen.push_back("ptmx.jpg");
    for (const std::string& name : namen)
        EXPECT_EQ(Quelldatei(ordner, name).Auslassen(), Auslassung::KeineDatei) << name;
    char ereignisse[4096];
    EXPECT_EQ(::read(offen, ereignisse, sizeof ereignisse), -1) << "eine Pipe wurde geöffnet";
    EXPECT_EQ(errno, EAGAIN);
    ::close(offen);
    EXPECT_EQ(Quelldatei(ordner, "ordner.jpg").Auslassen(), Auslassung::Ordner);
    const Quelldatei album(ordner, "album.jpg");
    EXPECT_EQ(album.Auslassen(), Auslassung::Keine);
    EXPECT_EQ(album.Groesse(), 2);
    KopiereNachPfad(album, t / "k.jpg");
    EXPECT_EQ(LeseBytes(t / "k.jpg"), (std::vector<uint8_t>{'f', 'o'}));
}

// The file is replaced by a larger one after its size was read: the copy
// is the file whose size was read.
TEST(Quelldatei, GroesseUndKopieVonDerselbenDatei) {
    TempOrdner t;
    SchreibeBytes(t / "a.jpg", {'k', 'l'});
    const Quelldatei q = QuelleAusPfad(t / "a.jpg");
    SchreibeBytes(t / "neu", std::vector<uint8_t>(100000, 'g'));
    fs::rename(t / "neu", t / "a.jpg");
    EXPECT_EQ(q.Groesse(), 2);
    KopiereNachPfad(q, t / "k.jpg");
    EXPECT_EQ(LeseBytes(t / "k.jpg"), (std::vector<uint8_t>{'k', 'l'}));
    EXPECT_EQ(q.LiesAlles(), (std::vector<uint8_t>{'k', 'l'}));
}

// The command's stop signals let a read or write under way go on after
// the handler instead of failing it.
TEST(Signale, UnterbrechenKeinenAufruf) {
    const int signale[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};
    struct sigaction vorher[4] {};
    for (int i = 0; i < 4; ++i) ASSERT_EQ(::sigaction(signale[i], nullptr, &vorher[i]), 0);
    RichteSignaleEin();
    for (int i = 0; i < 3; ++i) {
        struct sigaction jetzt {};
        ASSERT_EQ(::sigaction(signale[i], nullptr, &jetzt), 0);
        EXPECT_NE(jetzt.sa_flags & SA_RESTART, 0) << signale[i];
    }
    for (int i = 0; i < 4; ++i) ::sigaction(signale[i], &vorher[i], nullptr);
}

// A file that becomes shorter while it is read is named so, not as a
// failure of some stream.
TEST(Quelldatei, KuerzerBeimLesen) {
    TempOrdner t;
    SchreibeBytes(t / "a.jpg", std::vector<uint8_t>(100000, 'a'));
    const Quelldatei q = QuelleAusPfad(t / "a.jpg");
    fs::resize_file(t / "a.jpg", 10);
    const Abbruch nie{};
    for (const Abbruch* abbruch : {static_cast<const Abbruch*>(nullptr), &nie}) {
        try {
            q.LiesAlles(abbruch);
            ADD_FAILURE() << "no error";
        } catch (const Lesefehler& e) {
            EXPECT_STREQ(e.what(), texte::kKuerzerBeimLesen);
        }
    }
}

// One run at a time on an output folder: a second claim is refused while
// the first holds it, the first one's file goes with it, and then the
// folder can be claimed again.
TEST(Ausgabeordner, NurEinLaufZugleich) {
    TempOrdner t;
    std::optional<Ausgabeordner> erster = Zielordner(t.Pfad());
    Ausgabeordner zweiter = Zielordner(t.Pfad());
    EXPECT_TRUE(erster->Belege());
    EXPECT_FALSE(zweiter.Belege());
    erster.reset();
    EXPECT_TRUE(fs::is_empty(t.Pfad()));
    EXPECT_TRUE(zweiter.Belege());
}

// Left-behind temporary files go, whatever process id their name holds;
// those a live process holds locked stay (its process id may be invisible
// here, in another process namespace or on another machine), and so does
// every name of another form.
TEST(EntferneVerwaisteVorlaeufige, NurUngesperrteDerGenauenForm) {
    TempOrdner t;
    const std::string eigene = ".quendrix-" + std::to_string(::getpid()) + "-abcdefghij";
    const struct Fall {
        std::string name;
        bool gesperrt, bleibt;
    } faelle[] = {
        {".quendrix-99999999-xyzxyzxyzx", false, false},  // a process id that cannot run
        {".quendrix-1-Q1w2E3r4T5", false, false},          // a process id that is always running
        {eigene, false, false},
        {".quendrix-99999998-gesperrt00", true, true},     // a live run elsewhere
        {".quendrix-notizen", false, true},
        {".quendrix.lauf", false, true},  // a run's claim on the folder
        {".quendrix-AbC123", false, true},
        {".quendrix-12-abcdefghij.bak", false, true},
        {".quendrix-12-abc", false, true},
        {"klein_a.jpg", false, true},
        {".versteckt", false, true},
    };
    std::vector<std::unique_ptr<int, void (*)(int*)>> sperren;
    for (const Fall& f : faelle) {
        SchreibeBytes(t / f.name, {'x'});
        if (!f.gesperrt) continue;
        const int fd = ::open((t / f.name).c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
        sperren.emplace_back(new int(fd), [](int* p) {
            ::close(*p);
            delete p;
        });
    }
    fs::create_directory(t / ".quendrix-7-ordnerxxxx");
    Zielordner(t.Pfad()).EntferneVerwaisteVorlaeufige();
    for (const Fall& f : faelle) EXPECT_EQ(fs::exists(t / f.name), f.bleibt) << f.name;
    EXPECT_TRUE(fs::is_directory(t / ".quendrix-7-ordnerxxxx"));
}

// An output written ahead waits under its temporary name, locked, so a
// run elsewhere leaves it alone; it gets its name when taken.
TEST(VorlaeufigeAusgabe, GesperrtBisZurUebernahme) {
    TempOrdner t;
    SchreibeBytes(t / "a.jpg", {0xFF, 0xD8, 0xFF, 0xD9});
    const Ausgabeordner ordner = Ausgabeordner::ErstelleIn(Quellordner(t.Str()), "K");
    VorlaeufigeAusgabe halte;
    QuelleAusPfad(t / "a.jpg").KopiereNach(ordner, "klein_a.jpg", &halte);
    std::vector<fs::path> vorlaeufige;
    for (const auto& e : fs::directory_iterator(t / "K")) vorlaeufige.push_back(e.path());
    ASSERT_EQ(vorlaeufige.size(), 1u);
    {
        const int fd = ::open(vorlaeufige[0].c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0);
        ::close(fd);
    }
    ordner.EntferneVerwaisteVorlaeufige();
    EXPECT_TRUE(fs::exists(vorlaeufige[0]));
    halte.Uebernimm();
    EXPECT_EQ(LeseBytes(t / "K" / "klein_a.jpg"), (std::vector<uint8_t>{0xFF, 0xD8, 0xFF, 0xD9}));
}

// Another user who opens a temporary output while it is written reads no
// more than the finished output lets him: its permission bits are never
// wider, from its creation on. A watcher looks at the folder while large
// outputs are written, until it has seen temporary files of both kinds.
TEST(Quelldatei, VorlaeufigeNieWeiterAlsIhreAusgabe) {
    TempOrdner t;
    std::vector<uint8_t> gross(24 << 20, 0x11);
    gross[0] = 0xFF, gross[1] = 0xD8, gross[2] = 0xFF;
    SchreibeBytes(t / "quelle.jpg", gross);
    ASSERT_EQ(::chmod((t / "quelle.jpg").c_str(), 0600), 0);
    const mode_t alt = ::umask(022);
    const Ausgabeordner ordner = Ausgabeordner::ErstelleIn(Quellordner(t.Str()), "K");
    const Quelldatei quelle = QuelleAusPfad(t / "quelle.jpg");
    const std::function<void()> schreiber[] = {
        [&] { quelle.KopiereNach(ordner, "klein.jpg"); },
        [&] { quelle.SchreibeAbleitung(ordner, "klein.jpg", gross.data(), gross.size()); },
    };
    for (const auto& schreibe : schreiber) {
        std::set<mode_t> gesehen;
        for (int versuch = 0; versuch < 50 && gesehen.empty(); ++versuch) {
            std::atomic<bool> fertig{false};
            std::thread beobachter([&] {
                while (!fertig) {
                    DIR* d = ::opendir((t / "K").c_str());
                    if (!d) continue;
                    while (const dirent* e = ::readdir(d)) {
                        struct stat st {};
                        if (std::string(e->d_name).rfind(".quendrix-", 0) == 0 &&
                            ::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0)
                            gesehen.insert(st.st_mode & 07777);
                    }
                    ::closedir(d);
                }
            });
            schreibe();
            fertig = true;
            beobachter.join();
        }
        ASSERT_FALSE(gesehen.empty()) << "no temporary file seen";
        struct stat aus {};
        ASSERT_EQ(::stat((t / "K" / "klein.jpg").c_str(), &aus), 0);
        EXPECT_EQ(aus.st_mode & 07777, 0600u);
        for (const mode_t m : gesehen) EXPECT_EQ(m & ~aus.st_mode & 07777, 0u) << std::oct << m;
    }
    ::umask(alt);
}
