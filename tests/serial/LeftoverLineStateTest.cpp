// A port that another program left in any line state (killed before it could restore it)
// opens and links, with every flag the link relies on put right.
#include "support/serial/SimProcess.h"

#include "core/link/Packet.h"
#include "core/link/PacketExchange.h"
#include "serial/LineTermios.h"
#include "serial/QtSerialLine.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <functional>

namespace korvalo {
namespace {

using testing::SimProcess;

struct LeftoverCase {
    const char* name;
    std::function<void(termios&)> leave;
};

void markSpaceBit(termios& t) {
    t.c_cflag |= CMSPAR;
}
// A pseudo-terminal holds no PARENB; the bits it does hold are what a killed program leaves.
void oddMarkParity(termios& t) {
    t.c_cflag |= CMSPAR | PARODD;
}
void canonicalModeAndEcho(termios& t) {
    t.c_lflag |= ICANON | ECHO | ECHOE | ECHONL | ISIG | IEXTEN;
}
void flowControl(termios& t) {
    t.c_iflag |= IXON | IXOFF | IXANY;
    t.c_cflag |= CRTSCTS;
}
void modemLinesWatched(termios& t) {
    t.c_cflag &= ~tcflag_t{CLOCAL};
}
void lineEndTranslation(termios& t) {
    t.c_iflag |= ICRNL | INLCR | IGNCR | ISTRIP | INPCK | PARMRK;
    t.c_oflag |= OPOST | ONLCR | OCRNL;
}
void twoStopBits(termios& t) {
    t.c_cflag |= CSTOPB;
}
void readMinimumAndTimeout(termios& t) {
    t.c_cc[VMIN] = 5;
    t.c_cc[VTIME] = 3;
}

// What a killed program may leave: each case sets its flags on the terminal before the open,
// over the state a link killed in its space-parity frame leaves (mark/space bit set).
const LeftoverCase kLeftovers[] = {
    {"as_a_killed_link_left_it", [](termios&) {}},
    {"mark_space_parity_bit", markSpaceBit},
    {"odd_mark_parity", oddMarkParity},
    {"canonical_mode_and_echo", canonicalModeAndEcho},
    {"flow_control", flowControl},
    {"modem_lines_watched", modemLinesWatched},
    {"line_end_translation", lineEndTranslation},
    {"two_stop_bits", twoStopBits},
    {"read_minimum_and_timeout", readMinimumAndTimeout},
    {"all_of_them",
     [](termios& t) {
         for (auto leave :
              {markSpaceBit, oddMarkParity, canonicalModeAndEcho, flowControl, modemLinesWatched,
               lineEndTranslation, twoStopBits, readMinimumAndTimeout})
             leave(t);
     }},
};

// Sets the case's flags on the terminal as another program would, then lets it go.
void leaveOnTerminal(const QString& path, const LeftoverCase& leftover) {
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    termios tio{};
    ASSERT_EQ(::tcgetattr(fd, &tio), 0);
    ::cfmakeraw(&tio);
    ::cfsetspeed(&tio, B9600);
    tio.c_iflag |= IGNPAR;
    tio.c_cflag |= CLOCAL | CREAD | CMSPAR;
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    leftover.leave(tio);
    ASSERT_EQ(::tcsetattr(fd, TCSANOW, &tio), 0) << std::strerror(errno);
    termios left{};
    ASSERT_EQ(::tcgetattr(fd, &left), 0);
    ::close(fd);
    EXPECT_EQ(left.c_cflag, tio.c_cflag);
    EXPECT_EQ(left.c_iflag, tio.c_iflag);
    EXPECT_EQ(left.c_lflag, tio.c_lflag);
}

class LeftoverLineState : public ::testing::TestWithParam<LeftoverCase> {
protected:
    static void SetUpTestSuite() { s_sim = new SimProcess(QStringList()); }
    static void TearDownTestSuite() {
        delete s_sim;
        s_sim = nullptr;
    }
    static SimProcess* s_sim;
};

SimProcess* LeftoverLineState::s_sim = nullptr;

TEST_P(LeftoverLineState, OpensAndLinksWithEveryFlagPutRight) {
    ASSERT_TRUE(s_sim->path().startsWith("/dev/")) << "korvalo-sim did not start";
    leaveOnTerminal(s_sim->path(), GetParam());

    QtSerialLine line;
    const SerialOpenFailure failure = line.open(s_sim->path());
    ASSERT_TRUE(failure.ok()) << failure.message().toStdString();
    PacketSession session(&line);
    ASSERT_TRUE(session.PacketExchange(BuildReadStatus(session.SendBuf)));
    EXPECT_EQ(session.RecvBuf.size(), 22);

    termios tio{};
    ASSERT_EQ(::tcgetattr(line.handle(), &tio), 0);
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ECHONL | ISIG | IEXTEN), 0U);
    EXPECT_EQ(tio.c_iflag & (IXON | IXOFF | IXANY | ICRNL | INLCR | IGNCR | ISTRIP | INPCK), 0U);
    EXPECT_EQ(tio.c_oflag & OPOST, 0U);
    EXPECT_EQ(tio.c_cflag & (CRTSCTS | CSTOPB | PARODD), 0U);
    EXPECT_EQ(tio.c_cflag & (CLOCAL | CMSPAR), tcflag_t{CLOCAL | CMSPAR}); // space parity
    EXPECT_EQ(tio.c_cc[VMIN], 0);
    EXPECT_EQ(tio.c_cc[VTIME], 0);

