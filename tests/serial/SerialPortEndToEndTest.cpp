// The exchange through the real port adapter (QSerialPort) and korvalo-sim on a
// pseudo-terminal, including the cable pulled in mid-request.
#include "support/serial/SimProcess.h"

#include "core/link/LimitWord.h"
#include "core/link/Packet.h"
#include "core/link/PacketExchange.h"
#include "serial/QtSerialLine.h"
#include "serial/TermiosParity.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <ctime>
#include <thread>
#include <unistd.h>

namespace korvalo {
namespace {

using namespace std::chrono_literals;
using testing::SimProcess;

// CPU time of the calling thread alone. A thread that sleeps while it waits for the port adds
// almost nothing, so a high figure next to a normal wall time means a busy loop.
double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + now.tv_nsec / 1e9;
}

// Words are sent low byte first. The casts to uint8_t matter where char is signed: without them a
// low byte of 0x80 or more would be sign-extended and overwrite the high byte.
uint16_t wordAt(const QByteArray& b, int at) {
    return uint16_t(uint8_t(b[at]) | (uint8_t(b[at + 1]) << 8));
}

// One session makes each kind of request in turn, so bytes left over from one reply would also
// upset the next. The expected values follow from the simulator's arguments.
TEST(SerialEndToEnd, ExchangesThroughTheRealPortWithTheSimulator) {
    SimProcess sim({"--channels", "3", "--words", "300", "--interval", "30", "--title", "Cold"});
    ASSERT_TRUE(sim.path().startsWith("/dev/")) << sim.path().toStdString();
    QtSerialLine line;
    const SerialOpenFailure failure = line.open(sim.path());
    ASSERT_TRUE(failure.ok()) << failure.message().toStdString();
    EXPECT_TRUE(line.isPseudoTerminal());
    PacketSession session(&line);

    ASSERT_TRUE(session.PacketExchange(BuildReadStatus(session.SendBuf)));
    EXPECT_EQ(wordAt(session.RecvBuf, 19), 300);
    // The interval is sent as seconds less one, so 30 s reads back as 29.
    EXPECT_EQ(wordAt(session.RecvBuf, 13), 29);
    // One bit per recording channel, the lowest for channel 1: three channels give 0x07.
    EXPECT_EQ(uint8_t(session.RecvBuf[4]), 0x07);

    ASSERT_TRUE(session.PacketExchange(BuildReadLiveValues(session.SendBuf, 3)));
    // Three header bytes, four words (the supply voltage and three channels) and one checksum
    // byte: 3 + 8 + 1 = 12.
    EXPECT_EQ(session.RecvBuf.size(), 12);

    ASSERT_TRUE(session.PacketExchange(BuildReadTextBlock(session.SendBuf)));
    // The text has two bytes per character, low byte first. The length is given because the
    // literal contains zero bytes and would otherwise be cut after the C.
    EXPECT_EQ(session.RecvBuf.mid(3, 8), QByteArray("C\0o\0l\0d\0", 8));

    // This builder returns more than a length, so the lambda passes on only replyLength, which
    // request() needs.
    ASSERT_TRUE(session.request(
        [](QByteArray& b) { return BuildWriteChannelLimits(b, 3, "-0.5", "-20").replyLength; }));
    ASSERT_TRUE(session.PacketExchange(BuildReadChannelLimits(session.SendBuf, 3)));
    // The second argument comes back in the first word. Words are signed 1/256 steps: 0xEC00 is
    // -5120, which is -20, and 0xFF80 is -128, which is -0.5.
    EXPECT_EQ(wordAt(session.RecvBuf, 3), 0xEC00);
    EXPECT_EQ(wordAt(session.RecvBuf, 5), 0xFF80);

    // Every block of a 300-word memory, newest first, then one past the end.
    for (int block = 0; block <= 3; ++block) {
        ASSERT_TRUE(session.PacketExchange(BuildReadDataBlock(session.SendBuf, block))) << block;
        // Byte 1 is nonzero only for a full block of 128 words. 300 words are 128 + 128 + 44, so
        // blocks 0 and 1 are full, block 2 is partial and block 3 is past the end.
        EXPECT_EQ(session.RecvBuf[1] != 0, block < 2) << block;
    }
    // RecvBuf still holds the reply for block 3, whose count of valid bytes is zero: reading past
    // the end is answered, not refused.
    EXPECT_EQ(uint8_t(session.RecvBuf[2]), 0);
    EXPECT_TRUE(sim.stop());
    EXPECT_EQ(sim.exitCode(), 0);
}

TEST(SerialEndToEnd, StrayByteAndPacedRepliesThroughTheRealPort) {
    SimProcess sim({"--stray", "1", "--pace"});
    QtSerialLine line;
    ASSERT_TRUE(line.open(sim.path()).ok());
    PacketSession session(&line);
    ASSERT_TRUE(session.PacketExchange(BuildReadDataBlock(session.SendBuf, 0)));
    // A full block is 3 header bytes, 256 data bytes and a checksum byte. With the stray byte
    // taken as part of the reply, the length or the first byte would be wrong.
    EXPECT_EQ(session.RecvBuf.size(), 260);
    EXPECT_EQ(session.RecvBuf[0], '\0');
}

TEST(SerialEndToEnd, StaleRepliesOfAnEarlierTimeoutAreNotTakenForTheNextReply) {
    // The first reply comes after the exchange gave up; it must not pass for the second one's.
    SimProcess sim({"--reply-delay", "1100", "--faulty-requests", "1"});
    QtSerialLine line;
    ASSERT_TRUE(line.open(sim.path()).ok());
    PacketSession session(&line);
    EXPECT_FALSE(session.PacketExchange(BuildReadTextBlock(session.SendBuf)));
    // Gives the late reply time to arrive, so that old bytes are already waiting when the next
    // exchange begins.
    std::this_thread::sleep_for(200ms);
    ASSERT_TRUE(session.PacketExchange(BuildReadStatus(session.SendBuf)));
    // The length tells the replies apart: 22 bytes belong to the status, not to the text block
    // asked for first.
    EXPECT_EQ(session.RecvBuf.size(), 22);
}

struct PulledCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores, and
    // must be unique in the table.
    const char* name;
    QStringList arguments;
    // False when the simulator's own arguments make it go away; true when the test has to kill it
    // from a second thread.
    bool killDuringRequest;
};

