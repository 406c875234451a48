// Link and Unlink through the main window's commands, against simulated recorders on COM1..8.
#include "support/ui/LinkFixture.h"

#include "core/state/User.h"
#include "ui/link/LinkService.h"
#include "ui/realtime/frmrealtime.h"

#include "ui/link/frmport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QTimer>

namespace korvalo::test {
namespace {

using Link = LinkFixture;

sim::SimRecorderConfig recorderWith(int channels) {
    sim::SimRecorderConfig config;
    config.typeChannels = channels;
    return config;
}

// Leaves faultyRequests as it is. A test whose device should answer again after some lost requests
// sets that count as well.
void silence(sim::SimDevice& device) {
    device.faults().silent = true;
}

// Linked: Link off; Unlink, Record Set, Read Data, Real-time Data on, menu and toolbar alike.
void expectLinkedCommands(frmmdi& main, bool linked) {
    EXPECT_EQ(main.commandEnabled(Command::Link), !linked);
    for (Command c : {Command::Unlink, Command::Record, Command::Read, Command::Realtime})
        EXPECT_EQ(main.commandEnabled(c), linked) << static_cast<int>(c);
    // The toolbar is checked apart from the commands, so a button that no longer follows its
    // command's state shows up here. Position 7 is on while unlinked, the other four while linked.
    EXPECT_EQ(main.toolButton(7)->isEnabled(), !linked);
    for (int position : {8, 9, 10, 13})
        EXPECT_EQ(main.toolButton(position)->isEnabled(), linked) << position;
}

// Port choices count from 0 and COM numbers from 1, so choice 1 means COM2. COM1 would answer too,
// and its count of 0 opens proves that a fixed choice does not search.
TEST_F(Link, FixedPortLinksOnlyThatPortAndOpensTheRealtimeWindow) {
    m_ports.add(simPath(1));
    m_ports.add(simPath(2));
    ASSERT_TRUE(link(1, 0));
    EXPECT_EQ(user().PortChoice, 1);
    EXPECT_EQ(m_ports.opens(simPath(1)), 0);
    EXPECT_EQ(m_ports.opens(simPath(2)), 1);
    expectLinkedCommands(*m_main, true);
    ASSERT_NE(realtime(), nullptr);
    EXPECT_EQ(realtime()->windowTitle(), QStringLiteral("Real-time Data"));
    EXPECT_TRUE(realtime()->parentWidget()->windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(m_dialogs.messages().isEmpty());
}

// Choice 4 is the search. COM1 and COM2 each get three requests with code 0 before the search
// moves on, COM3 answers, and COM4 is not opened at all. The record then holds the port found, 2
// for COM3, and not the 4 that was chosen.
TEST_F(Link, AutoSearchTriesEachPortThreeTimesAndLinksTheFirstThatAnswers) {
    silence(m_ports.add(simPath(1)));
    silence(m_ports.add(simPath(2)));
    m_ports.add(simPath(3));
    m_ports.add(simPath(4));
    ASSERT_TRUE(link(4, 0));
    EXPECT_EQ(user().PortChoice, 2);
    EXPECT_EQ(requestCodes(m_ports.device(simPath(1))), QList<int>({0, 0, 0}));
    EXPECT_EQ(requestCodes(m_ports.device(simPath(2))), QList<int>({0, 0, 0}));
    EXPECT_EQ(m_ports.opens(simPath(4)), 0);
    expectLinkedCommands(*m_main, true);
}

TEST_F(Link, RecorderAnsweringOnlyTheSecondTryLinksWithoutMessage) {
    sim::SimDevice& device = m_ports.add(simPath(1));
    device.faults().silent = true;
    // Limits the silence to one request, so the second try is answered.
    device.faults().faultyRequests = 1;
    ASSERT_TRUE(link(0, 0));
    // Only the first two requests are compared, because a linked window goes on reading and adds
    // more requests of its own.
    EXPECT_EQ(requestCodes(device).mid(0, 2), QList<int>({0, 0}));
    EXPECT_TRUE(m_dialogs.messages().isEmpty());
}

// One way for a link to fail. portChoiceAfter differs from portChoice when a search ran, since the
// record keeps the port tried last: a search over eight silent ports turns 4 into 7, which is
// COM8.
struct FailedLinkCase {
    const char* name;
    std::function<void(SimPorts&)> setUp;
    int portChoice;
    int deviceType;
    int portChoiceAfter;
    QStringList messageParts; // the message starts with "Link Timeout!" and holds these
};

class FailedLink : public LinkFixture, public ::testing::WithParamInterface<FailedLinkCase> {};

TEST_P(FailedLink, ShowsLinkTimeoutAndLeavesTheCommandsUnlinked) {
    const FailedLinkCase& c = GetParam();
    c.setUp(m_ports);
    EXPECT_FALSE(link(c.portChoice, c.deviceType));
    // Exactly one message, however many tries or ports failed. The size is asserted before front()
    // is used, which needs a non-empty list.
    ASSERT_EQ(m_dialogs.shown.size(), 1u);
    const auto& shown = m_dialogs.shown.front();
    EXPECT_EQ(shown.title, QStringLiteral("Warnning"));
    EXPECT_TRUE(shown.text.startsWith(QStringLiteral("Link Timeout!"))) << shown.text.toStdString();
    for (const QString& part : c.messageParts)
        EXPECT_TRUE(shown.text.contains(part)) << shown.text.toStdString();
    EXPECT_EQ(user().PortChoice, c.portChoiceAfter);
    // The cases add different ports, so numbers without a simulated port are skipped. Those that
    // exist must have no open line left after the failure.
    for (int n = 1; n <= 8; ++n) {
        if (m_ports.port(simPath(n))) {
            EXPECT_EQ(m_ports.openLines(simPath(n)), 0) << "port left open: COM" << n;
        }
    }
    EXPECT_EQ(realtime(), nullptr);
    expectLinkedCommands(*m_main, false);
}

// Silence is not the sole cause of a timeout message. A recorder with four channels answers but
// does not fit type 0, and type 2 fails even with a recorder that is present. A port that cannot
// be opened adds its reason below the heading, after a blank line and the COM name.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailedLink,
    ::testing::Values(
        FailedLinkCase{
            "SilentRecorder", [](SimPorts& p) { silence(p.add(simPath(1))); }, 0, 0, 0, {}},
        FailedLinkCase{"OtherChannelCount",
                       [](SimPorts& p) { p.add(simPath(2), recorderWith(4)); },
                       1,
                       0,
                       1,
                       {}},
        FailedLinkCase{
            "TypeWithoutChannelCount", [](SimPorts& p) { p.add(simPath(1)); }, 0, 2, 0, {}},
        FailedLinkCase{"PulledCable",
                       [](SimPorts& p) { p.add(simPath(1)).faults().pullCableAfter = 0; },
                       0,
                       0,
                       0,
                       {}},
        FailedLinkCase{"NothingAnswersTheSearch",
                       [](SimPorts& p) {
                           // All eight ports are added and silenced, so the search has to run to
                           // its end before it gives up.
                           for (int n = 1; n <= 8; ++n)
                               silence(p.add(simPath(n)));
                       },
                       4,
                       0,
                       7,
                       {}},
        FailedLinkCase{
            "PermissionDenied",
            [](SimPorts& p) {
                p.refuse(simPath(1), {QStringLiteral("sim:COM1: Permission denied. To use the "
                                                     "port, join the group that owns the device "
                                                     "(dialout) and log in again."),
                                      true});
            },
            0,
            0,
            0,
            {QStringLiteral("\n\nCOM1: sim:COM1: Permission denied"), QStringLiteral("dialout")}}),
    [](const auto& instance) { return std::string(instance.param.name); });

// The same refusal reads differently by context. Chosen alone, the held port gives its reason
// without "Link Timeout!", since nothing was waited for. In a search the timeout heading comes
// first and the held port's reason follows it.
TEST_F(Link, PortHeldByTheMonitorIsRefusedAloneAndIsOneReasonAmongASearchsPorts) {
    const QString held = simPath(1) + QStringLiteral(" is in use by korvalo-monitor (pid 812)");
    m_ports.refuse(simPath(1), {held, false, true});
    EXPECT_FALSE(link(0, 0));
    EXPECT_EQ(m_dialogs.messages(), QStringList{QStringLiteral("COM1: ") + held});

    // "Auto": the other ports timed out, so the link did too.
    for (int n = 2; n <= 8; ++n)
        silence(m_ports.add(simPath(n)));
    // Drops the message of the first link, so the next comparison sees the search's message alone.
    m_dialogs.shown.clear();
    EXPECT_FALSE(link(4, 0));
    EXPECT_EQ(m_dialogs.messages(), QStringList{QStringLiteral("Link Timeout!\n\nCOM1: ") + held});
}

// On the virtual clock: three tries of one second plus three 10 ms settles each, and a 50 ms
// pause after every failed try, also after the third. (A link that succeeds goes on reading
// the recorder at once, so only failed links are timed here.)
TEST_F(Link, TriesTakeTheTimeoutAndThePausesOfTheRetryRule) {
    using std::chrono::milliseconds;
    // A silent recorder costs 3 x (1000 + 3 x 10 + 50) = 3240 ms. A port that does not open costs
    // just the pauses, 3 x 50 = 150 ms. The upper limits are close enough to catch one more pause
    // or try.
    const struct {
        const char* name;
        std::function<void(SimPorts&)> setUp;
        bool linked;
        milliseconds atLeast;
        milliseconds atMost;
    } cases[] = {
        {"silent recorder", [](SimPorts& p) { silence(p.add(simPath(1))); }, false,
         milliseconds{3240}, milliseconds{3260}},
        {"port that does not open",
         [](SimPorts& p) {
             p.refuse(simPath(1), {QStringLiteral("sim:COM1: gone"), false});
         },
         false, milliseconds{150}, milliseconds{151}},
    };
    for (const auto& c : cases) {
        SimPorts ports;
        c.setUp(ports);
        // Each case gets its own ports and a new main window over them, so neither faults nor port
        // state carry over from the case before.
        m_main = std::make_unique<frmmdi>(m_appDir.path(), servicesOver(ports));
        m_dialogs.shown.clear();
        // Read from the ports' virtual clock, so the limits do not depend on how fast the test
        // machine is.
        const auto start = ports.clock().now();
        EXPECT_EQ(link(0, 0), c.linked) << c.name;
        const auto took = std::chrono::duration_cast<milliseconds>(ports.clock().now() - start);
        EXPECT_GE(took, c.atLeast) << c.name << ": " << took.count() << " ms";
        EXPECT_LE(took, c.atMost) << c.name << ": " << took.count() << " ms";
        // The window was built over the local ports, so it has to be destroyed before they go out
        // of scope at the end of the pass.
        m_main.reset();
    }
}

TEST_F(Link, UnlinkKeepsThePortAndARelinkMovesToTheNewChoice) {
    m_ports.add(simPath(1));
    m_ports.add(simPath(2));
    // The window's first read finishes before Unlink, so no request of it is still under way
    // when COM1's requests are counted.
    ASSERT_NE(linkedWindow(0, 0), nullptr);
    m_main->run(Command::Unlink);
    EXPECT_EQ(realtime(), nullptr);
    expectLinkedCommands(*m_main, false);
    EXPECT_EQ(m_ports.openLines(simPath(1)), 1); // Unlink leaves the port open

    // Taken before the relink. The equal count afterwards shows that moving to COM2 sent nothing
    // more to COM1, although its line was still open; the relink closes that line.
    const qsizetype com1Requests = m_ports.device(simPath(1)).requests().size();
    ASSERT_TRUE(link(1, 0));
    EXPECT_EQ(user().PortChoice, 1);
    EXPECT_NE(realtime(), nullptr);
    expectLinkedCommands(*m_main, true);
    EXPECT_EQ(m_ports.device(simPath(1)).requests().size(), com1Requests);
    EXPECT_EQ(m_ports.openLines(simPath(1)), 0);
    EXPECT_EQ(m_ports.openLines(simPath(2)), 1);
}

// Silent ports keep the search running long enough for a second Link command to arrive in the
// middle of it. One chooser call, one message and one opening per port show that the second
// command started nothing.
TEST_F(Link, ASecondLinkWhileTheSearchRunsIsIgnored) {
    for (int n = 1; n <= 8; ++n)
        silence(m_ports.add(simPath(n)));
    // Starts the link without waiting for its end, which waitLinkFinished() does further down.
    startLink(4, 0);
    // The command returned while the search goes on: the window is not blocked.
    ASSERT_TRUE(linkService(*m_main).linking());
    m_main->run(Command::Link);
    EXPECT_EQ(m_chooserCalls, 1);
    EXPECT_FALSE(waitLinkFinished());
    EXPECT_EQ(m_dialogs.messages().size(), 1);
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(m_ports.opens(simPath(n)), 1) << n;
}

TEST_F(Link, OkInTheRealPortDialogLinksOnCom1WithTheChosenType) {
    struct Case {
        const char* typeText;
        int16_t typeBefore;
    };
    // The type text names row 1 ("T-4"), or names no row and the type stays row 1.
    m_ports.add(simPath(1), recorderWith(4));
    for (const Case& c : {Case{"T-4", 0}, Case{"Nowhere", 1}}) {
        // Port 3 is planted so that the 0 found afterwards must come from the dialog, which opens
        // on "Comm 1". The recorder has four channels and so needs type row 1: the first case gets
        // it from the text "T-4", the second keeps it from typeBefore.
        user().PortChoice = 3;
        user().DeviceType = c.typeBefore;
        m_main->services().choosePort = AppServices().choosePort; // the dialog itself
        // Queued before the command runs, because the modal dialog holds up run() until it is
        // answered. The timer fires inside the dialog's own event loop, where activeModalWidget()
        // finds it.
        QTimer::singleShot(0, [&c] {
            auto* dialog = qobject_cast<frmport*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->typeBox()->setCurrentText(QString::fromLatin1(c.typeText));
            dialog->Command1_Click();
        });
        m_main->run(Command::Link);
        ASSERT_TRUE(waitLinkFinished()) << c.typeText;
        EXPECT_EQ(user().PortChoice, 0) << c.typeText;
        EXPECT_EQ(user().DeviceType, 1) << c.typeText;
        // Ends the link so that the next pass can give the Link command again, which is off while
        // linked.
        m_main->run(Command::Unlink);
    }
}

// The -1 stands for a dialog that was cancelled. No search begins, the port is not opened, no
// message appears and no port is recorded.
TEST_F(Link, CancelledPortDialogTouchesNothing) {
    m_ports.add(simPath(1));
    startLink(-1, 0);
    EXPECT_FALSE(linkService(*m_main).linking());
    EXPECT_EQ(m_ports.opens(simPath(1)), 0);
    EXPECT_TRUE(m_dialogs.shown.empty());
    EXPECT_EQ(user().PortChoice, -1);
}

// Closing goes further than Unlink, which leaves the port open: here the link thread comes to
// rest, the line is closed and the modem lines are switched off once.
TEST_F(Link, ClosingTheMainWindowWhileLinkedEndsTheLink) {
    m_ports.add(simPath(1));
    ASSERT_NE(linkedWindow(), nullptr);
    m_main->close();
    EXPECT_FALSE(linkThread(*m_main).busy());
    EXPECT_EQ(m_ports.openLines(simPath(1)), 0);
    EXPECT_EQ(m_ports.port(simPath(1))->modemLinesOff, 1);
}

} // namespace
} // namespace korvalo::test
