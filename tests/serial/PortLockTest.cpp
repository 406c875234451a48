// Who holds a serial port: its lock file read safely, a live holder refused by name before the
// port is opened, and stale or unreadable locks leaving the open as it was.
#include "support/serial/PortLockHolder.h"

#include "serial/PortLockFile.h"
#include "serial/QtSerialLine.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace korvalo {
namespace {

using testing::lockPlacesIn;
using testing::PortLockHolderProcess;
using testing::writePortLock;

// Opens a real pseudo-terminal through QtSerialLine while lock files in a temporary folder name
// helper processes as its holders, then checks the failure that open returns. The fixture gives
// each test its own lock folder, terminal and running monitor process; a test writes a lock first
// and opens afterwards, since the lock is judged during the open. The parser is tested apart from
// this, on raw bytes. The last test writes no lock and relies on the one QSerialPort makes.
const QString kMonitor = QStringLiteral("korvalo-monitor");

// The slave side of a pseudo-terminal this test owns: a real serial device to open.
class PseudoTerminal {
public:
    // The slave must be granted and unlocked before it can be opened. If a step fails, the path
    // stays empty, which the fixture's SetUp checks.
    PseudoTerminal() : m_master(::posix_openpt(O_RDWR | O_NOCTTY)) {
        if (m_master >= 0 && ::grantpt(m_master) == 0 && ::unlockpt(m_master) == 0)
            m_path = QString::fromLocal8Bit(::ptsname(m_master));
    }
    ~PseudoTerminal() {
        if (m_master >= 0)
            ::close(m_master);
    }
    // A copy would close the same descriptor a second time.
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;
    QString path() const { return m_path; }

private:
    int m_master;
    QString m_path;
};

// Leading blanks are accepted but a blank inside the number is not. 2147483648 is one more than a
// signed 32-bit pid can hold. The last text begins with a valid pid and is refused for its length:
// five bytes plus kMaxLockFileBytes.
TEST(PortLockText, TakesUucpAndQLockFileFormsAndRefusesAnythingElse) {
    const struct {
        QByteArray text;
        qint64 pid; // 0: not a lock file
        const char* program;
    } cases[] = {
        {"4242\nkorvalo-monitor\nhost\nmachine\nboot\n", 4242, "korvalo-monitor"},
        {"      4242\n", 4242, ""},
        {"4242", 4242, ""},
        {"4242\nbad\x1b[2Jname\n", 4242, ""}, // shown in a message: no control characters
        {"", 0, ""},
        {"\n", 0, ""},
        {"0\n", 0, ""},
        {"-4242\n", 0, ""},
        {"+4242\n", 0, ""},
        {"42x\n", 0, ""},
        {"4 2\n", 0, ""},
        {"99999999999999999999\n", 0, ""},
        {"2147483648\n", 0, ""},
        {QByteArray("\x92\x10\0\0", 4), 0, ""}, // the binary form of old lock files
        {"4242\n" + QByteArray(kMaxLockFileBytes, 'x'), 0, ""},
    };
    for (const auto& c : cases) {
        const auto lock = parsePortLock(c.text);
        // Stops the test on a mismatch, with the text cut to 40 bytes so that the oversized case
        // does not flood the message.
        ASSERT_EQ(lock.has_value(), c.pid != 0) << c.text.left(40).toStdString();
        if (lock) {
            EXPECT_EQ(lock->pid, c.pid) << c.text.toStdString();
            EXPECT_EQ(lock->program, QString::fromUtf8(c.program)) << c.text.toStdString();
        }
    }
}

// Members are destroyed in reverse order, so the monitor process goes first, then the terminal,
// then the lock folder.
class PortLock : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running without a terminal or a live
    // holder.
    void SetUp() override {
        ASSERT_TRUE(m_lockDir.isValid());
        ASSERT_FALSE(m_pty.path().isEmpty());
        ASSERT_TRUE(m_monitor.start(kMonitor));
    }