class PulledCableTest : public ::testing::TestWithParam<PulledCase> {};

// The status exchange comes first to prove that the line works; only the data block request after
// it meets the pulled cable.
TEST_P(PulledCableTest, FailsWithinTheTimeoutWithoutHangingOrSpinning) {
    const PulledCase& c = GetParam();
    SimProcess sim(c.arguments);
    QtSerialLine line;
    ASSERT_TRUE(line.open(sim.path()).ok());
    PacketSession session(&line);
    ASSERT_TRUE(session.PacketExchange(BuildReadStatus(session.SendBuf)));

    std::thread killer;
    // PacketExchange blocks this thread, so the kill has to come from another one. At 150 ms it
    // falls well inside the 600 ms the simulator waits before replying.
    if (c.killDuringRequest)
        killer = std::thread([&sim] {
            std::this_thread::sleep_for(150ms);
            ::kill(pid_t(sim.pid()), SIGKILL);
        });
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = threadCpuSeconds();
    const bool answered = session.PacketExchange(BuildReadDataBlock(session.SendBuf, 0));
    const double cpuUsed = threadCpuSeconds() - cpuStart;
    const auto took = std::chrono::steady_clock::now() - start;
    // Joined before the checks: the thread refers to sim, and destroying a std::thread that is
    // still joinable ends the program.
    if (killer.joinable())
        killer.join();

    EXPECT_FALSE(answered);
    EXPECT_TRUE(session.lineFailed());
    // The failure closes the port by itself, and the error text must outlive the closing so that
    // it can still be shown.
    EXPECT_FALSE(line.isOpen());
    EXPECT_FALSE(line.errorString().isEmpty());
    // Generous bounds: they catch a hang or a busy loop, not a slow machine.
    EXPECT_LT(took, 5s);
    // Far below the 5 s allowed for the wall time, so polling a dead descriptor without sleeping
    // would show up here.
    EXPECT_LT(cpuUsed, 0.5);
    EXPECT_LE(line.errorsSeen(), 3);

    // The link is gone: further requests fail at once, without waiting out their timeouts.
    const auto retryStart = std::chrono::steady_clock::now();
    EXPECT_FALSE(session.request([](QByteArray& b) { return BuildReadStatus(b); }));
    EXPECT_EQ(session.lastResult(), ExchangeResult::PortError);
    EXPECT_LT(std::chrono::steady_clock::now() - retryStart, 500ms);
}

