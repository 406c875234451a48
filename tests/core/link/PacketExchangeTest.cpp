// The packet exchange against the in-process simulated recorder, one fault at a time.
#include "support/sim/SimFixture.h"

#include "core/link/Packet.h"

#include <gtest/gtest.h>

namespace korvalo {
namespace {

using namespace std::chrono_literals;
using testing::SimRig;

// Sends request frames through a PacketSession wired to a simulated recorder and checks the
// verdict, the receive buffer, the log and the time taken. A builder fills SendBuf and returns the
// expected reply length, which PacketExchange() takes as its argument; request() wraps the same
// two steps in retries. Faults are set on the rig's device or line before the exchange they should
// disturb, and durations are read from the rig's own clock. Each rig is built afresh, so faults
// and log rows do not carry over. The log's row handling and checkReply() are also tested without
// a rig.
struct FaultCase {
    const char* name;
    void (*setUp)(sim::SimFaults&, sim::SimLine&);
    bool accepted;
    ExchangeResult result;
    int recvSize; // expected RecvBuf size afterwards, -1: don't care
};

// A clean status reply has 22 bytes and the other sizes follow from it. One stray byte is removed,
// leaving 22; two are not, leaving 24; five trailing bytes are kept, giving 27. Three bytes count
// as no reply and leave the buffer empty, while ten are kept and reported as a bad reply.
const FaultCase kFaultCases[] = {
    {"complete reply", [](sim::SimFaults&, sim::SimLine&) {}, true, ExchangeResult::Ok, 22},
    {"one stray leading byte", [](sim::SimFaults& f, sim::SimLine&) { f.strayLeadingBytes = 1; },
     true, ExchangeResult::Ok, 22},
    {"two stray leading bytes", [](sim::SimFaults& f, sim::SimLine&) { f.strayLeadingBytes = 2; },
     false, ExchangeResult::BadReply, 24},
    {"longer reply", [](sim::SimFaults& f, sim::SimLine&) { f.extraTrailingBytes = 5; }, true,
     ExchangeResult::Ok, 27},
    {"bad checksum", [](sim::SimFaults& f, sim::SimLine&) { f.badChecksum = true; }, false,
     ExchangeResult::BadReply, 22},
    {"three bytes", [](sim::SimFaults& f, sim::SimLine&) { f.truncateTo = 3; }, false,
     ExchangeResult::NoReply, 0},
    {"short reply of ten bytes", [](sim::SimFaults& f, sim::SimLine&) { f.truncateTo = 10; }, false,
     ExchangeResult::BadReply, 10},
    {"silence", [](sim::SimFaults& f, sim::SimLine&) { f.silent = true; }, false,
     ExchangeResult::NoReply, 0},
    {"stale bytes before the request",
     [](sim::SimFaults&, sim::SimLine& line) { line.injectInput(QByteArray(7, char(0x55))); }, true,
     ExchangeResult::Ok, 22},
    {"stale bytes and silence",
     [](sim::SimFaults& f, sim::SimLine& line) {
         f.silent = true;
         // Thirty bytes are more than the 22 asked for, yet without a fresh answer the result must
         // be NoReply. They are still in RecvBuf afterwards, so its size alone does not tell
         // whether a reply came.
         line.injectInput(QByteArray(30, char(0x55)));
     },
     false, ExchangeResult::NoReply, 30},
    {"reply paced at 9600 baud", [](sim::SimFaults& f, sim::SimLine&) { f.pace9600 = true; }, true,
     ExchangeResult::Ok, 22},
    {"stray byte on a paced line",
     [](sim::SimFaults& f, sim::SimLine&) {
         // With a stray byte in front, 22 bytes have arrived before the reply is complete. An
         // exchange that stopped reading at the expected count would miss the last byte on a slow
         // line.
         f.pace9600 = true;
         f.strayLeadingBytes = 1;
     },
     true, ExchangeResult::Ok, 22},
    {"reply after 900 ms", [](sim::SimFaults& f, sim::SimLine&) { f.replyDelay = 900ms; }, true,
     ExchangeResult::Ok, 22},
    {"reply after 1100 ms", [](sim::SimFaults& f, sim::SimLine&) { f.replyDelay = 1100ms; }, false,
     ExchangeResult::NoReply, 0},
};

// Gets one row of the table at a time. The last two rows lie on either side of the one-second
// limit: a reply after 900 ms is accepted, one after 1100 ms comes too late.
class ExchangeFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ExchangeFaultTest, StatusRequest) {
    const FaultCase& c = GetParam();
    SimRig rig;
    // This must come before the exchange, because stale bytes have to be waiting on the line when
    // the request goes out.
    c.setUp(rig.device.faults(), rig.line);
    const QByteArray expected = rig.recorder.statusReply();

