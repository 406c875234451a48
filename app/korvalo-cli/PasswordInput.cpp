#include "PasswordInput.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace korvalo::cli {

namespace {

// Echo off for as long as it lives; the terminal's settings come back however the read ends.
class EchoOff {
public:
    EchoOff() {
        if (tcgetattr(STDIN_FILENO, &m_saved) != 0)
            return;
        termios quiet = m_saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        quiet.c_lflag |= ECHONL;
        // TCSANOW: a line typed ahead is kept.
        m_active = tcsetattr(STDIN_FILENO, TCSANOW, &quiet) == 0;
    }
    ~EchoOff() {
        if (m_active)
            tcsetattr(STDIN_FILENO, TCSANOW, &m_saved);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    termios m_saved{};
    bool m_active = false;
};

} // namespace

bool inputIsTerminal() {
    return isatty(STDIN_FILENO) == 1;
}

std::optional<QByteArray> readPassword(const char* prompt) {
    const bool terminal = inputIsTerminal();
    if (terminal) {
        std::fputs(prompt, stderr);
        std::fflush(stderr);
    }
    std::optional<EchoOff> echoOff;
    if (terminal)
        echoOff.emplace();
    // Byte by byte, so that nothing after the line is taken from the input.
    QByteArray line;
    for (;;) {
        char byte = 0;
        const ssize_t got = read(STDIN_FILENO, &byte, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            if (line.isEmpty())
                return std::nullopt;
            break;
        }
        if (byte == '\n')
            break;
        line.append(byte);
    }
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

} // namespace korvalo::cli
