// The service manager's notifications reach a datagram socket named by NOTIFY_SOCKET, as
// systemd's would: "READY=1", and "WATCHDOG=1" at half of WATCHDOG_USEC.
#include "support/notify/NotifyFixture.h"

#include "notify/ServiceNotify.h"

#include <QTemporaryDir>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace korvalo::testing {
namespace {

// Plays the service manager's end of the socket. If creating the socket fails, bind fails too, so
// checking bound covers both.
class NotifySocket {
public:
    explicit NotifySocket(const QString& path) {
        m_fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = path.toLocal8Bit();
        // The copy stops one byte short of the zeroed array, which keeps the path null-terminated.
        std::memcpy(address.sun_path, name.constData(),
                    std::min<std::size_t>(name.size(), sizeof address.sun_path - 1));
        bound = ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~NotifySocket() { ::close(m_fd); }
    NotifySocket(const NotifySocket&) = delete;
    NotifySocket& operator=(const NotifySocket&) = delete;

    // The datagrams that came, one string each.
    QStringList received() {
        char buffer[512];
        for (;;) {
            const ssize_t size = ::recv(m_fd, buffer, sizeof buffer, 0);
            // The socket is non-blocking, so an empty queue gives -1 and ends the loop instead of
            // hanging it. Earlier datagrams stay in the list, so a test can poll and then compare
            // all of them.
            if (size < 0) {
                return m_datagrams;
            }
            m_datagrams << QString::fromUtf8(buffer, static_cast<qsizetype>(size));
        }
    }

    bool bound = false;

private:
    int m_fd = -1;
    QStringList m_datagrams;
};

class ServiceNotifyTest : public ::testing::Test {
protected:
    ServiceNotifyTest() : socket(folder.filePath(QStringLiteral("notify"))) {
        qputenv("NOTIFY_SOCKET", folder.filePath(QStringLiteral("notify")).toLocal8Bit());
    }
    ~ServiceNotifyTest() override {
        // The environment belongs to the process, so values left behind would reach later tests.
        for (const char* variable : {"NOTIFY_SOCKET", "WATCHDOG_USEC", "WATCHDOG_PID"}) {
            qunsetenv(variable);
        }
    }
    // Must stay above socket: members are built in this order, and the socket's path lies in the
    // folder.
    QTemporaryDir folder;
    NotifySocket socket;
};

TEST_F(ServiceNotifyTest, ReadyReachesTheServiceManager) {
    ASSERT_TRUE(socket.bound);
    notifyServiceManager("READY=1");
    ASSERT_TRUE(waitUntil([&] { return !socket.received().isEmpty(); }, [] {}));
    EXPECT_EQ(socket.received(), QStringList{"READY=1"});
}

TEST_F(ServiceNotifyTest, WatchdogPingsAtHalfItsInterval) {
    ASSERT_TRUE(socket.bound);
    {
        // Built before WATCHDOG_USEC is set, with only NOTIFY_SOCKET present.
        const ServiceWatchdog none;
        EXPECT_FALSE(none.enabled()) << "WatchdogSec= not set";
    }
    qputenv("WATCHDOG_USEC", "200000");
    // The variable names the process that is to ping, here the test itself.
    qputenv("WATCHDOG_PID", QByteArray::number(static_cast<qint64>(::getpid())));
    ServiceWatchdog watchdog;
    ASSERT_TRUE(watchdog.enabled());
    // 200000 microseconds are 200 ms, and half of that is 100 ms.
    EXPECT_EQ(watchdog.pingInterval(), std::chrono::milliseconds(100));
    watchdog.start();
    // The first at once, the next from the event loop's timer.
    ASSERT_TRUE(waitUntil([&] { return socket.received().size() >= 3; }, [] {}, 5000));
    for (const QString& datagram : socket.received()) {
        EXPECT_EQ(datagram, "WATCHDOG=1");
    }
}

} // namespace
} // namespace korvalo::testing