const PulledCase kPulledCases[] = {
    {"sim_dies_halfway_through_a_paced_reply", {"--pull-after", "1", "--pace"}, false},
    {"sim_killed_while_the_request_waits", {"--reply-delay", "600"}, true},
};

INSTANTIATE_TEST_SUITE_P(Cable, PulledCableTest, ::testing::ValuesIn(kPulledCases),
                         [](const auto& instance) { return std::string(instance.param.name); });

// No request is running when the peer goes away, so only the event loop can notice it.
TEST(SerialEndToEnd, PeerGoneWhileIdleInAnEventLoopClosesThePortAfterOneError) {
    // A link thread waits for jobs in an event loop; the port's read notifier then sees the
    // other end go away and must not flood the loop with read errors.
    SimProcess sim{QStringList()}; // the simulator with its default recorder
    QtSerialLine line;
    ASSERT_TRUE(line.open(sim.path()).ok());
    PacketSession session(&line);
    ASSERT_TRUE(session.PacketExchange(BuildReadStatus(session.SendBuf)));
    sim.kill();

    const double cpuStart = threadCpuSeconds();
    QEventLoop idle;
    // Keeps the loop running for 300 ms, long enough for the notifier to fire, and then ends it
    // even if nothing happens.
    QTimer::singleShot(300, &idle, &QEventLoop::quit);
    idle.exec();
    const double cpuUsed = threadCpuSeconds() - cpuStart;

    EXPECT_TRUE(line.failed());
    EXPECT_FALSE(line.isOpen());
    // The descriptor is given up as well, so no notifier can go on watching it.
    EXPECT_EQ(line.handle(), -1);
    EXPECT_LE(line.errorsSeen(), 3);
    EXPECT_LT(cpuUsed, 0.2);
    EXPECT_FALSE(session.PacketExchange(BuildReadStatus(session.SendBuf)));
    // The result is a port error, not a timeout: a closed line is recognised before any waiting.
    EXPECT_EQ(session.lastResult(), ExchangeResult::PortError);
}

TEST(SerialOpen, MissingDeviceNamesThePathAndTheReason) {
    QtSerialLine line;
    const SerialOpenFailure failure = line.open("/dev/korvalo-no-such-port");
    EXPECT_EQ(failure.kind, SerialOpenFailure::Kind::NotFound);
    EXPECT_TRUE(failure.message().startsWith("/dev/korvalo-no-such-port: "));
    EXPECT_TRUE(failure.message().contains("No such file or directory"));
    EXPECT_EQ(line.errorString(), failure.message());
    EXPECT_FALSE(line.isOpen());
    // A session on a line that never opened must fail in the same way as one whose line was lost.
    PacketSession session(&line);
    EXPECT_FALSE(session.PacketExchange(BuildReadStatus(session.SendBuf)));
    EXPECT_EQ(session.lastResult(), ExchangeResult::PortError);
}

