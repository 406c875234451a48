// Link and the real-time window over the real serial port code, to korvalo-sim on a
// pseudo-terminal: the line is opened and used on the link thread.
#include "LinkFixture.h"

#include "link/LinkService.h"
#include "realtime/frmrealtime.h"
#include "state/User.h"

#include <QFile>
#include <QLineEdit>
#include <QProcess>

namespace korvalo::test {
namespace {

class RealPortLink : public LinkFixture {
protected:
    void TearDown() override {
        LinkFixture::TearDown(); // closes the port before the terminal goes
        if (m_sim.state() != QProcess::NotRunning) {
            m_sim.terminate();
            if (!m_sim.waitForFinished(5000))
                m_sim.kill();
        }
    }

    QString startSim() {
        m_sim.start(QStringLiteral(KORVALO_SIM_PROGRAM), {QStringLiteral("--title"), QStringLiteral("On pty")});
        if (!m_sim.waitForStarted(10000))
            return {};
        while (!m_sim.canReadLine()) {
            if (!m_sim.waitForReadyRead(10000))
                return {};
        }
        return QString::fromUtf8(m_sim.readLine()).trimmed();
    }

    QProcess m_sim;
};

TEST_F(RealPortLink, LinksToThePseudoTerminalAndReadsTheRecorder) {
    const QString pty = startSim();
    ASSERT_FALSE(pty.isEmpty());
    QFile ports(m_appDir.filePath(QStringLiteral("ports.txt")));
    ASSERT_TRUE(ports.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ports.write(QByteArray("/dev/korvalo-no-such-port\n") + pty.toUtf8() + '\n');
    ports.close();
    setLineFactory({}); // the real serial ports
    setLinkClock(nullptr);

    frmrealtime* window = linkedWindow(4, 0); // "Auto": COM1 cannot open, COM2 answers
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(user().PortChoice, 1);
    EXPECT_EQ(window->Text6()->text(), QStringLiteral("On pty"));
    EXPECT_EQ(window->Text1(0)->text(), QStringLiteral("40.00"));
}

} // namespace
} // namespace korvalo::test
