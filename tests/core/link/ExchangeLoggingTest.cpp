// The link's debug log: one line per exchange, with its outcome and timing, when the rules turn
// korvalo.link on, and nothing under the default rules.
#include "support/core/LogCapture.h"
#include "support/sim/SimFixture.h"

#include "core/link/LinkLogging.h"
#include "core/link/Packet.h"

#include <gtest/gtest.h>

namespace korvalo {
namespace {

using namespace std::chrono_literals;
using testing::LogCapture;
using testing::SimRig;

long long elapsedMs(LinkClock::time_point since, LinkClock::time_point until) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(until - since).count();
}

struct LoggedCase {
    const char* name;
    void (*setUp)(sim::SimFaults&);
    int16_t (*build)(QByteArray&);
    const char* line; // up to the milliseconds
};

const LoggedCase kLoggedCases[] = {
    {"answered status", [](sim::SimFaults&) {}, [](QByteArray& b) { return BuildReadStatus(b); },
     "debug read status (0x02): ok, 3 bytes sent, 22 of 22 bytes received"},
    {"data block with its number", [](sim::SimFaults&) {},
     [](QByteArray& b) { return BuildReadDataBlock(b, 17); },
     "debug read data block 17 (0x01): ok, 4 bytes sent, 260 of 260 bytes received"},
    {"silent recorder", [](sim::SimFaults& f) { f.silent = true; },
     [](QByteArray& b) { return BuildReadStatus(b); },
     "debug read status (0x02): no reply, 3 bytes sent, 0 of 22 bytes received"},
    {"bad checksum", [](sim::SimFaults& f) { f.badChecksum = true; },
     [](QByteArray& b) { return BuildReadStatus(b); },
     "debug read status (0x02): bad reply, 3 bytes sent, 22 of 22 bytes received"},
};

TEST(ExchangeLogging, EachExchangeLogsItsOutcomeBytesAndTimeWhenTheRuleIsOn) {
    for (const LoggedCase& c : kLoggedCases) {
        SimRig rig;
        c.setUp(rig.device.faults());
        LogCapture capture("korvalo.link", QStringLiteral("korvalo.link.debug=true"));
        const auto start = rig.clock.now();
        rig.session.PacketExchange(c.build(rig.session.SendBuf));
        const auto end = rig.clock.now();

        ASSERT_EQ(capture.lines().size(), 1) << c.name;
        const QString& line = capture.lines().front();
        EXPECT_TRUE(line.startsWith(QLatin1String(c.line) + QLatin1String(", ")))
            << c.name << ": " << line.toStdString();
        // The time is the exchange's own, on the session's clock.
        EXPECT_EQ(LogCapture::endingMs(line), elapsedMs(start, end))
            << c.name << ": " << line.toStdString();
    }
}

TEST(ExchangeLogging, RetriesLogEveryTryAndARefusedExchangeToo) {
    SimRig rig;
    rig.device.faults().silent = true;
    LogCapture capture("korvalo.link", QStringLiteral("korvalo.link.debug=true"));
    EXPECT_FALSE(rig.session.request([](QByteArray& b) { return BuildReadStatus(b); }));
    ASSERT_EQ(capture.lines().size(), kRequestTries);
    for (const QString& line : capture.lines())
        EXPECT_GE(LogCapture::endingMs(line), 1000)
            << line.toStdString(); // each waited out the timeout

    rig.session.PortBusy = true;
    rig.session.PacketExchange(BuildReadStatus(rig.session.SendBuf));
    ASSERT_EQ(capture.lines().size(), kRequestTries + 1);
    EXPECT_TRUE(capture.lines().back().contains(QLatin1String("refused")))
        << capture.lines().back().toStdString();
}

TEST(ExchangeLogging, DefaultRulesAndOtherCategoriesLogNothing) {
    // Rules from the environment outrank the program's own: a run with them proves nothing here.
    if (qEnvironmentVariableIsSet("QT_LOGGING_RULES"))
        GTEST_SKIP() << "QT_LOGGING_RULES is set";
    for (const char* rules : {"", "korvalo.archive.debug=true", "korvalo.link.info=true"}) {
        SimRig rig;
        LogCapture capture("korvalo.link", QString::fromLatin1(rules));
        ASSERT_TRUE(rig.session.PacketExchange(BuildReadStatus(rig.session.SendBuf))) << rules;
        rig.device.faults().silent = true;
        EXPECT_FALSE(rig.session.PacketExchange(BuildReadStatus(rig.session.SendBuf))) << rules;
        EXPECT_TRUE(capture.lines().isEmpty()) << rules << ": " << capture.text();
    }
    // Warnings stay on by default, as in every Qt program; debug and info are off.
    EXPECT_TRUE(linkLog().isWarningEnabled());
    EXPECT_FALSE(linkLog().isInfoEnabled());
    EXPECT_FALSE(linkLog().isDebugEnabled());
}

} // namespace
} // namespace korvalo