    const int16_t length = BuildReadStatus(rig.session.SendBuf);
    EXPECT_EQ(rig.session.PacketExchange(length), c.accepted);
    EXPECT_EQ(rig.session.lastResult(), c.result);
    // The flag has to be cleared on failures too, or the session would answer every later exchange
    // with Busy.
    EXPECT_FALSE(rig.session.PortBusy);
    if (c.recvSize >= 0) {
        EXPECT_EQ(rig.session.RecvBuf.size(), c.recvSize);
    }
    if (c.accepted) {
        // Cutting to 22 bytes leaves out the trailing extras of the longer reply.
        EXPECT_EQ(rig.session.RecvBuf.left(22).toHex(' '), expected.toHex(' '));
    }
    // Request and reply are both in the trace.
    EXPECT_EQ(rig.session.Log.index(), 2);
    // The minimum covers short replies: with an empty RecvBuf, both sides are empty and the
    // comparison still holds.
    EXPECT_EQ(rig.session.RecvBuf.left(4),
              QByteArray(reinterpret_cast<const char*>(rig.session.Log.row(1).data()),
                         std::min<int>(4, rig.session.RecvBuf.size())));
}

INSTANTIATE_TEST_SUITE_P(Faults, ExchangeFaultTest, ::testing::ValuesIn(kFaultCases),
                         [](const auto& instance) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "three bytes" becomes "three_bytes". Two rows whose names
                             // differ only in punctuation would collide.
                             std::string name = instance.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(uint8_t(ch)))
                                     ch = '_';
                             return name;
                         });

TEST(ExchangeTiming, AnsweredExchangeEndsTenMillisecondsAfterTheLastByte) {
    for (bool paced : {false, true}) {
        SimRig rig;
        rig.device.faults().pace9600 = paced;
        rig.device.faults().replyDelay = 40ms;
        const int16_t length = BuildReadDataBlock(rig.session.SendBuf, 0);
        ASSERT_TRUE(rig.session.PacketExchange(length));
        const auto afterLastByte = rig.clock.now() - rig.line.lastReplyByteAt();
        // The pause counts from the last byte, not from the request. A paced block reply of 260
        // bytes takes about 270 ms at ten bits a byte, yet must end just as soon after its final
        // byte as one that arrives in one go.
        EXPECT_GE(afterLastByte, 10ms) << paced;
        EXPECT_LE(afterLastByte, 11ms) << paced;
    }
}

TEST(ExchangeTiming, UnansweredExchangeGivesUpAfterOneSecondAndThreePauses) {
    SimRig rig;
    rig.device.faults().silent = true;
    const auto start = rig.clock.now();
    EXPECT_FALSE(rig.session.PacketExchange(BuildReadStatus(rig.session.SendBuf)));
    const auto took = rig.clock.now() - start;
    // 1000 ms of waiting and three pauses of 10 ms make 1030 ms; the upper bound leaves 2 ms of
    // slack.
    EXPECT_GE(took, 1030ms);
    EXPECT_LE(took, 1032ms);
}

