// korvalo-cli on a port whose lock file names a live holder: the monitoring service's port is
// refused by name and pid, another holder keeps the busy text, a stale lock changes nothing.
#include "support/core/CliRun.h"
#include "support/serial/PortLockHolder.h"
#include "support/serial/SimProcess.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace korvalo::test {
namespace {

const QString kDeviceTable = QStringLiteral(KORVALO_TEST_DATA_DIR "/linkui/device.txt");

using testing::CliRun;
using testing::PortLockHolderProcess;
using testing::runCli;
using testing::writePortLock;

// COM1 is the simulator's terminal (ports.txt in a configuration folder of the test's own);
// lock files are looked for in a folder of the test's own.
class CliPortHeld : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_sim.start({}));
        QDir().mkpath(m_configHome.filePath(QStringLiteral("korvalo")));
        QFile ports(m_configHome.filePath(QStringLiteral("korvalo/ports.txt")));
        ASSERT_TRUE(ports.open(QIODevice::WriteOnly));
        ports.write(m_sim.path().toUtf8() + '\n');
        ports.close();
        m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_configHome.path());
        m_environment.insert(QStringLiteral("KORVALO_LOCK_DIR"), m_lockDir.path());
    }

    CliRun run(const QStringList& command) {
        return runCli(command + QStringList{"--port", "COM1", "--type", "TH-2", "--device-table",
                                            kDeviceTable},
                      60000, std::nullopt, m_environment);
    }

    testing::SimProcess m_sim;
    QTemporaryDir m_configHome;
    QTemporaryDir m_lockDir;
    QProcessEnvironment m_environment = QProcessEnvironment::systemEnvironment();
};

TEST_F(CliPortHeld, EveryCommandThatOpensThePortRefusesTheMonitorsPort) {
    PortLockHolderProcess monitor;
    ASSERT_TRUE(monitor.start(QStringLiteral("korvalo-monitor")));
    ASSERT_TRUE(writePortLock(m_lockDir.path(), m_sim.path(), monitor.pid(), "korvalo-monitor"));
    const QString expected = QStringLiteral("COM1: %1 is in use by korvalo-monitor (pid %2)\n")
                                 .arg(m_sim.path())
                                 .arg(monitor.pid());
    QTemporaryDir out;
    const QStringList commands[] = {
        {"status"},
        {"live", "--count", "1"},
        {"download", "--no-archive", "-o", out.filePath("x.vrd")},
    };
    for (const QStringList& command : commands) {
        const CliRun result = run(command);
        EXPECT_EQ(result.exitCode, 1) << command.join(' ').toStdString();
        EXPECT_EQ(result.err, expected) << command.join(' ').toStdString();
        EXPECT_TRUE(result.out.isEmpty()) << result.out.toStdString();
    }
    EXPECT_FALSE(QFile::exists(out.filePath("x.vrd")));
}

TEST_F(CliPortHeld, AnotherHolderIsNamedAndAStaleLockIsNoHolder) {
    PortLockHolderProcess other;
    ASSERT_TRUE(other.start(QStringLiteral("minicom")));
    ASSERT_TRUE(writePortLock(m_lockDir.path(), m_sim.path(), other.pid(), QString()));
    const CliRun held = run({"status"});
    EXPECT_EQ(held.exitCode, 1);
    EXPECT_TRUE(
        held.err.startsWith(QStringLiteral("Link Timeout!\n\nCOM1: %1: ").arg(m_sim.path())))
        << held.err.toStdString();
    EXPECT_TRUE(held.err.endsWith(
        QStringLiteral(". The port is in use by another program (pid %1, minicom).\n")
            .arg(other.pid())))
        << held.err.toStdString();

    // The holder has ended; its lock is left behind.
    other.stop();
    const CliRun stale = run({"status"});
    EXPECT_EQ(stale.exitCode, 0) << stale.err.toStdString();
    EXPECT_TRUE(stale.out.contains(QStringLiteral("Name: TH-2"))) << stale.out.toStdString();
}

} // namespace
} // namespace korvalo::test
