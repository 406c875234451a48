// Link and the real-time window over the real serial port code, to korvalo-sim on a
// pseudo-terminal: the line is opened and used on the link thread.
#include "support/serial/PortLockHolder.h"
#include "support/serial/SimProcess.h"
#include "support/ui/LinkFixture.h"

#include "core/state/User.h"
#include "serial/RealLineFactory.h"
#include "ui/link/LinkService.h"
#include "ui/realtime/frmrealtime.h"

#include <QFile>
#include <QLineEdit>

#include <cerrno>
#include <cstring>

namespace korvalo::test {
namespace {

class RealPortLink : public LinkFixture {
protected:
    void TearDown() override {
        LinkFixture::TearDown(); // closes the port before the terminal goes
        m_sim.stop();
    }

    // Starts a simulator titled "On pty" and returns its terminal's path (empty when it failed).
    static QString startSimProcess(testing::SimProcess& sim, const QStringList& extra) {
        return sim.start(QStringList{QStringLiteral("--title"), QStringLiteral("On pty")} + extra)
                   ? sim.path()
                   : QString();
    }
    QString startSim(const QStringList& extra = {}) { return startSimProcess(m_sim, extra); }

    // COM1, COM2, ... stand for these devices; Link then uses the real serial ports.
    void useRealPorts(const QStringList& devices) {
        QFile ports(m_appDir.filePath(QStringLiteral("ports.txt")));
        ASSERT_TRUE(ports.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const QString& device : devices)
            ports.write(device.toUtf8() + '\n');
        ports.close();
        useRealLines();
    }
    void useRealLines() {
        const AppServices desktop;
        m_main->services().openLine = desktop.openLine;
        m_main->services().linkClock = desktop.linkClock;
    }

    testing::SimProcess m_sim;
};

TEST_F(RealPortLink, LinksToThePseudoTerminalAndReadsTheRecorder) {
    const QString pty = startSim();
    ASSERT_FALSE(pty.isEmpty());
    QFile ports(m_appDir.filePath(QStringLiteral("ports.txt")));
    ASSERT_TRUE(ports.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ports.write(QByteArray("/dev/korvalo-no-such-port\n") + pty.toUtf8() + '\n');
    ports.close();
    useRealLines(); // the real serial ports

    frmrealtime* window = linkedWindow(4, 0); // "Auto": COM1 cannot open, COM2 answers
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(user().PortChoice, 1);
    EXPECT_EQ(window->Text6()->text(), QStringLiteral("On pty"));
    EXPECT_EQ(window->Text1(0)->text(), QStringLiteral("40.00"));
}

TEST_F(RealPortLink, MissingDeviceNamesItsPathAndReasonAndTheNextLinkWorks) {
    const QString pty = startSim();
    ASSERT_FALSE(pty.isEmpty());
    useRealPorts({QStringLiteral("/dev/korvalo-no-such-port"), pty});

    EXPECT_FALSE(link(0, 0));
    ASSERT_EQ(m_dialogs.shown.size(), 1u);
    EXPECT_EQ(m_dialogs.shown.front().title, QStringLiteral("Warnning"));
    const QString text = m_dialogs.shown.front().text;
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("Link Timeout!\n\nCOM1: /dev/korvalo-no-such-port: ")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromLocal8Bit(std::strerror(ENOENT)))) << text.toStdString();

    ASSERT_NE(linkedWindow(1, 0), nullptr);
    EXPECT_EQ(realtime()->Text6()->text(), QStringLiteral("On pty"));
}

TEST_F(RealPortLink, PortHeldByTheMonitorIsRefusedWithItsPidAndLinksOnceItsLockIsStale) {
    const QString pty = startSim();
    ASSERT_FALSE(pty.isEmpty());
    useRealPorts({pty});
    QTemporaryDir locks;
    m_main->services().openLine = realLineFactory(testing::lockPlacesIn(locks.path()));
    testing::PortLockHolderProcess monitor;
    ASSERT_TRUE(monitor.start(QStringLiteral("korvalo-monitor")));
    ASSERT_TRUE(testing::writePortLock(locks.path(), pty, monitor.pid(), "korvalo-monitor"));

    EXPECT_FALSE(link(0, 0));
    ASSERT_EQ(m_dialogs.shown.size(), 1u);
    EXPECT_EQ(m_dialogs.shown.front().title, QStringLiteral("Warnning"));
    EXPECT_EQ(m_dialogs.shown.front().text,
              QStringLiteral("COM1: %1 is in use by korvalo-monitor (pid %2)")
                  .arg(pty)
                  .arg(monitor.pid()));

    monitor.stop();
    ASSERT_NE(linkedWindow(0, 0), nullptr);
    EXPECT_EQ(realtime()->Text6()->text(), QStringLiteral("On pty"));
}

TEST_F(RealPortLink, RecorderVanishingDuringPropertiesSetFailsAndTheApplicationGoesOn) {
    // The probe and the first read (status, text block, voltage, two limits) are answered, and
    // the text block write; the simulator dies halfway through the reply to the properties.
    const QString pty = startSim({QStringLiteral("--pull-after"), QStringLiteral("7")});
    testing::SimProcess second;
    const QString secondPty = startSimProcess(second, {});
    ASSERT_FALSE(pty.isEmpty());
    ASSERT_FALSE(secondPty.isEmpty());
    useRealPorts({pty, secondPty});

    frmrealtime* window = linkedWindow(0, 0);
    ASSERT_NE(window, nullptr);
    m_dialogs.answers.push_back(true);
    bool written = true;
    ASSERT_TRUE(clickPropertiesSet(*window, &written));
    EXPECT_FALSE(written);
    EXPECT_EQ(m_dialogs.messages(), QStringList{QStringLiteral("Setting is Failed")});
    EXPECT_TRUE(window->pollTimerActive());

    m_main->run(Command::Unlink);
    ASSERT_NE(linkedWindow(1, 0), nullptr);
    EXPECT_EQ(user().PortChoice, 1);
    m_main.reset(); // the port closes before the second simulator goes
    second.stop();
}

} // namespace
} // namespace korvalo::test