    QString lockPath() const { return m_lockDir.filePath(portLockFileName(m_pty.path())); }

    // The line ends with this call, so it suits tests that need only the failure; those that look
    // at the line afterwards make their own.
    SerialOpenFailure openWithLocksIn(const QString& dir) {
        QtSerialLine line(lockPlacesIn(dir));
        return line.open(m_pty.path());
    }

    QTemporaryDir m_lockDir;
    PseudoTerminal m_pty;
    PortLockHolderProcess m_monitor;
};

TEST_F(PortLock, PortHeldByTheMonitorIsRefusedWithItsPid) {
    const QString expected = QStringLiteral("%1 is in use by korvalo-monitor (pid %2)")
                                 .arg(m_pty.path())
                                 .arg(m_monitor.pid());
    // QLockFile's form, and the UUCP one whose name comes from the running process alone.
    for (const QString& program : {kMonitor, QString()}) {
        ASSERT_TRUE(writePortLock(m_lockDir.path(), m_pty.path(), m_monitor.pid(), program));
        QtSerialLine line(lockPlacesIn(m_lockDir.path()));
        const SerialOpenFailure failure = line.open(m_pty.path());
        EXPECT_EQ(failure.kind, SerialOpenFailure::Kind::Busy);
        EXPECT_TRUE(failure.heldByMonitor());
        EXPECT_EQ(failure.message(), expected) << program.toStdString();
        // The line must keep the same text that the returned failure gives.
        EXPECT_EQ(line.errorString(), expected);
        EXPECT_FALSE(line.isOpen());
    }
}

TEST_F(PortLock, AnotherHolderKeepsTheBusyTextAndIsNamed) {
    PortLockHolderProcess other;
    ASSERT_TRUE(other.start(QStringLiteral("minicom")));
    ASSERT_TRUE(writePortLock(m_lockDir.path(), m_pty.path(), other.pid(), "minicom"));
    const SerialOpenFailure failure = openWithLocksIn(m_lockDir.path());
    EXPECT_EQ(failure.kind, SerialOpenFailure::Kind::Busy);
    EXPECT_FALSE(failure.heldByMonitor());
    // The system's own text for EBUSY is used because it can vary with the locale. The
    // two-argument arg fills %1 and %2, which leaves %3 for the pid.
    EXPECT_EQ(failure.message(),
              QStringLiteral("%1: %2. The port is in use by another program (pid %3, minicom).")
                  .arg(m_pty.path(), QString::fromLocal8Bit(std::strerror(EBUSY)))
                  .arg(other.pid()));
}

TEST_F(PortLock, LockUnderAnAliasOfTheDeviceIsFound) {
    // The monitor opens the adapter's stable name; the window opens what COM1 maps to.
    QTemporaryDir aliases;
    const QString alias = aliases.filePath(QStringLiteral("usb-Adapter_A10K-if00-port0"));
    ASSERT_TRUE(QFile::link(m_pty.path(), alias));
    ASSERT_TRUE(writePortLock(m_lockDir.path(), alias, m_monitor.pid(), kMonitor));
    // The first list holds the lock folders, the second the folders whose links are followed to
    // find a device's other names. The lock file is named after the alias, so the device's path
    // alone would not lead to it.
    QtSerialLine line(PortLockPlaces{{m_lockDir.path()}, {aliases.path()}});
    const SerialOpenFailure failure = line.open(m_pty.path());
    EXPECT_TRUE(failure.heldByMonitor()) << failure.message().toStdString();
    // And the other way round: a lock of the device itself holds its alias.
    QFile::remove(m_lockDir.filePath(portLockFileName(alias)));
    // The alias's lock was removed just before, so only the device's own lock can refuse the next
    // open.
    ASSERT_TRUE(writePortLock(m_lockDir.path(), m_pty.path(), m_monitor.pid(), kMonitor));
    EXPECT_TRUE(line.open(alias).heldByMonitor());
}

