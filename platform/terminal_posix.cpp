// SPDX-License-Identifier: GPL-3.0-or-later
// The terminal on POSIX systems.
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/Terminal.h"

namespace quendrix {

bool AusgabeIstTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

bool AusgabeImVordergrund() { return ::tcgetpgrp(STDOUT_FILENO) == ::getpgrp(); }

int Terminalbreite() {
    winsize fenster {};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &fenster) == 0 && fenster.ws_col > 0) return fenster.ws_col;
    return 80;
}

std::optional<std::string> FrageAmTerminal(const std::string& frage) {
    const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct Schliesser {
        int fd;
        ~Schliesser() { ::close(fd); }
    } schliesser{fd};
    // Only the terminal's foreground process group may read from it.
    if (::tcgetpgrp(fd) != ::getpgrp()) return std::nullopt;

    const std::string text = frage + " ";
    if (::write(fd, text.data(), text.size()) < 0) return std::nullopt;
    std::string antwort;
    for (;;) {
        char c;
        // Waited for in poll, which a signal always interrupts (SA_RESTART
        // restarts a read, never a poll), and no retry on EINTR: a signal
        // during the question is an answer too (the command's own handlers
        // end the process there, also where a sanitizer defers them to the
        // end of a blocking call).
        pollfd bereit{fd, POLLIN, 0};
        const ssize_t n = ::poll(&bereit, 1, -1) == 1 ? ::read(fd, &c, 1) : -1;
        if (n <= 0) {
            (void)!::write(fd, "\n", 1);
            return std::nullopt;
        }
        if (c == '\n') return antwort;
        antwort += c;
    }
}

}  // namespace quendrix
