// quendrix-batch as a user runs it: a separate process, its output and
// exit code.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <pty.h>
#include <unistd.h>

#include <cstring>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Testbilder.h"
#include "platform/Texte.h"

using namespace quendrix::test;
namespace fs = std::filesystem;

namespace {

struct Ausgabe {
    int code = -1;
    std::string out, err;
};

std::string LiesAlles(const fs::path& p) {
    std::ifstream f(p);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Runs the command with the arguments in the given working folder; stdin
// is empty, stdout and stderr are no terminal.
Ausgabe Fuehre(const std::vector<std::string>& argumente, const fs::path& arbeitsordner = fs::temp_directory_path()) {
    TempOrdner protokoll;
    const fs::path out = protokoll / "out", err = protokoll / "err";
    pid_t pid = fork();
    if (pid == 0) {
        setsid();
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

}  // namespace

TEST(Befehl, FalscherAufrufGibtCode2) {
    TempOrdner t;
    const std::vector<std::vector<std::string>> faelle = {
        {},
        {"--gibtsnicht", t.Str()},
        {"--pixel", "abc", t.Str()},
        {"--kb", "0", t.Str()},
        {"--jobs=-1", t.Str()},
        {"--pixel"},
        {(t / "fehlt").string()},
        {t.Str(), t.Str()},
    };
    for (const auto& argumente : faelle) {
        Ausgabe a = Fuehre(argumente);
        EXPECT_EQ(a.code, 2) << (argumente.empty() ? "" : argumente[0]);
        EXPECT_NE(a.err.find("Aufruf: quendrix-batch"), std::string::npos) << a.err;
    }
    EXPECT_FALSE(fs::exists(t / "Komprimiert"));

    Ausgabe hilfe = Fuehre({"--help"});
    EXPECT_EQ(hilfe.code, 0);
    EXPECT_NE(hilfe.out.find("--jobs N"), std::string::npos);
    Ausgabe version = Fuehre({"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out.rfind("quendrix-batch ", 0), 0u);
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
    EXPECT_EQ(a.out, "Bin am Arbeiten! (1/3) gross.jpg\nBin am Arbeiten! (2/3) Klein.JPG\n"
                     "Fertig!\nDie Dateien wurden komprimiert.\n");
    EXPECT_EQ(a.err, "");
    EXPECT_LT(fs::file_size(t / "Fotos" / "Komprimiert" / "klein_gross.jpg"), 60000u);
    EXPECT_EQ(LeseBytes(t / "Fotos" / "Komprimiert" / "klein_Klein.JPG"), LeseBytes(t / "Fotos" / "Klein.JPG"));

    Ausgabe leise = Fuehre({"--quiet", "--pixel=300", "--kb=20", (t / "Fotos").string()});
    EXPECT_EQ(leise.code, 0);
    EXPECT_EQ(leise.out + leise.err, "");
    EXPECT_LT(fs::file_size(t / "Fotos" / "Komprimiert" / "klein_gross.jpg"), 20000u);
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
    SchreibeBytes(t / "b.jpg", std::vector<uint8_t>(70000, 'x'));
    SchreibeBytes(t / "c.jpg", ErzeugeJpeg({}));
    Ausgabe a = Fuehre({"--jobs", "1", t.Str()});
    EXPECT_EQ(a.code, 1);
    EXPECT_EQ(a.err, "b.jpg: JPEG-Fehler #53.\n");
    EXPECT_TRUE(fs::exists(t / "Komprimiert" / "klein_a.jpg"));
    EXPECT_FALSE(fs::exists(t / "Komprimiert" / "klein_c.jpg"));
    EXPECT_EQ(a.out.find("Fertig!"), std::string::npos);

    fs::remove_all(t / "Komprimiert");
    SchreibeBytes(t / "Komprimiert", {'x'});
    Ausgabe ordner = Fuehre({t.Str()});
    EXPECT_EQ(ordner.code, 1);
    EXPECT_EQ(ordner.err, std::string(quendrix::texte::kOrdnerProblem) + "\n");
}

TEST(Befehl, StrgCHaeltAn) {
    TempOrdner t;
    for (int i = 0; i < 40; ++i) SchreibeBytes(t / ("bild" + std::to_string(100 + i) + ".jpg"), Foto(1200, 900, i + 1));

    int rohr[2];
    ASSERT_EQ(pipe(rohr), 0);
    pid_t pid = fork();
    if (pid == 0) {
        // No controlling terminal, so the clean-up question is not asked.
        setsid();
        int leer = open("/dev/null", O_RDONLY);
        dup2(leer, 0);
        dup2(rohr[1], 1);
        close(rohr[0]);
        execl(QUENDRIX_BATCH, QUENDRIX_BATCH, "--jobs", "1", t.Str().c_str(), static_cast<char*>(nullptr));
        _exit(98);
    }
    close(rohr[1]);
    // Stop once the first file has been announced.
    std::string out;
    char c;
    while (out.find('\n') == std::string::npos && read(rohr[0], &c, 1) == 1) out += c;
    kill(pid, SIGINT);
    while (read(rohr[0], &c, 1) == 1) out += c;
    close(rohr[0]);
    int status = 0;
    waitpid(pid, &status, 0);

    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 130);
    EXPECT_NE(out.find("ABBRUCH!\nFertig!\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("komprimiert."), std::string::npos);
    // Files in hand were finished, whole; the rest were not started.
    std::size_t ausgaben = 0;
    for (const auto& e : fs::directory_iterator(t / "Komprimiert")) {
        EXPECT_EQ(e.path().filename().string().rfind("klein_", 0), 0u) << e.path();
        ++ausgaben;
    }
    EXPECT_GE(ausgaben, 1u);
    EXPECT_LT(ausgaben, 40u);
}

// Ctrl+C on the terminal, as a person presses it, then the clean-up
// question on that terminal: only a yes deletes the outputs and the folder.
TEST(Befehl, AntwortAufDieAufraeumfrage) {
    struct Fall {
        const char* antwort;
        bool geloescht;
    } faelle[] = {{"j\n", true}, {"\n", false}, {"nein\n", false}};
    for (const auto& f : faelle) {
        TempOrdner t;
        for (int i = 0; i < 30; ++i) SchreibeBytes(t / ("bild" + std::to_string(100 + i) + ".jpg"), Foto(1200, 900, i + 1));
        int master = -1;
        const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            execl(QUENDRIX_BATCH, QUENDRIX_BATCH, "--jobs", "1", t.Str().c_str(), static_cast<char*>(nullptr));
            _exit(98);
        }
        // Reads the terminal until the text appears or the program ends.
        std::string bildschirm;
        auto warteAuf = [&](const std::string& text) {
            char puffer[512];
            while (bildschirm.find(text) == std::string::npos) {
                const ssize_t n = read(master, puffer, sizeof puffer);
                if (n <= 0) return false;
                bildschirm.append(puffer, static_cast<std::size_t>(n));
            }
            return true;
        };
        ASSERT_TRUE(warteAuf("bild101.jpg")) << bildschirm;
        ASSERT_EQ(write(master, "\x03", 1), 1);  // Ctrl+C
        ASSERT_TRUE(warteAuf("[j/N]")) << bildschirm;
        EXPECT_NE(bildschirm.find("Soll das Verzeichnis " + t.Str() + "/Komprimiert samt Dateien"), std::string::npos);
        ASSERT_EQ(write(master, f.antwort, std::strlen(f.antwort)), static_cast<ssize_t>(std::strlen(f.antwort)));
        warteAuf("\x04");  // to the end of the output
        close(master);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status)) << bildschirm;
        EXPECT_EQ(WEXITSTATUS(status), 130);
        EXPECT_EQ(fs::exists(t / "Komprimiert"), !f.geloescht) << f.antwort;
        EXPECT_NE(bildschirm.find("Fertig!"), std::string::npos);
    }
}