// The wording is checked first on a failure filled in by hand, which needs no device or special
// rights. After that a real file without permissions shows that open() recognises the case itself.
TEST(SerialOpen, PermissionDeniedSaysWhichGroupToJoin) {
    SerialOpenFailure failure;
    failure.kind = SerialOpenFailure::Kind::PermissionDenied;
    failure.devicePath = "/dev/ttyUSB0";
    failure.systemReason = "Permission denied";
    failure.owningGroup = "dialout";
    EXPECT_EQ(failure.message(),
              "/dev/ttyUSB0: Permission denied. To use the port, join the group that owns the "
              "device (dialout) and log in again.");
    // With no group known, the message falls back to the usual name.
    failure.owningGroup.clear();
    EXPECT_TRUE(failure.message().contains("(usually dialout)"));

    if (::geteuid() == 0)
        GTEST_SKIP() << "root opens any device; the real permission check needs another user";
    QTemporaryDir dir;
    const QString path = dir.filePath("ttyLocked");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Removes every permission, the owner's too, so that opening fails even for the user who
    // created the file.
    file.setPermissions(QFileDevice::Permissions{});
    QtSerialLine line;
    const SerialOpenFailure real = line.open(path);
    EXPECT_EQ(real.kind, SerialOpenFailure::Kind::PermissionDenied);
    EXPECT_TRUE(real.message().contains("join the group"));
}

// Goes through all 25 pairs of parity before and parity asked for. From mark to space, for
// example, PARODD has to go while PARENB and CMSPAR stay.
TEST(SerialParity, FlagsAreCheckedAndPutRightBitByBit) {
    struct Case {
        Parity parity;
        tcflag_t flags;
    } cases[] = {
        {Parity::None, 0},
        {Parity::Even, PARENB},
        {Parity::Odd, PARENB | PARODD},
        {Parity::Mark, PARENB | PARODD | CMSPAR},
        {Parity::Space, PARENB | CMSPAR},
    };
    // Flags that have nothing to do with parity; they must come through each change untouched.
    const tcflag_t other = CS8 | CREAD | CLOCAL;
    for (const Case& asked : cases) {
        for (const Case& before : cases) {
            const tcflag_t left = other | before.flags;
            // The five flag sets are all different, so a match is right only when both cases are
            // the same.
            EXPECT_EQ(parityFlagsMatch(left, asked.parity), asked.flags == before.flags);
            const tcflag_t fixed = withParityFlags(left, asked.parity);
            EXPECT_TRUE(parityFlagsMatch(fixed, asked.parity));
            EXPECT_EQ(fixed & ~kParityFlagMask, other);
        }
    }
}

TEST(SerialParity, MarkThenSpaceLeavesNoMarkBitBehindOnTheLine) {
    SimProcess sim{QStringList()}; // the simulator with its default recorder
    QtSerialLine line;
    ASSERT_TRUE(line.open(sim.path()).ok());
    // The order makes bits both appear and disappear: mark to space drops PARODD, mark to even
    // drops PARODD and CMSPAR, and even to space sets CMSPAR again.
    for (Parity parity : {Parity::Mark, Parity::Space, Parity::Mark, Parity::Even, Parity::Space}) {
        ASSERT_TRUE(line.setSettings({9600, parity, 8, 1}));
        termios tio{};
        ASSERT_EQ(tcgetattr(line.handle(), &tio), 0);
        // A pseudo-terminal always clears PARENB; the other two bits must be exactly those
        // asked for, with none left from the parity before.
        const tcflag_t flags = tio.c_cflag & kParityFlagMask;
        const tcflag_t compared = line.isPseudoTerminal() ? (PARODD | CMSPAR) : kParityFlagMask;
        EXPECT_EQ(flags & compared, parityFlags(parity) & compared)
            << int(parity) << " flags " << flags;
    }
}

} // namespace
} // namespace korvalo
