/*
 * Creates a pseudo-terminal and answers what a client writes to it with the replies of a simulated
 * device. open() has to succeed before serve(), which polls the master, hands each chunk to the
 * device and lets send() sleep and write on the same thread, so no input is read while a reply
 * goes out. The two descriptors are the shared state: closeAll() sets them to -1, and that is how
 * serve() learns that the cable was pulled.
 */
#include "pty/PtyServer.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace korvalo::sim {

namespace {

// Bounds how long serve() can sit in one poll before it looks at stop again.
constexpr int kPollMilliseconds = 50;

QString lastError(const char* what) {
    return QStringLiteral("%1: %2").arg(QString::fromLatin1(what),
                                        QString::fromLocal8Bit(std::strerror(errno)));
}

// Loops because write() may take only part of the data. An error other than EINTR or EAGAIN drops
// the rest without a report.
void writeAll(int fd, const char* data, qsizetype size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN) {
                std::this_thread::sleep_for(std::chrono::milliseconds{1});
                continue;
            }
            return;
        }
        data += written;
        size -= written;
    }
}

} // namespace

PtyServer::PtyServer(SimDevice& device) : m_device(device) {}

PtyServer::~PtyServer() {
    closeAll();
}

void PtyServer::closeAll() {
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_master >= 0)
        ::close(m_master);
    // The -1 marks both as closed, so the destructor's call after a pulled cable does not close
    // them twice.
    m_slave = m_master = -1;
}

bool PtyServer::open() {
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0) {
        m_error = lastError("posix_openpt");
        return false;
    }
    // The slave cannot be opened before both calls succeed. On a failure from here on the master
    // stays open until the destructor closes it.
    if (::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0) {
        m_error = lastError("grantpt/unlockpt");
        return false;
    }
    const char* name = ::ptsname(m_master);
    if (!name) {
        m_error = lastError("ptsname");
        return false;
    }
    m_slavePath = QString::fromLocal8Bit(name);
    // Holding the slave open keeps the master readable between clients, and raw mode keeps the
    // line discipline from echoing or translating bytes before a client sets its own mode.
    m_slave = ::open(name, O_RDWR | O_NOCTTY);
    if (m_slave < 0) {
        m_error = lastError("open slave");
        return false;
    }
    termios tio{};
    if (::tcgetattr(m_slave, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::tcsetattr(m_slave, TCSANOW, &tio);
    }
    return true;
}

void PtyServer::send(const SimReply& reply) {
    if (reply.delay.count() > 0)
        std::this_thread::sleep_for(reply.delay);
    // Each byte first waits out its own line time: at 1042 us per byte the third one is due 3.126
    // ms after the start.
    if (reply.byteTime.count() > 0) {
        // Pace by an absolute timeline so the sleeps' overshoot does not add up.
        auto due = std::chrono::steady_clock::now();
        for (char byte : reply.bytes) {
            due += reply.byteTime;
            std::this_thread::sleep_until(due);
            writeAll(m_master, &byte, 1);
        }
    } else {
        writeAll(m_master, reply.bytes.constData(), reply.bytes.size());
    }
    if (reply.cableGoneAfter)
        closeAll();
}

void PtyServer::serve(const std::atomic<bool>& stop) {
    char buffer[512];
    while (!stop.load() && m_master >= 0) {
        pollfd pfd{m_master, POLLIN, 0};
        const int ready = ::poll(&pfd, 1, kPollMilliseconds);
        if (ready < 0 && errno != EINTR)
            return;
        if (ready <= 0 || !(pfd.revents & POLLIN))
            continue;
        const ssize_t count = ::read(m_master, buffer, sizeof buffer);
        if (count <= 0)
            continue;
        // A chunk may hold part of a request or several of them; the device keeps an unfinished
        // frame for the next call. The terminal gives no parity, hence nullopt.
        const auto replies = m_device.receive(QByteArray(buffer, count), std::nullopt,
                                              std::chrono::steady_clock::now());
        for (const SimReply& reply : replies) {
            send(reply);
            // Replies left over once the cable has gone are dropped.
            if (m_master < 0)
                return;
        }
    }
}

} // namespace korvalo::sim
