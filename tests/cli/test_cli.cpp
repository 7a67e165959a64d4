// SPDX-License-Identifier: GPL-3.0-or-later
// quendrix-batch as a user runs it: a separate process, its output and
// exit code.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <pty.h>
#include <unistd.h>

#include <cstring>

#include <filesystem>
#include <functional>
#include <fstream>
#include <regex>
#include <sstream>

#include "Testbilder.h"
#include "cli/Optionsliste.h"
#include "platform/Fehler.h"
#include "platform/Texte.h"

using namespace quendrix::test;
namespace fs = std::filesystem;

namespace {

struct Ausgabe {
    int code = -1;
    std::string out, err;
};

// The locale the command runs under: LANG as given and nothing else that
// chooses a language; nullptr for none at all. So the tests read the same
// texts whatever the locale of the one who runs them.
const char* gSprache = nullptr;
void SetzeSprache() {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(name);
    if (gSprache) setenv("LANG", gSprache, 1);
}

std::string LiesAlles(const fs::path& p) {
    std::ifstream f(p);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Runs the command with the arguments in the given working folder; stdin
// is empty, stdout and stderr are no terminal.
// imKind runs in the child before the command starts (limits, umask).
Ausgabe Fuehre(const std::vector<std::string>& argumente, const fs::path& arbeitsordner = fs::temp_directory_path(),
               void (*imKind)() = nullptr) {
    TempOrdner protokoll;
    const fs::path out = protokoll / "out", err = protokoll / "err";
    pid_t pid = fork();
    if (pid == 0) {
        setsid();
        SetzeSprache();
        if (imKind) imKind();
        if (chdir(arbeitsordner.c_str()) != 0) _exit(99);
        int leer = open("/dev/null", O_RDONLY);
        int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(leer, 0);
        dup2(o, 1);
        dup2(e, 2);
        std::vector<char*> argv{const_cast<char*>(QUENDRIX_BATCH)};
        for (const auto& a : argumente) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(QUENDRIX_BATCH, argv.data());
        _exit(98);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    Ausgabe a;
    a.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    a.out = LiesAlles(out);
    a.err = LiesAlles(err);
    return a;
}

std::vector<uint8_t> Foto(int breite, int hoehe, uint32_t saat) {
    JpegOptionen o;
    o.breite = breite;
    o.hoehe = hoehe;
    o.muster = Muster::Rauschen;
    o.saat = saat;
    return ErzeugeJpeg(o);
}

// anzahl photos bild100.jpg, bild101.jpg … of breite x hoehe, each larger
// than the default target.
void LegeFotosAn(const TempOrdner& t, int anzahl, int breite, int hoehe) {
    for (int i = 0; i < anzahl; ++i)
        SchreibeBytes(t / ("bild" + std::to_string(100 + i) + ".jpg"), Foto(breite, hoehe, static_cast<uint32_t>(i + 1)));
}

}  // namespace

TEST(Befehl, FalscherAufrufGibtCode2) {
    TempOrdner t;
    const std::vector<std::vector<std::string>> faelle = {
        {},
        {"--gibtsnicht", t.Str()},
        {"--pixel", "abc", t.Str()},
        {"--kb", "0", t.Str()},
        {"--kb", "99999999999", t.Str()},
        {"--jobs=-1", t.Str()},
        {"--pixel"},
        {(t / "fehlt").string()},
        {t.Str(), t.Str()},
        {""},  // an unset variable, not the working folder
        {"--metadaten", "gps", t.Str()},
        {"--metadaten=1", t.Str()},
        {"--mit-ort", t.Str()},
        {"--metadaten", "datum", "--mit-ort", t.Str()},
    };
    for (const auto& argumente : faelle) {
        Ausgabe a = Fuehre(argumente);
        EXPECT_EQ(a.code, 2) << (argumente.empty() ? "" : argumente[0]);
        EXPECT_NE(a.err.find("Aufruf: quendrix-batch"), std::string::npos) << a.err;
    }
    EXPECT_FALSE(fs::exists(t / "Komprimiert"));
    EXPECT_FALSE(fs::exists(fs::temp_directory_path() / "Komprimiert"));

    SchreibeBytes(t / "datei.jpg", {'x'});
    Ausgabe datei = Fuehre({(t / "datei.jpg").string()});
    EXPECT_EQ(datei.code, 2);
    EXPECT_NE(datei.err.find(quendrix::texte::KeinOrdner((t / "datei.jpg").string())), std::string::npos) << datei.err;

    // A number too large names the range it must lie in.
    Ausgabe gross = Fuehre({"--kb", "99999999999", t.Str()});
    EXPECT_NE(gross.err.find(quendrix::texte::KeineGanzeZahl("--kb", 2147483647, "99999999999")), std::string::npos)
        << gross.err;

    // A choice names its words; the place only goes with all metadata.
    const std::string auswahl = quendrix::texte::KeineAuswahl("--metadaten", "keine|datum|alle", "gps");
    EXPECT_NE(Fuehre({"--metadaten", "gps", t.Str()}).err.find(auswahl), std::string::npos);
    EXPECT_NE(Fuehre({"--mit-ort", "--metadaten", "datum", t.Str()}).err.find(quendrix::texte::kOrtNurMitAlle.c_str()),
              std::string::npos);

    Ausgabe hilfe = Fuehre({"--help"});
    EXPECT_EQ(hilfe.code, 0);
    EXPECT_NE(hilfe.out.find("--jobs N"), std::string::npos);
    Ausgabe version = Fuehre({"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out.rfind("quendrix-batch ", 0), 0u);
}

// Every option of the list is taken as --help names it: its long and its
// short form, a value as the next word or after "=" (each word of a
// choice), each alone on an empty folder but --mit-ort, which needs all
// metadata.
TEST(Befehl, JedeOptionDerListe) {
    TempOrdner t;
    const std::string hilfe = Fuehre({"--help"}).out;
    for (const quendrix::Option& o : quendrix::Optionsliste()) {
        SCOPED_TRACE(o.name);
        EXPECT_NE(hilfe.find(std::string("  ") + o.name), std::string::npos) << hilfe;
        std::vector<std::string> werte = {"1"};
        if (o.auswahl) {
            werte.clear();
            for (const char* const* w = o.auswahl; *w; ++w) werte.push_back(*w);
        }
        std::vector<std::vector<std::string>> aufrufe;
        for (const std::string name : {o.name, o.kurz}) {
            if (name.empty()) continue;
            if (*o.wert) {
                for (const std::string& wert : werte) {
                    aufrufe.push_back({name, wert, t.Str()});
                    if (name.rfind("--", 0) == 0) aufrufe.push_back({name + "=" + wert, t.Str()});
                }
            } else if (name == "--mit-ort") {
                aufrufe.push_back({name, "--metadaten", "alle", t.Str()});
            } else {
                aufrufe.push_back({name, t.Str()});
            }
        }
        for (const auto& aufruf : aufrufe) {
            const Ausgabe a = Fuehre(aufruf);
            EXPECT_EQ(a.code, 0) << aufruf[0] << ": " << a.err;
        }
    }
}

TEST(Befehl, LaufUeberEinenOrdner) {
    TempOrdner t;
    fs::create_directory(t / "Fotos");
    SchreibeBytes(t / "Fotos" / "gross.jpg", Foto(900, 600, 1));
    SchreibeBytes(t / "Fotos" / "Klein.JPG", ErzeugeJpeg({}));
    SchreibeBytes(t / "Fotos" / "text.txt", {'x'});

    // A relative folder is taken from the working folder.
    Ausgabe a = Fuehre({"--jobs", "1", "Fotos"}, t.Pfad());
    EXPECT_EQ(a.code, 0) << a.err;
    // The counter runs to the number of JPG files.
    EXPECT_EQ(a.out, "Bin am Arbeiten! (1/2) gross.jpg\nBin am Arbeiten! (2/2) Klein.JPG\n"
                     "Fertig!\nDie Dateien wurden komprimiert.\n");
    EXPECT_EQ(a.err, "");
    EXPECT_LT(fs::file_size(t / "Fotos" / "Komprimiert" / "klein_gross.jpg"), 60000u);
    EXPECT_EQ(LeseBytes(t / "Fotos" / "Komprimiert" / "klein_Klein.JPG"), LeseBytes(t / "Fotos" / "Klein.JPG"));

    // A target no encoding reaches: done all the same, the file named on
    // the error output.
    Ausgabe klein = Fuehre({"--kb", "1", "--jobs", "2", (t / "Fotos").string()});
    EXPECT_EQ(klein.code, 0);
    EXPECT_EQ(klein.err, quendrix::texte::UeberZielZeile(
                             "gross.jpg", static_cast<int64_t>(fs::file_size(t / "Fotos" / "Komprimiert" / "klein_gross.jpg")), 1) +
                             "\n");

    Ausgabe leise = Fuehre({"--quiet", "--pixel=300", "--kb=20", (t / "Fotos").string()});
    EXPECT_EQ(leise.code, 0);
    EXPECT_EQ(leise.out + leise.err, "");
    EXPECT_LT(fs::file_size(t / "Fotos" / "Komprimiert" / "klein_gross.jpg"), 20000u);
}

// .jpeg and .jpe files are counted and treated like .jpg ones; a sidecar
// whose name only contains ".jpeg" is not.
TEST(Befehl, JpegUndJpeNamen) {
    namespace texte = quendrix::texte;
    TempOrdner t;
    SchreibeBytes(t / "Übernachtung.jpeg", Foto(900, 600, 1));
    SchreibeBytes(t / "b.JPE", ErzeugeJpeg({}));
    SchreibeBytes(t / "Übernachtung.jpeg.xmp", {'<', 'x', '/', '>'});
    Ausgabe a = Fuehre({"--jobs", "1", t.Str()});
    EXPECT_EQ(a.code, 0) << a.err;
    EXPECT_EQ(a.out, texte::Arbeitet(1, 2) + " b.JPE\n" + texte::Arbeitet(2, 2) + " Übernachtung.jpeg\n" + texte::kFertig +
                         "\n" + texte::kKomprimiert + "\n");
    EXPECT_EQ(a.err, "");
    EXPECT_LT(fs::file_size(t / "Komprimiert" / "klein_Übernachtung.jpeg"), 60000u);
    EXPECT_EQ(LeseBytes(t / "Komprimiert" / "klein_b.JPE"), LeseBytes(t / "b.JPE"));
    EXPECT_FALSE(fs::exists(t / "Komprimiert" / "klein_Übernachtung.jpeg.xmp"));
}

TEST(Befehl, BesteQualitaetUndZeitanteile) {
    TempOrdner t;
    SchreibeBytes(t / "gross.jpg", Foto(900, 600, 1));
    SchreibeBytes(t / "Klein.JPG", ErzeugeJpeg({}));
    namespace texte = quendrix::texte;

    // The quality per file, on standard output; the written file is below
    // the target.
    Ausgabe a = Fuehre({"--best-quality", "--jobs", "2", t.Str()});
    EXPECT_EQ(a.code, 0) << a.err;
    const std::string kopf = texte::GewaehlteQualitaet("gross.jpg", 0);
    const std::size_t stelle = a.out.find(kopf.substr(0, kopf.size() - 1));
    ASSERT_NE(stelle, std::string::npos) << a.out;
    const int qualitaet = std::stoi(a.out.substr(stelle + kopf.size() - 1));
    EXPECT_TRUE(qualitaet >= 1 && qualitaet <= 100) << qualitaet;
    EXPECT_NE(a.out.find(texte::UnveraendertKopiert("Klein.JPG") + "\n"), std::string::npos) << a.out;
    EXPECT_LT(fs::file_size(t / "Komprimiert" / "klein_gross.jpg"), 60000u);
    EXPECT_EQ(a.err, "");
    // A copy with metadata chosen is no longer the same file, and says so.
    Ausgabe datum = Fuehre({"--best-quality", "--metadaten", "datum", t.Str()});
    EXPECT_NE(datum.out.find(texte::MitMetadatenKopiert("Klein.JPG") + "\n"), std::string::npos) << datum.out;

    // A file skipped unread has no quality to name.
    TempOrdner v;
    SchreibeBytes(v / "notiz.jpg", std::vector<uint8_t>{'k', 'e', 'i', 'n', ' ', 'J', 'P', 'E', 'G'});
    Ausgabe uebersprungen = Fuehre({"--best-quality", v.Str()});
    EXPECT_EQ(uebersprungen.out.find(texte::GewaehlteQualitaet("notiz.jpg", 0)), std::string::npos)
        << uebersprungen.out;

    // Off by default: the step table, no quality lines.
    Ausgabe stufen = Fuehre({"--jobs", "1", t.Str()});
    EXPECT_EQ(stufen.out.find(kopf.substr(0, kopf.size() - 1)), std::string::npos);

    // A picture whose step table stops at 90 while 92 is still below the
    // target: the option reaches the file's encoding.
    TempOrdner u;
    SchreibeBytes(u / "a.jpg", Foto(700, 500, 1));
    const fs::path aus = u / "Komprimiert" / "klein_a.jpg";
    ASSERT_EQ(Fuehre({"--pixel", "300", "--kb", "45", u.Str()}).code, 0);
    const std::vector<uint8_t> mitStufen = LeseBytes(aus);
    Ausgabe beste = Fuehre({"--best-quality", "--pixel", "300", "--kb", "45", u.Str()});
    EXPECT_EQ(beste.code, 0) << beste.err;
    EXPECT_NE(beste.out.find(texte::GewaehlteQualitaet("a.jpg", 92) + "\n"), std::string::npos) << beste.out;
    EXPECT_NE(LeseBytes(aus), mitStufen);
    EXPECT_LT(fs::file_size(aus), 45000u);

    // The time shares at the end, on the error output, also when quiet.
    Ausgabe zeiten = Fuehre({"--timings", "--quiet", t.Str()});
    EXPECT_EQ(zeiten.code, 0);
    EXPECT_EQ(zeiten.out, "");
    const std::string zeitkopf = texte::ZeitanteileKopf(2, "");
    EXPECT_EQ(zeiten.err.rfind(zeitkopf.substr(0, zeitkopf.size() - 3), 0), 0u) << zeiten.err;
    for (const char* schritt : {texte::kSchrittDekodieren, texte::kSchrittVerkleinern, texte::kSchrittKodieren,
                                texte::kSchrittEinAusgabe})
        EXPECT_NE(zeiten.err.find(std::string("  ") + schritt + " "), std::string::npos) << schritt;
    EXPECT_EQ(std::count(zeiten.err.begin(), zeiten.err.end(), '\n'), 5);
}

TEST(Befehl, AusgabenUnabhaengigVonJobs) {
    TempOrdner t;
    for (int i = 0; i < 5; ++i) SchreibeBytes(t / ("bild" + std::to_string(i) + ".jpg"), Foto(700 + 40 * i, 500, i + 1));
    ASSERT_EQ(Fuehre({"--quiet", "--jobs", "1", t.Str()}).code, 0);
    std::vector<std::vector<uint8_t>> einzeln;
    for (int i = 0; i < 5; ++i) einzeln.push_back(LeseBytes(t / "Komprimiert" / ("klein_bild" + std::to_string(i) + ".jpg")));
    fs::remove_all(t / "Komprimiert");
    ASSERT_EQ(Fuehre({"--quiet", "--jobs", "3", t.Str()}).code, 0);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(LeseBytes(t / "Komprimiert" / ("klein_bild" + std::to_string(i) + ".jpg")), einzeln[i]) << i;
}

TEST(Befehl, FehlerBeendetDenLaufMitCode1) {
    TempOrdner t;
    SchreibeBytes(t / "a.jpg", ErzeugeJpeg({}));
    SchreibeBytes(t / "b.jpg", ZwoelfBitJpeg(70000));
    SchreibeBytes(t / "c.jpg", ErzeugeJpeg({}));
    Ausgabe a = Fuehre({"--jobs", "1", t.Str()});
    EXPECT_EQ(a.code, 1);
    EXPECT_EQ(a.err, "b.jpg: " + quendrix::MitPunkt(quendrix::texte::JpegFehler(15, quendrix::texte::kJpegPraezision)) +
                         "\n");
    EXPECT_TRUE(fs::exists(t / "Komprimiert" / "klein_a.jpg"));
    EXPECT_FALSE(fs::exists(t / "Komprimiert" / "klein_c.jpg"));
    EXPECT_EQ(a.out.find("Fertig!"), std::string::npos);

    fs::remove_all(t / "Komprimiert");
    SchreibeBytes(t / "Komprimiert", {'x'});
    Ausgabe ordner = Fuehre({t.Str()});
    EXPECT_EQ(ordner.code, 1);
    EXPECT_EQ(ordner.err, quendrix::texte::OrdnerProblemMitGrund(
                              quendrix::texte::ZielIstKeinOrdner((t / "Komprimiert").string())) + "\n");
}

// --keep-going: each failed file on the error output as it fails, the
// others treated, the failures again after the end lines, exit code 1.
TEST(Befehl, KeepGoingMachtNachFehlernWeiter) {
    TempOrdner t;
    SchreibeBytes(t / "a.jpg", ErzeugeJpeg({}));
    SchreibeBytes(t / "b.jpg", ZwoelfBitJpeg(70000));
    SchreibeBytes(t / "c.jpg", ErzeugeJpeg({}));
    SchreibeBytes(t / "d.jpg", ZwoelfBitJpeg(80000));
    SchreibeBytes(t / "e.jpg", {'x'});  // skipped: its line comes before the list
    const std::string grund = quendrix::MitPunkt(quendrix::texte::JpegFehler(15, quendrix::texte::kJpegPraezision));
    const std::string fehler = "b.jpg: " + grund + "\nd.jpg: " + grund + "\n";
    for (const char* option : {"--keep-going", "-k"})
        for (const char* jobs : {"1", "2"}) {
            SCOPED_TRACE(testing::Message() << option << " --jobs " << jobs);
            Ausgabe a = Fuehre({option, "--jobs", jobs, t.Str()});
            EXPECT_EQ(a.code, 1);
            // On several threads the failures are told in the order they
            // happen; the list at the end keeps list order.
            const std::string inListenordnung = fehler;
            const std::string umgekehrt = "d.jpg: " + grund + "\nb.jpg: " + grund + "\n";
            const std::string rest = quendrix::texte::UebersprungenZeile("e.jpg") + "\n" +
                                     quendrix::texte::kFehlgeschlagenKopf + "\n" + fehler;
            if (std::string(jobs) == "1")
                EXPECT_EQ(a.err, inListenordnung + rest);
            else
                EXPECT_TRUE(a.err == inListenordnung + rest || a.err == umgekehrt + rest) << a.err;
            // Not all of them were compressed, and the end line says how many were not.
            EXPECT_NE(a.out.find(std::string(quendrix::texte::kFertig) + "\n" +
                                 quendrix::texte::NichtAlleKomprimiert(2, 5) + "\n"),
                      std::string::npos)
                << a.out;
            EXPECT_EQ(a.out.find(quendrix::texte::kKomprimiert.c_str()), std::string::npos) << a.out;
            EXPECT_TRUE(fs::exists(t / "Komprimiert" / "klein_c.jpg"));
            fs::remove_all(t / "Komprimiert");
        }
    // Quiet still names the failures.
    Ausgabe leise = Fuehre({"-k", "--quiet", t.Str()});
    EXPECT_EQ(leise.code, 1);
    EXPECT_EQ(leise.out, "");
    EXPECT_EQ(leise.err.rfind(fehler, 0), 0u) << leise.err;
}

// An archive from elsewhere, unpacked: a "Komprimiert" that links out of
// the folder is refused with exit code 1 and its reason; nothing is
// written there.
TEST(Befehl, VerlinktesKomprimiertWirdAbgelehnt) {
    TempOrdner t;
    fs::create_directories(t / "Urlaub");
    fs::create_directories(t / "autostart");
    SchreibeBytes(t / "Urlaub" / "IMG_0001.jpg", ErzeugeJpeg({}));
    SchreibeBytes(t / "Urlaub" / "IMG_0002.jpg.desktop", {'[', 'D', ']', '\n'});
    fs::create_directory_symlink("../autostart", t / "Urlaub" / "Komprimiert");
    Ausgabe a = Fuehre({(t / "Urlaub").string()});
    EXPECT_EQ(a.code, 1);
    EXPECT_EQ(a.err, quendrix::texte::OrdnerProblemMitGrund(
                         quendrix::texte::ZielIstVerweis((t / "Urlaub" / "Komprimiert").string())) + "\n");
    EXPECT_TRUE(fs::is_empty(t / "autostart"));
}

// Files skipped (links that lead out of the folder, files that are no
// JPEG), and damaged photos, are named on the error output after the run,
// one line each in list order with the reason; the run counts as done.
// With --links-folgen a link to elsewhere is read like any file.
TEST(Befehl, UebersprungeneUndBeschaedigteAufDerFehlerausgabe) {
    using namespace quendrix::texte;
    TempOrdner t, geheim;
    SchreibeBytes(geheim / "id_ed25519", {'-', '-', '-', '-', '-', 'B', 'E', 'G', 'I', 'N'});
    SchreibeBytes(geheim / "Ausweis.jpg", Foto(300, 200, 9));
    fs::create_symlink(geheim / "id_ed25519", t / "IMG_0001.jpg");
    const auto foto = Foto(900, 600, 4);
    SchreibeBytes(t / "IMG_0002.jpg", std::vector<uint8_t>(foto.begin(), foto.begin() + foto.size() * 2 / 3));
    SchreibeBytes(t / "IMG_0003.jpg", foto);
    SchreibeBytes(t / "IMG_0004.jpg.part", {'x'});
    fs::create_symlink(geheim / "Ausweis.jpg", t / "IMG_0005.jpg");
    fs::create_directory(t / "IMG_0006.jpg");
    const struct {
        const char* jobs;
        bool folgen;
        std::string err;
    } faelle[] = {
        {"1", false,
         AusserhalbZeile("IMG_0001.jpg") + "\n" + UebersprungenZeile("IMG_0004.jpg.part") + "\n" +
             AusserhalbZeile("IMG_0005.jpg") + "\n" + BeschaedigtZeile("IMG_0002.jpg") + "\n"},
        {"3", false,
         AusserhalbZeile("IMG_0001.jpg") + "\n" + UebersprungenZeile("IMG_0004.jpg.part") + "\n" +
             AusserhalbZeile("IMG_0005.jpg") + "\n" + BeschaedigtZeile("IMG_0002.jpg") + "\n"},
        {"3", true,
         UebersprungenZeile("IMG_0001.jpg") + "\n" + UebersprungenZeile("IMG_0004.jpg.part") + "\n" +
             BeschaedigtZeile("IMG_0002.jpg") + "\n"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.jobs << (f.folgen ? " --links-folgen" : ""));
        fs::remove_all(t / "Komprimiert");
        std::vector<std::string> argumente = {"--jobs", f.jobs, "--quiet", t.Str()};
        if (f.folgen) argumente.insert(argumente.begin(), "--links-folgen");
        Ausgabe a = Fuehre(argumente);
        EXPECT_EQ(a.code, 0);
        // The folder first: it stands first in the list.
        EXPECT_EQ(a.err, OrdnerZeile("IMG_0006.jpg") + "\n" + f.err);
        EXPECT_FALSE(fs::exists(t / "Komprimiert" / "klein_IMG_0001.jpg"));
        EXPECT_FALSE(fs::exists(t / "Komprimiert" / "klein_IMG_0004.jpg.part"));
        EXPECT_TRUE(fs::exists(t / "Komprimiert" / "klein_IMG_0002.jpg"));
        EXPECT_EQ(fs::exists(t / "Komprimiert" / "klein_IMG_0005.jpg"), f.folgen);
    }
}

// A run that ends at an error still names the files skipped before it,
// after the error's line.
TEST(Befehl, FehlerNenntDieUebersprungenenDavor) {
    TempOrdner t;
    SchreibeBytes(t / "a.jpg", {'k', 'e', 'i', 'n'});
    SchreibeBytes(t / "b.jpg", ZwoelfBitJpeg(70000));
    Ausgabe a = Fuehre({"--jobs", "1", "--quiet", t.Str()});
    EXPECT_EQ(a.code, 1);
    EXPECT_EQ(a.err, "b.jpg: " + quendrix::MitPunkt(quendrix::texte::JpegFehler(15, quendrix::texte::kJpegPraezision)) +
                         "\n" + quendrix::texte::UebersprungenZeile("a.jpg") + "\n");
}

// Photos cut off in a copy, at the start of their scans and further on,
// and a pipe under a JPG name: without --keep-going every photo gets its
// output, the odd ones are named, and the command ends with 0.
TEST(Befehl, AbgeschnitteneUndPipesBeendenDenLaufNicht) {
    TempOrdner t;
    const std::vector<uint8_t> ganz = ErzeugeJpeg({.breite = 2400, .hoehe = 1800});
    std::size_t scan = 0;
    while (scan + 1 < ganz.size() && !(ganz[scan] == 0xFF && ganz[scan + 1] == 0xDA)) ++scan;
    const auto schnitt = [&](int prozent) {
        const std::size_t bis = scan + (ganz.size() - scan) * static_cast<std::size_t>(prozent) / 100;
        return std::vector<uint8_t>(ganz.begin(), ganz.begin() + static_cast<std::ptrdiff_t>(bis));
    };
    SchreibeBytes(t / "a.jpg", schnitt(1));
    SchreibeBytes(t / "b.jpg", schnitt(60));
    ASSERT_EQ(mkfifo((t / "c.jpg").c_str(), 0600), 0);
    SchreibeBytes(t / "d.jpg", ganz);
    const Ausgabe a = Fuehre({"--jobs", "1", "--quiet", "--kb", "2", "--pixel", "100", t.Str()});
    EXPECT_EQ(a.code, 0);
    using namespace quendrix::texte;
    EXPECT_EQ(a.err, UebersprungenZeile("c.jpg", quendrix::Auslassung::KeineDatei) + "\n" + BeschaedigtZeile("a.jpg") +
                         "\n" + BeschaedigtZeile("b.jpg") + "\n");
    for (const char* name : {"klein_a.jpg", "klein_b.jpg", "klein_d.jpg"})
        EXPECT_TRUE(fs::exists(t / "Komprimiert" / name)) << name;
}

// --jobs never asks for more open files than the process may have: each
// thread holds a source and an output open.
TEST(Befehl, JobsNachDerDateigrenze) {
    TempOrdner t;
    for (int i = 0; i < 12; ++i) SchreibeBytes(t / ("f" + std::to_string(i) + ".jpg"), Foto(700, 500, i + 1));
    Ausgabe a = Fuehre({"--jobs", "64", "--quiet", t.Str()}, fs::temp_directory_path(), [] {
        const rlimit grenze{16, 16};
        setrlimit(RLIMIT_NOFILE, &grenze);
    });
    EXPECT_EQ(a.code, 0) << a.err;
    EXPECT_EQ(a.err, "");
    for (int i = 0; i < 12; ++i) EXPECT_TRUE(fs::exists(t / "Komprimiert" / ("klein_f" + std::to_string(i) + ".jpg")));
}

// C1 controls reach no terminal either: as UTF-8 (U+009B, the one-byte CSI)
// and as a stray byte outside valid UTF-8. Other UTF-8 stays as it is.
TEST(Befehl, CEinsSteuerzeichenMaskiert) {
    TempOrdner t;
    SchreibeBytes(t / "a\xc2\x9b" "31m.jpg", ErzeugeJpeg({}));
    SchreibeBytes(t / "b\x9b" "31m.jpg", ErzeugeJpeg({}));
    SchreibeBytes(t / "c\xc3\xa4\xe2\x82\xac.jpg", ErzeugeJpeg({}));
    Ausgabe a = Fuehre({"--jobs", "1", t.Str()});
    EXPECT_EQ(a.code, 0) << a.err;
    EXPECT_NE(a.out.find(") a\\xc2\\x9b31m.jpg\n"), std::string::npos) << a.out;
    EXPECT_NE(a.out.find(") b\\x9b31m.jpg\n"), std::string::npos) << a.out;
    EXPECT_NE(a.out.find(") c\xc3\xa4\xe2\x82\xac.jpg\n"), std::string::npos) << a.out;
    EXPECT_EQ(a.out.find('\x9b'), std::string::npos);
}

namespace {

pid_t gImHintergrund = -1;
extern "C" void ReicheWeiter(int signal) { kill(gImHintergrund, signal); }

// The command on a terminal of its own (a pseudo-terminal), as a person
// runs it: everything it writes there is read into bildschirm. spalten: the
// terminal's width (0: none said). imHintergrund: started as a shell starts
// `quendrix-batch … &`, in a process group of its own beside the
// terminal's foreground; a signal to pid reaches it, and the exit code 97
// says it was stopped by the terminal.
struct AmTerminal {
    pid_t pid = -1;
    int master = -1;
    std::string bildschirm;

    explicit AmTerminal(const std::vector<std::string>& argumente, unsigned short spalten = 0,
                        bool imHintergrund = false) {
        winsize groesse{24, spalten, 0, 0};
        pid = forkpty(&master, nullptr, nullptr, spalten ? &groesse : nullptr);
        if (pid != 0) return;
        SetzeSprache();
        std::vector<char*> argv{const_cast<char*>(QUENDRIX_BATCH)};
        for (const auto& a : argumente) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (imHintergrund) {
            const pid_t kind = fork();
            if (kind == 0) {
                setpgid(0, 0);
                execv(QUENDRIX_BATCH, argv.data());
                _exit(98);
            }
            setpgid(kind, kind);
            gImHintergrund = kind;
            signal(SIGINT, ReicheWeiter);
            int status = 0;
            while (waitpid(kind, &status, WUNTRACED) < 0) {}
            if (WIFSTOPPED(status)) {
                kill(kind, SIGKILL);
                _exit(97);
            }
            _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 96);
        }
        execv(QUENDRIX_BATCH, argv.data());
        _exit(98);
    }
    // Reads the terminal until the text appears or the program ends.
    bool WarteAuf(const std::string& text) {
        char puffer[512];
        while (bildschirm.find(text) == std::string::npos) {
            const ssize_t n = read(master, puffer, sizeof puffer);
            if (n <= 0) return false;
            bildschirm.append(puffer, static_cast<std::size_t>(n));
        }
        return true;
    }
    bool Tippe(const std::string& text) {
        return write(master, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    }
    // Reads to the end of the output; the exit code, or -1.
    int Warte() {
        WarteAuf("\x04");
        close(master);
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

}  // namespace

// Ctrl+C on the terminal, as a person presses it, then the clean-up
// question on that terminal: only a yes deletes the outputs and the folder.
TEST(Befehl, AntwortAufDieAufraeumfrage) {
    struct Fall {
        const char* antwort;
        bool geloescht;
    } faelle[] = {{"j\n", true}, {"ja\n", true}, {"J\n", true}, {"\n", false}, {"nein\n", false}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.antwort);
        TempOrdner t;
        LegeFotosAn(t, 30, 1200, 900);
        AmTerminal terminal({"--jobs", "1", t.Str()});
        ASSERT_GE(terminal.pid, 0);
        ASSERT_TRUE(terminal.WarteAuf("bild101.jpg")) << terminal.bildschirm;
        ASSERT_TRUE(terminal.Tippe("\x03"));  // Ctrl+C
        ASSERT_TRUE(terminal.WarteAuf("[j/N]")) << terminal.bildschirm;
        EXPECT_NE(terminal.bildschirm.find(quendrix::texte::LoeschFrage(t.Str() + "/Komprimiert")), std::string::npos);
        ASSERT_TRUE(terminal.Tippe(f.antwort));
        EXPECT_EQ(terminal.Warte(), 130) << terminal.bildschirm;
        EXPECT_EQ(fs::exists(t / "Komprimiert"), !f.geloescht);
        EXPECT_NE(terminal.bildschirm.find("Fertig!"), std::string::npos);
    }
}

// Started in the background (`quendrix-batch ORDNER &`), Ctrl+C asks no
// question, which would stop the command for ever: it stops and keeps
// everything, as without a terminal.
TEST(Befehl, ImHintergrundOhneFrage) {
    TempOrdner t;
    LegeFotosAn(t, 30, 1200, 900);
    AmTerminal terminal({"--jobs", "1", t.Str()}, 0, true);
    ASSERT_GE(terminal.pid, 0);
    // In the background no line names the file in work: the first output
    // tells the run is under way.
    for (int i = 0; i < 30000 && !fs::exists(t / "Komprimiert" / "klein_bild100.jpg"); ++i) usleep(2000);
    ASSERT_TRUE(fs::exists(t / "Komprimiert" / "klein_bild100.jpg"));
    kill(terminal.pid, SIGINT);
    EXPECT_EQ(terminal.Warte(), 130) << terminal.bildschirm;
    EXPECT_EQ(terminal.bildschirm.find("[j/N]"), std::string::npos) << terminal.bildschirm;
    EXPECT_TRUE(fs::exists(t / "Komprimiert" / "klein_bild100.jpg"));
}

// In the background of its terminal the command draws no progress line
// over what the user types there; its end lines still come.
TEST(Befehl, ImHintergrundOhneFortschrittszeile) {
    TempOrdner t;
    LegeFotosAn(t, 3, 900, 600);
    AmTerminal terminal({"--jobs", "1", t.Str()}, 0, true);
    ASSERT_GE(terminal.pid, 0);
    EXPECT_EQ(terminal.Warte(), 0) << terminal.bildschirm;
    EXPECT_EQ(terminal.bildschirm.find("\x1b[K["), std::string::npos) << terminal.bildschirm;
    EXPECT_EQ(terminal.bildschirm.find(quendrix::texte::Arbeitet(1, 3)), std::string::npos) << terminal.bildschirm;
    EXPECT_NE(terminal.bildschirm.find(quendrix::texte::kKomprimiert.c_str()), std::string::npos) << terminal.bildschirm;
    EXPECT_TRUE(fs::exists(t / "Komprimiert" / "klein_bild102.jpg"));
}

// A long name is cut to the terminal's width between characters: the
// line stays valid UTF-8 however the width falls, and takes no more
// columns than the terminal has (a wide character counts two).
TEST(Befehl, FortschrittszeileSchneidetZwischenZeichen) {
    for (const unsigned short spalten : {60, 61, 62, 63}) {
        SCOPED_TRACE(spalten);
        TempOrdner t;
        std::string name;
        for (int i = 0; i < 12; ++i) name += "\xc3\xa4\xe6\x97\xa5";  // ä (1 column), 日 (2 columns)
        SchreibeBytes(t / (name + ".jpg"), Foto(900, 600, 1));
        AmTerminal terminal({"--jobs", "1", t.Str()}, spalten);
        ASSERT_GE(terminal.pid, 0);
        EXPECT_EQ(terminal.Warte(), 0) << terminal.bildschirm;
        const std::string& b = terminal.bildschirm;
        const std::size_t anfang = b.find("\r\x1b[K[");
        ASSERT_NE(anfang, std::string::npos) << b;
        const std::string zeile = b.substr(anfang + 4, b.find('\r', anfang + 4) - anfang - 4);
        std::size_t belegt = 0;
        for (std::size_t i = 0; i < zeile.size();) {
            const auto c = static_cast<unsigned char>(zeile[i]);
            const std::size_t n = c < 0x80 ? 1 : c >= 0xE0 ? 3 : 2;
            ASSERT_LE(i + n, zeile.size()) << "cut inside a character: " << zeile;
            for (std::size_t k = 1; k < n; ++k) ASSERT_EQ(static_cast<unsigned char>(zeile[i + k]) & 0xC0, 0x80) << zeile;
            belegt += n == 3 ? 2 : 1;
            i += n;
        }
        EXPECT_LT(belegt, spalten) << zeile;
        EXPECT_GE(belegt, spalten - 2u) << zeile;
    }
}

// On a terminal the counter is one line, redrawn in place: the bar filled
// by the files done, the counter, the time left once a file is done, and
// the file begun.
TEST(Befehl, FortschrittszeileMitRestzeit) {
    TempOrdner t;
    LegeFotosAn(t, 4, 900, 600);
    AmTerminal terminal({"--jobs", "1", t.Str()});
    ASSERT_GE(terminal.pid, 0);
    EXPECT_EQ(terminal.Warte(), 0) << terminal.bildschirm;
    const std::string& b = terminal.bildschirm;
    EXPECT_NE(b.find("\r\x1b[K[........................] Bin am Arbeiten! (1/4)  bild100.jpg"), std::string::npos) << b;
    // After one file of four: a quarter of the bar, and the time left.
    const std::regex zweite(R"(\r\x1b\[K\[#{6}\.{18}\] Bin am Arbeiten! \(2/4\)  noch [0-9]+:[0-5][0-9]  bild101\.jpg)");
    EXPECT_TRUE(std::regex_search(b, zweite)) << b;
    // The line is cleared before the end lines.
    EXPECT_NE(b.find("\r\x1b[KFertig!"), std::string::npos) << b;
}

namespace {

// Starts the command on a folder with its standard output in a pipe; the
// caller reads and signals it.
struct Laufender {
    pid_t pid = -1;
    int aus = -1;  // read end of standard output

    explicit Laufender(const std::vector<std::string>& argumente) {
        int rohr[2];
        if (pipe(rohr) != 0) return;
        pid = fork();
        if (pid == 0) {
            setsid();
            SetzeSprache();
            int leer = open("/dev/null", O_RDONLY);
            dup2(leer, 0);
            dup2(rohr[1], 1);
            close(rohr[0]);
            std::vector<char*> argv{const_cast<char*>(QUENDRIX_BATCH)};
            for (const auto& a : argumente) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(QUENDRIX_BATCH, argv.data());
            _exit(98);
        }
        close(rohr[1]);
        aus = rohr[0];
    }
    std::string LiesZeile() {
        std::string zeile;
        char c;
        while (read(aus, &c, 1) == 1 && c != '\n') zeile += c;
        return zeile;
    }
    std::string LiesRest() {
        std::string rest;
        char c;
        while (read(aus, &c, 1) == 1) rest += c;
        return rest;
    }
    int Warte() {
        if (aus >= 0) close(aus);
        aus = -1;
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
    }
};

bool HatVorlaeufige(const fs::path& ordner) {
    for (const auto& e : fs::directory_iterator(ordner))
        if (e.path().filename().string().rfind(".quendrix-", 0) == 0) return true;
    return false;
}

}  // namespace

// SIGTERM and SIGHUP stop like Ctrl+C but ask nothing; a reader that has
// gone (quendrix-batch DIR | head) does not turn a stop into a death by
// SIGPIPE. Nothing half-written is ever left.
TEST(Befehl, SignaleUndGeschlosseneAusgabe) {
    struct Fall {
        int signal;
        bool leserWeg;
        int code;
    } faelle[] = {
        {SIGTERM, false, 143},
        {SIGHUP, false, 129},
        {SIGINT, true, 130},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(testing::Message() << "Signal " << f.signal << (f.leserWeg ? " ohne Leser" : ""));
        TempOrdner t;
        LegeFotosAn(t, 30, 1200, 900);
        // Left behind by a run that was killed.
        fs::create_directory(t / "Komprimiert");
        SchreibeBytes(t / "Komprimiert" / ".quendrix-4194399-AbCdEfGh12", {'x'});
        Laufender l({"--jobs", "2", t.Str()});
        ASSERT_GT(l.pid, 0);
        const std::string erste = l.LiesZeile();
        EXPECT_NE(erste.find("bild100.jpg"), std::string::npos) << erste;
        // The second file's line: the first one's output is there.
        l.LiesZeile();
        if (f.leserWeg) {
            close(l.aus);
            l.aus = -1;
        }
        kill(l.pid, f.signal);
        const std::string rest = f.leserWeg ? std::string() : l.LiesRest();
        EXPECT_EQ(l.Warte(), f.code) << rest;
        if (!f.leserWeg) {
            EXPECT_NE(rest.find("ABBRUCH!\nFertig!\n"), std::string::npos) << rest;
            EXPECT_TRUE(fs::exists(t / "Komprimiert" / "klein_bild100.jpg"));  // nothing deleted unasked
        }
        EXPECT_FALSE(HatVorlaeufige(t / "Komprimiert"));
        for (const auto& e : fs::directory_iterator(t / "Komprimiert"))
            EXPECT_EQ(LeseBytes(e.path()).size() > 2 && LeseBytes(e.path())[0] == 0xFF, true) << e.path();
    }
}

// A second signal once the first has been seen (the clean-up question is
// waiting for its answer) ends the process at once: the question is never
// answered and the run never reaches its end line, so nothing is deleted
// and "Fertig!" is not written. With the second signal lost, or taken as
// an answer, the run would end as after "Nein", with "Fertig!".
TEST(Befehl, ZweitesSignalEndetSofort) {
    TempOrdner t;
    LegeFotosAn(t, 30, 1200, 900);
    AmTerminal terminal({"--jobs", "1", t.Str()});
    ASSERT_GE(terminal.pid, 0);
    ASSERT_TRUE(terminal.WarteAuf("bild101.jpg")) << terminal.bildschirm;
    ASSERT_TRUE(terminal.Tippe("\x03"));  // Ctrl+C
    ASSERT_TRUE(terminal.WarteAuf("[j/N]")) << terminal.bildschirm;
    const std::size_t frage = terminal.bildschirm.size();
    kill(terminal.pid, SIGINT);
    EXPECT_EQ(terminal.Warte(), 130) << terminal.bildschirm;
    EXPECT_EQ(terminal.bildschirm.find(quendrix::texte::kFertig.c_str(), frage), std::string::npos) << terminal.bildschirm;
    EXPECT_TRUE(fs::exists(t / "Komprimiert" / "klein_bild100.jpg"));
    // Nothing but outputs: no temporary file, nor the run's claim on the folder.
    for (const auto& e : fs::directory_iterator(t / "Komprimiert"))
        EXPECT_EQ(e.path().filename().string().rfind("klein_", 0), 0u) << e.path();
}

// Names with control characters are printed escaped; the counter runs to
// the number of JPG files and follows list order with several jobs; an
// absurd number of jobs is capped instead of failing.
TEST(Befehl, NamenZaehlerUndJobs) {
    TempOrdner t;
    const std::vector<std::string> namen = {"a\x1b[31mrot.jpg", "b.jpg", "c\nzeile.jpg", "d.jpg", "e.jpg"};
    for (std::size_t i = 0; i < namen.size(); ++i) SchreibeBytes(t / namen[i], Foto(700, 500, static_cast<uint32_t>(i + 1)));
    SchreibeBytes(t / "notiz.txt", {'x'});
    fs::create_directory(t / "Unterordner");
    for (const char* jobs : {"2", "2000"}) {
        Ausgabe a = Fuehre({"--jobs", jobs, t.Str()});
        EXPECT_EQ(a.code, 0) << a.err;
        EXPECT_EQ(a.out.find('\x1b'), std::string::npos);
        std::istringstream zeilen(a.out);
        std::string zeile;
        std::size_t gesehen = 0;
        while (std::getline(zeilen, zeile)) {
            if (zeile.rfind("Bin am Arbeiten! (", 0) != 0) continue;
            const std::size_t k = std::stoul(zeile.substr(18));
            ASSERT_GE(k, 1u);
            ASSERT_LE(k, namen.size());
            EXPECT_NE(zeile.find("/5) "), std::string::npos) << zeile;
            std::string erwartet = namen[k - 1];
            for (std::string::size_type p; (p = erwartet.find('\x1b')) != std::string::npos;) erwartet.replace(p, 1, "\\x1b");
            for (std::string::size_type p; (p = erwartet.find('\n')) != std::string::npos;) erwartet.replace(p, 1, "\\x0a");
            EXPECT_EQ(zeile.substr(zeile.find(") ") + 2), erwartet);
            ++gesehen;
        }
        EXPECT_EQ(gesehen, namen.size());
        EXPECT_FALSE(HatVorlaeufige(t / "Komprimiert"));
    }
}

// Killed outright in the middle of a run: every output under a final name
// is whole, and the next run clears away what the killed one left.
TEST(Befehl, KillMittenImLauf) {
    TempOrdner t;
    LegeFotosAn(t, 30, 1400, 1000);
    Laufender l({"--jobs", "2", t.Str()});
    ASSERT_GT(l.pid, 0);
    l.LiesZeile();
    l.LiesZeile();
    kill(l.pid, SIGKILL);
    EXPECT_EQ(l.Warte(), 1000 + SIGKILL);
    for (const auto& e : fs::directory_iterator(t / "Komprimiert")) {
        const std::string name = e.path().filename().string();
        if (name.rfind("klein_", 0) != 0) continue;  // temporary files and the run's claim: left by a kill
        const std::vector<uint8_t> b = LeseBytes(e.path());
        ASSERT_GE(b.size(), 4u) << name;
        EXPECT_EQ(b[0], 0xFF);
        EXPECT_EQ(b[b.size() - 2], 0xFF) << name;
        EXPECT_EQ(b.back(), 0xD9) << name;
    }
    // The claim a killed run left holds nobody off.
    ASSERT_EQ(Fuehre({"--quiet", t.Str()}).code, 0);
    for (const auto& e : fs::directory_iterator(t / "Komprimiert"))
        EXPECT_EQ(e.path().filename().string().rfind("klein_", 0), 0u) << e.path();
}

// A second command on a folder a first one is working on says so on its
// error output, naming the folder, ends with code 1 and touches nothing;
// the first goes on to its end, all its outputs in place.
TEST(Befehl, ZweiterLaufAufDemselbenOrdner) {
    TempOrdner t;
    LegeFotosAn(t, 12, 1200, 900);
    Laufender erster({"--jobs", "1", t.Str()});
    ASSERT_GT(erster.pid, 0);
    EXPECT_NE(erster.LiesZeile().find("bild100.jpg"), std::string::npos);
    EXPECT_NE(erster.LiesZeile().find("bild101.jpg"), std::string::npos);
    const Ausgabe zweiter = Fuehre({"--jobs", "1", t.Str()});
    EXPECT_EQ(zweiter.code, 1);
    EXPECT_EQ(zweiter.err, quendrix::texte::OrdnerBelegt(t.Str()) + "\n");
    EXPECT_EQ(zweiter.out.find(quendrix::texte::kFertig.c_str()), std::string::npos) << zweiter.out;
    const std::string rest = erster.LiesRest();
    EXPECT_EQ(erster.Warte(), 0) << rest;
    for (int i = 0; i < 12; ++i) EXPECT_TRUE(fs::exists(t / "Komprimiert" / ("klein_bild" + std::to_string(100 + i) + ".jpg")));
    // Nothing of the claim is left: the folder holds the outputs only.
    EXPECT_EQ(std::distance(fs::directory_iterator(t / "Komprimiert"), fs::directory_iterator()), 12);
}

// A folder without JPG files gets no "Komprimiert", and the end line says
// there was nothing to compress.
TEST(Befehl, OrdnerOhneJpgDateien) {
    TempOrdner t;
    SchreibeBytes(t / "notiz.txt", {'x'});
    const Ausgabe a = Fuehre({t.Str()});
    EXPECT_EQ(a.code, 0) << a.err;
    EXPECT_EQ(a.out, std::string(quendrix::texte::kFertig) + "\n" + quendrix::texte::KeineJpgImOrdner(t.Str()) + "\n");
    EXPECT_FALSE(fs::exists(t / "Komprimiert"));
}

TEST(Befehl, StrgCHaeltAn) {
    TempOrdner t;
    LegeFotosAn(t, 40, 1200, 900);
    // Without a terminal the clean-up question is not asked.
    Laufender l({"--jobs", "1", t.Str()});
    ASSERT_GT(l.pid, 0);
    // Stop once the second file has been announced.
    std::string out = l.LiesZeile() + "\n";
    out += l.LiesZeile() + "\n";
    kill(l.pid, SIGINT);
    out += l.LiesRest();
    EXPECT_EQ(l.Warte(), 130);
    EXPECT_NE(out.find("ABBRUCH!\nFertig!\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("komprimiert."), std::string::npos);
    // The file done before the stop stays, whole; the one in hand was ended
    // at once and left nothing, the rest were not started.
    std::size_t ausgaben = 0;
    for (const auto& e : fs::directory_iterator(t / "Komprimiert")) {
        EXPECT_EQ(e.path().filename().string().rfind("klein_", 0), 0u) << e.path();
        ++ausgaben;
    }
    EXPECT_GE(ausgaben, 1u);
    EXPECT_LT(ausgaben, 40u);
}

// -r: every folder of the tree as a run over it alone (its own
// "Komprimiert", the same outputs), in the order of the folder view, with
// one counter over all files; a "Komprimiert" folder, a link to a folder
// elsewhere and a folder without JPG files are left alone.
TEST(Befehl, RekursivJederOrdnerFuerSich) {
    namespace texte = quendrix::texte;
    TempOrdner t;
    const fs::path w = t / "Karte";
    for (const char* o : {"Tag 10", "Tag 2/Abend", "Tag 2/Komprimiert", "leer", "Neu\nJahr"}) fs::create_directories(w / o);
    fs::create_directories(t / "anderswo");
    SchreibeBytes(w / "a.jpg", Foto(900, 600, 1));
    SchreibeBytes(w / "Tag 10" / "b.jpg", Foto(800, 600, 2));
    SchreibeBytes(w / "Tag 2" / "c.jpg", ErzeugeJpeg({}));
    SchreibeBytes(w / "Tag 2" / "Abend" / "d.jpg", Foto(700, 600, 3));
    SchreibeBytes(w / "Tag 2" / "Komprimiert" / "alt.jpg", ErzeugeJpeg({}));
    SchreibeBytes(w / "Neu\nJahr" / "e.jpg", ErzeugeJpeg({}));
    SchreibeBytes(w / "leer" / "notiz.txt", {'x'});
    SchreibeBytes(t / "anderswo" / "f.jpg", ErzeugeJpeg({}));
    fs::create_directory_symlink(t / "anderswo", w / "verweis");

    const Ausgabe a = Fuehre({"-r", "--jobs", "2", w.string()});
    EXPECT_EQ(a.code, 0) << a.err;
    EXPECT_EQ(a.err, "");
    const std::pair<const char*, const char*> folge[] = {
        {".", "a.jpg"}, {"Neu\nJahr", "e.jpg"}, {"Tag 2", "c.jpg"}, {"Tag 2/Abend", "d.jpg"}, {"Tag 10", "b.jpg"}};
    std::string erwartet;
    for (std::size_t k = 0; k < std::size(folge); ++k) {
        const std::string ordner = std::string(folge[k].first) == "." ? "" : std::string(folge[k].first) + "/";
        erwartet += texte::Arbeitet(static_cast<int64_t>(k + 1), 5) + " " + ordner + folge[k].second + "\n" +
                    texte::OrdnerKomprimiert(folge[k].first) + "\n";
    }
    erwartet += std::string(texte::kFertig) + "\n" + texte::BaumKomprimiert(5) + "\n";
    // A line break in a name is shown escaped.
    for (std::string::size_type p; (p = erwartet.find("Neu\nJahr")) != std::string::npos;)
        erwartet.replace(p, 8, "Neu\\x0aJahr");
    EXPECT_EQ(a.out, erwartet);
    EXPECT_FALSE(fs::exists(w / "Tag 2" / "Komprimiert" / "Komprimiert"));
    EXPECT_FALSE(fs::exists(w / "leer" / "Komprimiert"));
    EXPECT_FALSE(fs::exists(t / "anderswo" / "Komprimiert"));

    // Each output is what a run over its folder alone writes.
    for (const auto& [ordner, name] : folge) {
        SCOPED_TRACE(ordner);
        const fs::path aus = w / ordner / "Komprimiert" / (std::string("klein_") + name);
        const std::vector<uint8_t> imBaum = LeseBytes(aus);
        ASSERT_FALSE(imBaum.empty());
        fs::remove(aus);
        ASSERT_EQ(Fuehre({"--quiet", (w / ordner).string()}).code, 0);
        EXPECT_EQ(LeseBytes(aus), imBaum);
    }

    // A tree without a JPG file: nothing made, one line that says so.
    fs::create_directories(t / "ohne" / "unten");
    SchreibeBytes(t / "ohne" / "unten" / "notiz.txt", {'x'});
    const Ausgabe ohne = Fuehre({"-r", (t / "ohne").string()});
    EXPECT_EQ(ohne.code, 0);
    EXPECT_EQ(ohne.out, std::string(texte::kFertig) + "\n" + texte::KeineJpgImBaum((t / "ohne").string()) + "\n");
    EXPECT_FALSE(fs::exists(t / "ohne" / "Komprimiert"));
    EXPECT_FALSE(fs::exists(t / "ohne" / "unten" / "Komprimiert"));
}

// -r with a folder that fails in the middle of the tree (a file it cannot
// treat, a folder too deep, a "Komprimiert" that is a link): the run ends
// there with exit code 1, or with --keep-going goes on with the folders
// after it and names the failure again at the end, still with code 1.
TEST(Befehl, RekursivFehlerEinesOrdners) {
    namespace texte = quendrix::texte;
    const std::string grund = quendrix::MitPunkt(texte::JpegFehler(15, texte::kJpegPraezision));
    std::string tief = "B";
    for (int i = 1; i <= 64; ++i) tief += "/e" + std::to_string(i);
    struct Fall {
        const char* wie;
        std::function<void(const fs::path&)> baue;
        std::function<std::string(const fs::path&)> sofort;  // at its turn
        std::string kopf;                                   // of the list at the end
        std::function<std::string(const fs::path&)> liste;  // the line in it
    } faelle[] = {
        {"Datei", [](const fs::path& w) { SchreibeBytes(w / "B" / "kaputt.jpg", ZwoelfBitJpeg(70000)); },
         [&](const fs::path&) { return "B/kaputt.jpg: " + grund + "\n"; }, texte::kFehlgeschlagenKopf,
         [&](const fs::path&) { return "B/kaputt.jpg: " + grund + "\n"; }},
        {"zu tief", [&](const fs::path& w) { fs::create_directories(w / tief); },
         [&](const fs::path&) { return tief + ": " + quendrix::MitPunkt(texte::OrdnerZuTief(64)) + "\n"; },
         texte::kOrdnerFehlgeschlagenKopf,
         [&](const fs::path&) { return tief + ": " + quendrix::MitPunkt(texte::OrdnerZuTief(64)) + "\n"; }},
        {"Komprimiert ist ein Link",
         [](const fs::path& w) { fs::create_directory_symlink(w.parent_path() / "anderswo", w / "B" / "Komprimiert"); },
         [](const fs::path& w) {
             return texte::OrdnerProblemMitGrund(texte::ZielIstVerweis((w / "B" / "Komprimiert").string())) + "\n";
         },
         texte::kOrdnerFehlgeschlagenKopf,
         [](const fs::path& w) { return "B: " + texte::ZielIstVerweis((w / "B" / "Komprimiert").string()) + "\n"; }},
    };
    for (const Fall& f : faelle)
        for (const bool weiter : {false, true}) {
            SCOPED_TRACE(testing::Message() << f.wie << (weiter ? " --keep-going" : ""));
            TempOrdner t;
            const fs::path w = t / "baum";
            for (const char* o : {"A", "B", "C"}) fs::create_directories(w / o);
            fs::create_directories(t / "anderswo");
            SchreibeBytes(w / "A" / "a.jpg", ErzeugeJpeg({}));
            SchreibeBytes(w / "B" / "gut.jpg", ErzeugeJpeg({}));
            SchreibeBytes(w / "C" / "c.jpg", ErzeugeJpeg({}));
            f.baue(w);
            std::vector<std::string> aufruf = {"-r", "--jobs", "1", w.string()};
            if (weiter) aufruf.insert(aufruf.begin(), "--keep-going");
            const Ausgabe a = Fuehre(aufruf);
            EXPECT_EQ(a.code, 1);
            EXPECT_TRUE(fs::exists(w / "A" / "Komprimiert" / "klein_a.jpg"));
            EXPECT_EQ(fs::exists(w / "C" / "Komprimiert" / "klein_c.jpg"), weiter);
            EXPECT_TRUE(fs::is_empty(t / "anderswo"));
            EXPECT_EQ(a.err, f.sofort(w) + (weiter ? f.kopf + "\n" + f.liste(w) : ""));
            EXPECT_EQ(a.out.find(texte::kFertig.c_str()) != std::string::npos, weiter) << a.out;
            // A file that failed: the end says so rather than that all were compressed.
            if (weiter && std::string(f.wie) == "Datei") {
                EXPECT_NE(a.out.find("B: " + texte::NichtAlleKomprimiert(1, 2) + "\n"), std::string::npos) << a.out;
                EXPECT_NE(a.out.find(texte::NichtAlleKomprimiert(1, 4) + "\n"), std::string::npos) << a.out;
                EXPECT_EQ(a.out.find(texte::BaumKomprimiert(3)), std::string::npos) << a.out;
            }
        }
}

// Ctrl+C in the second folder of a tree: the clean-up question is asked
// once for all folders; yes deletes the outputs and "Komprimiert" of the
// folder treated before as well, anything else keeps both. The counter on
// the progress line runs over the files of all folders.
TEST(Befehl, RekursivStrgCRaeumtJedenOrdnerAuf) {
    for (const bool ja : {true, false}) {
        SCOPED_TRACE(ja ? "ja" : "nein");
        TempOrdner t;
        fs::create_directories(t / "A");
        fs::create_directories(t / "B");
        SchreibeBytes(t / "A" / "a.jpg", Foto(900, 600, 1));
        for (int i = 0; i < 30; ++i)
            SchreibeBytes(t / "B" / ("bild" + std::to_string(100 + i) + ".jpg"), Foto(1200, 900, static_cast<uint32_t>(i + 2)));
        AmTerminal terminal({"-r", "--jobs", "1", t.Str()});
        ASSERT_GE(terminal.pid, 0);
        ASSERT_TRUE(terminal.WarteAuf("B/bild101.jpg")) << terminal.bildschirm;
        EXPECT_NE(terminal.bildschirm.find(quendrix::texte::Arbeitet(3, 31)), std::string::npos) << terminal.bildschirm;
        ASSERT_TRUE(terminal.Tippe("\x03"));
        ASSERT_TRUE(terminal.WarteAuf("[j/N]")) << terminal.bildschirm;
        const std::string frage = quendrix::texte::LoeschFrageBaum(t.Str());
        EXPECT_NE(terminal.bildschirm.find(frage), std::string::npos) << terminal.bildschirm;
        ASSERT_TRUE(terminal.Tippe(ja ? "j\n" : "\n"));
        EXPECT_EQ(terminal.Warte(), 130) << terminal.bildschirm;
        EXPECT_EQ(terminal.bildschirm.find("[j/N]", terminal.bildschirm.find("[j/N]") + 1), std::string::npos);
        EXPECT_EQ(fs::exists(t / "A" / "Komprimiert"), !ja);
        EXPECT_EQ(fs::exists(t / "B" / "Komprimiert"), !ja);
        EXPECT_TRUE(fs::exists(t / "A" / "a.jpg"));
        EXPECT_NE(terminal.bildschirm.find("Fertig!"), std::string::npos);
    }
}

// The command speaks the language of its environment: English under an
// English locale; under a German one, under C and without any, exactly the
// German texts of the tests above. Its --help, a run, an error and the
// clean-up question after Ctrl+C with the letters that answer it.
TEST(Befehl, SpracheDerUmgebung) {
    TempOrdner t;
    fs::create_directory(t / "Fotos");
    SchreibeBytes(t / "Fotos" / "gross.jpg", Foto(900, 600, 1));
    const std::string fehlt = (t / "fehlt").string();
    LegeFotosAn(t, 30, 1200, 900);
    namespace texte = quendrix::texte;
    const std::string deutschLauf = texte::Arbeitet(1, 1) + " gross.jpg\n" + texte::kFertig + "\n" + texte::kKomprimiert + "\n";
    const std::string deutschFrage = texte::LoeschFrage(t.Str() + "/Komprimiert") + " [j/N]";
    const struct {
        const char* lang;  // nullptr: no LANG
        std::string hilfe, lauf, fehler, frage;
        const char* ja;    // the answer that deletes
        const char* nein;  // the other language's letter: keeps all
    } faelle[] = {
        {"en_US.UTF-8", "  --pixel N           longer side of the image in pixels (default 600)\n",
         "Working! (1/1) gross.jpg\nDone!\nThe files have been compressed.\n",
         "quendrix-batch: The folder " + fehlt + " does not exist.\nUsage: quendrix-batch ",
         "Delete the files this run put in " + t.Str() + "/Komprimiert? If the folder is empty afterwards, it is deleted "
         "too. [y/N]",
         "y\n", "j\n"},
        {"de_DE.UTF-8", "  --pixel N           längere Bildseite in Pixeln (Vorgabe 600)\n", deutschLauf,
         "quendrix-batch: " + texte::OrdnerExistiertNicht(fehlt) + "\nAufruf: quendrix-batch ", deutschFrage, "j\n", "y\n"},
        {"C", "  --pixel N           längere Bildseite in Pixeln (Vorgabe 600)\n", deutschLauf,
         "quendrix-batch: " + texte::OrdnerExistiertNicht(fehlt) + "\nAufruf: quendrix-batch ", deutschFrage, "j\n", "y\n"},
        {nullptr, "  --pixel N           längere Bildseite in Pixeln (Vorgabe 600)\n", deutschLauf,
         "quendrix-batch: " + texte::OrdnerExistiertNicht(fehlt) + "\nAufruf: quendrix-batch ", deutschFrage, "j\n", "y\n"},
    };
    struct Zurueck {
        ~Zurueck() { gSprache = nullptr; }
    } zurueck;
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.lang ? f.lang : "ohne LANG");
        gSprache = f.lang;
        const Ausgabe hilfe = Fuehre({"--help"});
        EXPECT_NE(hilfe.out.find(f.hilfe), std::string::npos) << hilfe.out;
        const Ausgabe lauf = Fuehre({(t / "Fotos").string()});
        EXPECT_EQ(lauf.out, f.lauf);
        fs::remove_all(t / "Fotos" / "Komprimiert");
        const Ausgabe fehler = Fuehre({fehlt});
        EXPECT_EQ(fehler.code, 2);
        EXPECT_EQ(fehler.err.rfind(f.fehler, 0), 0u) << fehler.err;

        for (const char* antwort : {f.nein, f.ja}) {
            AmTerminal terminal({"--jobs", "1", t.Str()});
            ASSERT_GE(terminal.pid, 0);
            ASSERT_TRUE(terminal.WarteAuf("bild101.jpg")) << terminal.bildschirm;
            ASSERT_TRUE(terminal.Tippe("\x03"));  // Ctrl+C
            ASSERT_TRUE(terminal.WarteAuf("/N]")) << terminal.bildschirm;
            EXPECT_NE(terminal.bildschirm.find(f.frage), std::string::npos) << terminal.bildschirm;
            ASSERT_TRUE(terminal.Tippe(antwort));
            EXPECT_EQ(terminal.Warte(), 130) << terminal.bildschirm;
            EXPECT_EQ(fs::exists(t / "Komprimiert"), antwort == f.nein) << antwort;
            fs::remove_all(t / "Komprimiert");
        }
    }
}