    // The address byte's mark parity and back, over the same leftovers.
    ASSERT_TRUE(line.setSettings(kAddressSettings));
    ASSERT_TRUE(session.PacketExchange(BuildReadStatus(session.SendBuf)));
}

INSTANTIATE_TEST_SUITE_P(Left, LeftoverLineState, ::testing::ValuesIn(kLeftovers),
                         [](const auto& instance) { return std::string(instance.param.name); });

TEST(LineTermios, EveryBitIsWrittenFromScratch) {
    termios dirty{};
    std::memset(&dirty, 0xFF, sizeof dirty);
    dirty.c_cflag = (dirty.c_cflag & ~tcflag_t{CBAUD | CBAUDEX | CIBAUD}) | B9600;
    const termios clean = withLineSettings(dirty, kFrameSettings, false);
    EXPECT_EQ(clean.c_iflag, tcflag_t{IGNPAR});
    EXPECT_EQ(clean.c_oflag, 0U);
    EXPECT_EQ(clean.c_lflag, 0U);
    EXPECT_EQ(clean.c_cflag & CBAUD, tcflag_t{B9600});
    EXPECT_EQ(clean.c_cflag & CSIZE, tcflag_t{CS8});
    EXPECT_EQ(clean.c_cflag & (PARENB | PARODD | CMSPAR), tcflag_t{PARENB | CMSPAR});
    EXPECT_EQ(clean.c_cflag & (CSTOPB | CRTSCTS), 0U);
    EXPECT_EQ(clean.c_cflag & (CREAD | CLOCAL), tcflag_t{CREAD | CLOCAL});
    EXPECT_EQ(clean.c_cc[VMIN], 0);
    EXPECT_TRUE(lineSettingsHeld(clean, clean));
    EXPECT_FALSE(lineSettingsHeld(dirty, clean));

    const LineSettings sevenOddTwo{9600, Parity::Odd, 7, 2};
    EXPECT_EQ(withLineSettings(dirty, sevenOddTwo, false).c_cflag &
                  (CSIZE | PARENB | PARODD | CMSPAR | CSTOPB),
              tcflag_t{CS7 | PARENB | PARODD | CSTOPB});
    // A pseudo-terminal is asked for no parity enable and no other size than it holds.
    EXPECT_EQ(withLineSettings(dirty, sevenOddTwo, true).c_cflag &
                  (CSIZE | PARENB | PARODD | CMSPAR | CSTOPB),
              tcflag_t{CS8 | PARODD | CSTOPB});
}

} // namespace
} // namespace korvalo