TEST(ExchangeLog, WrapsAt254AndNeverWritesTheLastTwoRows) {
    SimRig rig;
    // Each exchange logs a request and a reply, so 127 of them fill rows 0 to 253. The first asks
    // for block 5, whose frame 01 01 05 05 ends up in row 0.
    for (int i = 0; i < 127; ++i) {
        ASSERT_TRUE(rig.session.PacketExchange(BuildReadDataBlock(rig.session.SendBuf, 5 + i % 3)));
    }
    // The index stands at 254 until something more is logged. Only the next request wraps to row
    // 0, and its reply goes to row 1, which leaves the index at 2.
    EXPECT_EQ(rig.session.Log.index(), 254);
    ASSERT_TRUE(rig.session.PacketExchange(BuildReadStatus(rig.session.SendBuf)));
    EXPECT_EQ(rig.session.Log.index(), 2);
    // Row 0 now holds the status frame over the longer block frame's leftovers.
    const auto& row0 = rig.session.Log.row(0);
    EXPECT_EQ(row0[0], 0x02);
    EXPECT_EQ(row0[1], 0x00);
    EXPECT_EQ(row0[2], 0x02);
    EXPECT_EQ(row0[3], 0x05);                   // block 5's checksum, left from the first exchange
    EXPECT_EQ(rig.session.Log.row(1)[1], 0x02); // the status reply
    for (int r : {254, 255})
        for (uint8_t b : rig.session.Log.row(r))
            ASSERT_EQ(b, 0) << r;
}

TEST(ExchangeLog, RowsKeepBytesPastAShorterFrame) {
    PacketLog log;
    log.log(QByteArray(261 + 10, char(0x11))); // longer than a row: cut at 261
    // These fill rows 1 to 253, so the three-byte frame after them lands in row 0 again. It
    // replaces bytes 0 to 2 there, and the old 0x11 stays in bytes 3 to 260.
    for (int i = 0; i < 253; ++i)
        log.log(QByteArray(1, char(0x22)));
    log.log(QByteArray(3, char(0x33)));
    EXPECT_EQ(log.row(0)[0], 0x33);
    EXPECT_EQ(log.row(0)[2], 0x33);
    EXPECT_EQ(log.row(0)[3], 0x11);
    EXPECT_EQ(log.row(0)[260], 0x11);
    EXPECT_EQ(log.index(), 1);
}

TEST(ExchangeErrors, ClosedOrBrokenLineFailsAtOnceWithoutLoggingTheReply) {
    struct Case {
        const char* name;
        void (*breakIt)(sim::SimLine&);
    } cases[] = {
        {"closed", [](sim::SimLine& line) { line.close(); }},
        {"cable pulled", [](sim::SimLine& line) { line.pullCable(); }},
    };
    for (const Case& c : cases) {
        SimRig rig;
        c.breakIt(rig.line);
        const auto start = rig.clock.now();
        EXPECT_FALSE(rig.session.PacketExchange(BuildReadStatus(rig.session.SendBuf))) << c.name;
        EXPECT_EQ(rig.session.lastResult(), ExchangeResult::PortError) << c.name;
        EXPECT_EQ(rig.session.Log.index(), 1) << c.name; // request only
        EXPECT_FALSE(rig.session.PortBusy);
        // Far below the one-second timeout, which shows that the error ends the exchange and not
        // the wait for a reply.
        EXPECT_LT(rig.clock.now() - start, 100ms) << c.name;
        EXPECT_EQ(rig.device.requestsAnswered(), 0) << c.name;
    }
    // A session that was never given a line reports the same error as one whose line has failed.
    PacketSession noLine;
    EXPECT_FALSE(noLine.PacketExchange(BuildReadStatus(noLine.SendBuf)));
    EXPECT_EQ(noLine.lastResult(), ExchangeResult::PortError);
}

TEST(ExchangeErrors, CablePulledMidReplyEndsWithoutWaitingTheSecond) {
    SimRig rig;
    // The first block still gets through in full; the cable goes while the second one is being
    // answered.
    rig.device.faults().pullCableAfter = 1;
    rig.device.faults().pace9600 = true;
    ASSERT_TRUE(rig.session.PacketExchange(BuildReadDataBlock(rig.session.SendBuf, 0)));
    const auto start = rig.clock.now();
    EXPECT_FALSE(rig.session.PacketExchange(BuildReadDataBlock(rig.session.SendBuf, 1)));
    EXPECT_EQ(rig.session.lastResult(), ExchangeResult::PortError);
    EXPECT_TRUE(rig.session.lineFailed());
    // Half a block at 9600 baud, then the line is gone: well short of the timeout.
    EXPECT_LT(rig.clock.now() - start, 300ms);
    // The retry helper gives up at once on a dead line instead of waiting out two more tries.
    const auto retryStart = rig.clock.now();
    EXPECT_FALSE(rig.session.request([](QByteArray& b) { return BuildReadStatus(b); }));
    EXPECT_LT(rig.clock.now() - retryStart, 100ms);
}

