// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop program started where no screen can be reached: one German
// line on stderr that points to quendrix-batch, exit code 1, no abort.
// --help and --version answer without a screen; a folder given at start
// that cannot be shown is named on stderr, and the window opens all the
// same.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Testbilder.h"
#include "platform/Texte.h"

using namespace quendrix;

namespace {

struct Ausgang {
    int code = -1;  // -1: ended by a signal or killed after the safety time
    std::string out, err;
    bool liefNoch = false;  // still running when its stderr held the line waited for
};

std::string Lies(const std::string& datei) {
    std::ifstream f(datei);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Runs the program with the given arguments and exactly the given
// environment; stdin is /dev/null, stdout and stderr are kept. With
// bisZeile, a program still running once that line stands whole on its
// stderr is ended there (a window that opened waits for its user).
Ausgang Starte(const std::vector<std::string>& umgebung, const std::vector<std::string>& argumente = {},
               const std::string& bisZeile = {}) {
    test::TempOrdner protokoll;
    const std::string out = (protokoll / "out").string();
    const std::string err = (protokoll / "err").string();
    const pid_t pid = fork();
    if (pid == 0) {
        const int leer = open("/dev/null", O_RDWR);
        const int aus = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int fehler = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(leer, 0);
        dup2(aus, 1);
        dup2(fehler, 2);
        std::vector<char*> env;
        for (const std::string& v : umgebung) env.push_back(const_cast<char*>(v.c_str()));
        env.push_back(nullptr);
        std::vector<char*> argv{const_cast<char*>(QUENDRIX_PROGRAMM)};
        for (const std::string& a : argumente) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execve(QUENDRIX_PROGRAMM, argv.data(), env.data());
        _exit(98);
    }
    // A program that found a screen after all would wait for its user.
    Ausgang a;
    int status = 0;
    const auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (waitpid(pid, &status, WNOHANG) == 0) {
        // Qt may add warnings of its own: the line stands whole among them.
        const bool zeile = !bisZeile.empty() && ("\n" + Lies(err)).find("\n" + bisZeile + "\n") != std::string::npos;
        if (zeile || std::chrono::steady_clock::now() > ende) {
            a.liefNoch = zeile;
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    a.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    a.out = Lies(out);
    a.err = Lies(err);
    return a;
}

}  // namespace

TEST(StartOhneBildschirm, LeereUmgebungGibtDieDeutscheZeileUndCode1) {
    const Ausgang a = Starte({});
    EXPECT_EQ(a.code, 1);
    EXPECT_EQ(a.err, std::string(texte::kKeinBildschirm) + "\n");
}

// A display that is named but cannot be reached, and a platform Qt does
// not have: Qt gives up, and the program ends with its own line alone.
TEST(StartOhneBildschirm, UnerreichbarerBildschirmGibtDieDeutscheZeileUndCode1) {
    for (const std::vector<std::string>& umgebung :
         {std::vector<std::string>{"DISPLAY=:987"}, std::vector<std::string>{"WAYLAND_DISPLAY=quendrix-gibt-es-nicht"},
          std::vector<std::string>{"QT_QPA_PLATFORM=gibtsnicht"}}) {
        const Ausgang a = Starte(umgebung);
        EXPECT_EQ(a.code, 1) << umgebung[0];
        EXPECT_EQ(a.err, std::string(texte::kKeinBildschirm) + "\n") << umgebung[0];
    }
}

// Neither DISPLAY nor WAYLAND_DISPLAY: the answer comes all the same, on
// stdout, with exit code 0.
TEST(StartOhneBildschirm, HilfeUndVersionAntwortenOhneBildschirm) {
    const std::string hilfe = std::string(texte::kProgrammAufruf) + "\n" + texte::kProgrammHilfe;
    const struct {
        std::vector<std::string> argumente;
        std::string ausgabe;
    } faelle[] = {
        {{"--help"}, hilfe},
        {{"-h"}, hilfe},
        {{"/nichtda", "--help"}, hilfe},
        {{"--version"}, texte::ProgrammVersion(QUENDRIX_VERSION)},
    };
    for (const auto& fall : faelle) {
        const Ausgang a = Starte({"PATH=/usr/bin:/bin"}, fall.argumente);
        EXPECT_EQ(a.code, 0) << fall.argumente[0];
        EXPECT_EQ(a.out, fall.ausgabe) << fall.argumente[0];
        EXPECT_EQ(a.err, "") << fall.argumente[0];
    }
}

// A folder given at start that cannot be shown: its line on stderr, and the
// program goes on to its window (offscreen here) instead of ending.
TEST(StartMitOrdner, NichtZuZeigenderOrdnerWirdGemeldet) {
    test::TempOrdner tmp;
    std::filesystem::create_directories(tmp / "heim");
    std::filesystem::create_directories(tmp / "lauf");
    std::filesystem::permissions(tmp / "lauf", std::filesystem::perms::owner_all);
    const std::string datei = (tmp / "bild.jpg").string();
    std::ofstream(datei) << "kein Ordner";
    const std::vector<std::string> umgebung = {"QT_QPA_PLATFORM=offscreen", "HOME=" + (tmp / "heim").string(),
                                               "XDG_RUNTIME_DIR=" + (tmp / "lauf").string()};
    const struct {
        std::string argument;
        std::string zeile;
    } faelle[] = {
        {"/nichtda", texte::Programmzeile(texte::OrdnerExistiertNicht("/nichtda"))},
        {"", texte::Programmzeile(texte::kOrdnerLeer)},
    };
    for (const auto& fall : faelle) {
        const Ausgang a = Starte(umgebung, {fall.argument}, fall.zeile);
        EXPECT_TRUE(a.liefNoch) << fall.argument << ": " << a.err;
    }
}

// A word that starts with "-" and is no option of ours or Qt's is a usage
// error: its line and the usage on stderr, exit code 2, no window.
TEST(StartMitOrdner, UnbekannteOptionIstEinNutzungsfehler) {
    test::TempOrdner tmp;
    std::filesystem::create_directories(tmp / "heim");
    const std::vector<std::string> umgebung = {"QT_QPA_PLATFORM=offscreen", "HOME=" + (tmp / "heim").string()};
    for (const char* option : {"--hilfe", "--jobs"}) {
        const Ausgang a = Starte(umgebung, {option, "800"});
        EXPECT_EQ(a.code, 2) << option;
        EXPECT_NE(a.err.find(texte::Programmzeile(texte::UnbekannteOption(option)) + "\n" + texte::kProgrammAufruf),
                  std::string::npos)
            << a.err;
    }
}

// The command's options the window takes are read as the command reads
// them: a wrong value gives the command's message, the usage and exit code
// 2, without a window.
TEST(StartMitOrdner, FalscherWertEinerOptionIstEinNutzungsfehler) {
    test::TempOrdner tmp;
    std::filesystem::create_directories(tmp / "heim");
    const std::vector<std::string> umgebung = {"QT_QPA_PLATFORM=offscreen", "HOME=" + (tmp / "heim").string()};
    const struct {
        std::vector<std::string> argumente;
        std::string meldung;
    } faelle[] = {
        {{"--metadaten", "ort", tmp.Str()}, texte::KeineAuswahl("--metadaten", "keine|datum|alle", "ort")},
        {{"--pixel=0"}, texte::KeineGanzeZahl("--pixel", INT32_MAX, "0")},
    };
    for (const auto& fall : faelle) {
        const Ausgang a = Starte(umgebung, fall.argumente);
        EXPECT_EQ(a.code, 2) << fall.meldung;
        EXPECT_NE(a.err.find(texte::Programmzeile(fall.meldung) + "\n" + texte::kProgrammAufruf), std::string::npos)
            << a.err;
    }
}