TEST_F(PortLock, LocksThatHoldNothingLeaveThePortToOpen) {
    PortLockHolderProcess ended;
    ASSERT_TRUE(ended.start(kMonitor));
    // Read while the process still runs, so that the lock can name it after it has ended.
    const qint64 stalePid = ended.pid();
    ended.stop();
    QTemporaryDir outside;

    const struct {
        const char* what;
        // The ASSERT macros return without a value, so each writer has to be a void function.
        std::function<void()> write;
    } cases[] = {
        {"stale: its process has ended",
         [&] { ASSERT_TRUE(writePortLock(m_lockDir.path(), m_pty.path(), stalePid, kMonitor)); }},
        {"the pid now runs another program",
         [&] {
             // The pid is alive but belongs to korvalo-monitor, not to the "cu" the lock names, so
             // the lock counts as left over from an earlier process.
             ASSERT_TRUE(writePortLock(m_lockDir.path(), m_pty.path(), m_monitor.pid(), "cu"));
         }},
        {"this process's own lock",
         [&] {
             // No program is named, so the pid alone must show that the lock is this process's
             // own.
             ASSERT_TRUE(writePortLock(m_lockDir.path(), m_pty.path(),
                                       QCoreApplication::applicationPid(), QString()));
         }},
        {"a symbolic link out of the lock folder",
         [&] {
             ASSERT_TRUE(writePortLock(outside.path(), m_pty.path(), m_monitor.pid(), kMonitor));
             // The link's target is a lock that would hold the port if it lay in the folder
             // itself, so being a link is what rules it out.
             ASSERT_TRUE(QFile::link(outside.filePath(portLockFileName(m_pty.path())), lockPath()));
         }},
        {"a FIFO, which a plain open would wait on",
         [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(lockPath()).constData(), 0600), 0); }},
        {"a folder", [&] { ASSERT_TRUE(QDir().mkdir(lockPath())); }},
        {"longer than a lock file",
         [&] {
             // The text begins with the live monitor's pid, and twice kMaxLockFileBytes of blanks
             // follow, so only the length keeps it from counting.
             QFile file(lockPath());
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(QByteArray::number(m_monitor.pid()) + '\n' +
                        QByteArray(2 * kMaxLockFileBytes, ' '));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the last case left: remove takes files, links and the FIFO, rmdir takes the
        // folder, and the call that does not apply simply fails. Without this, mkfifo and mkdir
        // would fail on the existing name.
        QFile::remove(lockPath());
        QDir().rmdir(lockPath());
        c.write();
        QtSerialLine line(lockPlacesIn(m_lockDir.path()));
        const SerialOpenFailure failure = line.open(m_pty.path());
        EXPECT_TRUE(failure.ok()) << failure.message().toStdString();
        EXPECT_TRUE(line.isOpen());
    }
}

TEST_F(PortLock, PortLockedByQSerialPortItselfNamesTheHolder) {
    // QSerialPort's own lock, where it keeps it: the second open is refused by the port itself.
    QtSerialLine first;
    ASSERT_TRUE(first.open(m_pty.path()).ok());
    QFile comm(QStringLiteral("/proc/self/comm"));
    ASSERT_TRUE(comm.open(QIODevice::ReadOnly));
    // The kernel ends this name with a newline, hence the trim, and cuts it to 15 characters, so
    // the test reads it rather than assuming the program's file name.
    const QString self = QString::fromUtf8(comm.readAll()).trimmed();

    QtSerialLine second;
    const SerialOpenFailure failure = second.open(m_pty.path());
    EXPECT_EQ(failure.kind, SerialOpenFailure::Kind::Busy);
    EXPECT_TRUE(failure.message().endsWith(
        QStringLiteral(". The port is in use by another program (pid %1, %2).")
            .arg(QCoreApplication::applicationPid())
            .arg(self)))
        << failure.message().toStdString();
    first.close();
    // The line that was refused can be used again once the holder has closed the port.
    EXPECT_TRUE(second.open(m_pty.path()).ok());
}

} // namespace
} // namespace korvalo
