// The desktop program started where no screen can be reached: one German
// line on stderr that points to quendrix-batch, exit code 1, no abort.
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
    std::string err;
};

// Runs the program with exactly the given environment; stdin and stdout
// are /dev/null, stderr is kept.
Ausgang Starte(const std::vector<std::string>& umgebung) {
    test::TempOrdner protokoll;
    const std::string err = (protokoll / "err").string();
    const pid_t pid = fork();
    if (pid == 0) {
        const int leer = open("/dev/null", O_RDWR);
        const int fehler = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(leer, 0);
        dup2(leer, 1);
        dup2(fehler, 2);
        std::vector<char*> env;
        for (const std::string& v : umgebung) env.push_back(const_cast<char*>(v.c_str()));
        env.push_back(nullptr);
        char* argv[] = {const_cast<char*>(QUENDRIX_PROGRAMM), nullptr};
        execve(QUENDRIX_PROGRAMM, argv, env.data());
        _exit(98);
    }
    // A program that found a screen after all would wait for its user.
    int status = 0;
    const auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > ende) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    Ausgang a;
    a.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream f(err);
    std::stringstream s;
    s << f.rdbuf();
    a.err = s.str();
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