TEST(ExchangeErrors, SecondExchangeOnABusySessionIsRefused) {
    SimRig rig;
    // Set by hand to look like an exchange in progress. The refusal must come before anything is
    // logged or sent, hence the zeros below.
    rig.session.PortBusy = true;
    EXPECT_FALSE(rig.session.PacketExchange(BuildReadStatus(rig.session.SendBuf)));
    EXPECT_EQ(rig.session.lastResult(), ExchangeResult::Busy);
    EXPECT_EQ(rig.session.Log.index(), 0);
    EXPECT_EQ(rig.device.requestsAnswered(), 0);
}

TEST(ExchangeRetry, TriesThreeTimesWithPausesAndStopsAtTheFirstSuccess) {
    struct Case {
        int faultyRequests;
        bool succeeds;
        int requestsSeen;
    } cases[] = {{0, true, 1}, {1, true, 2}, {2, true, 3}, {3, false, 3}};
    for (const Case& c : cases) {
        SimRig rig;
        rig.device.faults().silent = true;
        // Limits the silence to the first so many requests; later ones are answered normally.
        rig.device.faults().faultyRequests = c.faultyRequests;
        const auto start = rig.clock.now();
        EXPECT_EQ(
            rig.session.request([](QByteArray& b) { return BuildReadStatus(b); }, kPollRetryPause),
            c.succeeds);
        EXPECT_EQ(rig.device.requests().size(), c.requestsSeen);
        const auto failures = c.succeeds ? c.faultyRequests : 3;
        // Each failure costs the 1030 ms of an unanswered exchange plus the retry pause. The pause
        // is counted after the third failure as well, so a request that fails for good takes at
        // least three times the sum.
        EXPECT_GE(rig.clock.now() - start, failures * (1030ms + kPollRetryPause));
    }
}

TEST(ExchangeRetry, BuilderWithoutAFrameSendsNothing) {
    SimRig rig;
    // The limit text "x" is rejected, so the builder returns a reply length of 0, and request()
    // takes that to mean there is no frame to send.
    EXPECT_FALSE(rig.session.request(
        [](QByteArray& b) { return BuildWriteChannelLimits(b, 1, "x", "0").replyLength; }));
    EXPECT_EQ(rig.session.lastResult(), ExchangeResult::NoFrame);
    EXPECT_EQ(rig.device.requests().size(), 0);
}

TEST(ReplyCheck, Outcomes) {
    const QByteArray good = sim::SimRecorder::frameReply(2, 5, QByteArray("abcde"));
    struct Case {
        const char* name;
        QByteArray reply;
        int length;
        ReplyOutcome outcome;
        // A null array means the contents are not checked, as with two stray bytes, where only the
        // outcome counts.
        QByteArray after;
    } cases[] = {
        {"exact", good, 9, ReplyOutcome::Valid, good},
        {"byte 0 not covered", QByteArray(1, 'Z') + good.mid(1), 9, ReplyOutcome::Valid,
         QByteArray(1, 'Z') + good.mid(1)},
        {"one stray", QByteArray(1, '\x7f') + good, 9, ReplyOutcome::ValidShifted, good},
        {"two stray", QByteArray(2, '\x7f') + good, 9, ReplyOutcome::BadChecksum, {}},
        {"trailing", good + "xyz", 9, ReplyOutcome::Valid, good + "xyz"},
        {"three bytes", good.left(3), 3, ReplyOutcome::TooShort, good.left(3)},
        {"incomplete", good.left(6), 9, ReplyOutcome::Incomplete, good.left(6)},
    };
    // Three bytes are too short even when exactly three are expected, and a changed byte 0 goes
    // unnoticed because the checksum does not cover it.
    for (Case& c : cases) {
        // A copy, because checkReply() may edit its argument: it removes a single stray byte so
        // that the frame starts at index 0.
        QByteArray reply = c.reply;
        EXPECT_EQ(checkReply(reply, c.length), c.outcome) << c.name;
        if (!c.after.isNull()) {
            EXPECT_EQ(reply, c.after) << c.name;
        }
    }
}

} // namespace
} // namespace korvalo
