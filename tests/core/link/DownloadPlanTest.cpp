/*
 * Checks how a recorder's status reply is decoded and how planDownload turns it into a time span,
 * a record count and a directory of segments. The plan tests set StatusFields, encode them with
 * statusReply and decode them again, so a plan here rests on the decoder as well. Two smaller
 * tests cover the prompt sentence made from a plan and the list of channels to download.
 */
#include "RecorderMemoryImage.h"

#include "core/link/DownloadClock.h"
#include "core/link/DownloadPlan.h"

#include <gtest/gtest.h>

#include <QString>

namespace korvalo {
namespace {

using testing::StatusFields;
using testing::statusReply;

// Goes through the encoded reply instead of filling a RecorderStatus by hand, so the cases
// describe what the recorder sends.
RecorderStatus decoded(const StatusFields& fields) {
    const auto status = decodeRecorderStatus(statusReply(fields));
    EXPECT_TRUE(status.has_value());
    return *status;
}

TEST(RecorderStatusTest, DecodesEveryField) {
    StatusFields f;
    // 0x46 sets the bits 0x40, 0x04 and 0x02 together, so the three flag checks below must all be
    // true.
    f.flags = 0x46;
    f.switches = 0x0B;
    f.delay = 0x1234;
    f.interval = 300;
    f.allData = 777;
    // 65535 and the 40000 below exceed the signed 16-bit range, so reading these fields as signed
    // would give negative numbers.
    f.sinceNewest = 65535;
    f.words = 40000;
    const RecorderStatus s = decoded(f);
    EXPECT_TRUE(s.recording());
    EXPECT_TRUE(s.delayedStart());
    EXPECT_TRUE(s.wrapAround());
    EXPECT_EQ(s.channelSwitches, 0x0B);
    EXPECT_EQ(recorderTimeText(s.startClock), "2006-05-07 08:00:00");
    EXPECT_EQ(s.startDelaySeconds, 0x1234);
    EXPECT_EQ(s.intervalSeconds, 300);
    EXPECT_EQ(s.allData, 777);
    EXPECT_EQ(s.secondsSinceNewest, 65535);
    EXPECT_EQ(s.storedWords, 40000);
    // Twenty zero bytes are not accepted as a reply, and the decoder reports this with an empty
    // result.
    EXPECT_FALSE(decodeRecorderStatus(QByteArray(20, '\0')).has_value());
}

// The expected end lies one interval after the last record, while the segment ends are the times
// of actual records. That is why end and lastSegmentEnd usually differ by one interval.
struct PlanCase {
    const char* name;
    StatusFields status;
    int channels;
    const char* now; // wall clock, only used by wrap-around memory
    const char* start;
    const char* end;
    int records;
    int segments;
    const char* firstSegmentEnd;
    const char* lastSegmentStart;
    const char* lastSegmentEnd;
};

// The defaults describe a plain recording at one-minute intervals, with no delay and no
// wrap-around.
StatusFields fields(int words, int interval = 60, uint8_t flags = 0x02, int delay = 0,
                    int sinceNewest = 0) {
    StatusFields f;
    f.words = words;
    f.interval = interval;
    f.flags = flags;
    f.delay = delay;
    f.sinceNewest = sinceNewest;
    return f;
}

class PlanTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PlanTest, SpanAndDirectory) {
    const PlanCase& c = GetParam();
    const QDateTime now =
        QDateTime::fromString(QString::fromLatin1(c.now), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The wall-clock time is converted to recorder time first, as the plan calculates in that
    // clock throughout.
    const DownloadPlan plan =
        planDownload(decoded(c.status), c.channels, recorderClockFromLocal(now));
    EXPECT_EQ(recorderTimeText(plan.start), c.start);
    EXPECT_EQ(recorderTimeText(plan.end), c.end);
    EXPECT_EQ(plan.records, c.records);
    // Stops the test on a wrong count, since front() and back() below need a directory that is not
    // empty.
    ASSERT_EQ(plan.segmentCount(), c.segments);
    EXPECT_EQ(recorderTimeText(plan.segments.front().start), c.start);
    EXPECT_EQ(recorderTimeText(plan.segments.front().end), c.firstSegmentEnd);
    EXPECT_EQ(recorderTimeText(plan.segments.back().start), c.lastSegmentStart);
    EXPECT_EQ(recorderTimeText(plan.segments.back().end), c.lastSegmentEnd);
}

// In WrapSmall the newest record is 120 seconds old, so the span ends at 11:58 and starts 128
// minutes earlier, at 09:50. In WrapAboveThreshold (28000 - 512) / 2 = 13744 records reach back
// from 12:00:00 to 08:10:56, but the directory covers 14000 records from that start and so runs on
// to 12:04:15. Exactly 27500 words still count in full. A delay of 3600 seconds moves the start to
// 09:00 only when flag 0x04 is set.
const PlanCase kPlanCases[] = {
    // Two channels, 200 words, one minute: 36 records in segment 0, 64 in segment 1.
    {"WorkedExample", fields(200), 2, "2020-01-01 00:00:00", "2006-05-07 08:00:00",
     "2006-05-07 09:40:00", 100, 2, "2006-05-07 08:35:00", "2006-05-07 08:36:00",
     "2006-05-07 09:39:00"},
    {"MultipleOf128", fields(256), 2, "2020-01-01 00:00:00", "2006-05-07 08:00:00",
     "2006-05-07 10:08:00", 128, 2, "2006-05-07 09:03:00", "2006-05-07 09:04:00",
     "2006-05-07 10:07:00"},
    {"OneChannelTenSeconds", fields(130, 10), 1, "2020-01-01 00:00:00", "2006-05-07 08:00:00",
     "2006-05-07 08:21:40", 130, 2, "2006-05-07 08:00:10", "2006-05-07 08:00:20",
     "2006-05-07 08:21:30"},
    {"DelayedStart", fields(200, 60, 0x06, 3600), 2, "2020-01-01 00:00:00", "2006-05-07 09:00:00",
     "2006-05-07 10:40:00", 100, 2, "2006-05-07 09:35:00", "2006-05-07 09:36:00",
     "2006-05-07 10:39:00"},
    {"DelayFlagClearIgnoresDelay", fields(200, 60, 0x02, 3600), 2, "2020-01-01 00:00:00",
     "2006-05-07 08:00:00", "2006-05-07 09:40:00", 100, 2, "2006-05-07 08:35:00",
     "2006-05-07 08:36:00", "2006-05-07 09:39:00"},
    // Wrap-around below the threshold: the span ends at now less the age of the newest record.
    {"WrapSmall", fields(256, 60, 0x42, 0, 120), 2, "2020-06-01 12:00:00", "2020-06-01 09:50:00",
     "2020-06-01 11:58:00", 128, 2, "2020-06-01 10:53:00", "2020-06-01 10:54:00",
     "2020-06-01 11:57:00"},
    // Above 27500 words: span and records count 512 words fewer, the directory all of them.
    {"WrapAboveThreshold", fields(28000, 1, 0x42, 0, 0), 2, "2020-06-01 12:00:00",
     "2020-06-01 08:10:56", "2020-06-01 12:00:00", 13744, 219, "2020-06-01 08:11:43",
     "2020-06-01 12:03:12", "2020-06-01 12:04:15"},
    {"WrapAtThresholdKeepsAll", fields(27500, 1, 0x42, 0, 0), 2, "2020-06-01 12:00:00",
     "2020-06-01 08:10:50", "2020-06-01 12:00:00", 13750, 215, "2020-06-01 08:11:43",
     "2020-06-01 11:58:56", "2020-06-01 11:59:59"},
};

INSTANTIATE_TEST_SUITE_P(Download, PlanTest, ::testing::ValuesIn(kPlanCases),
                         [](const auto& instance) { return std::string(instance.param.name); });

TEST(SegmentPromptTest, SentenceOfTheDialog) {
    const DownloadPlan plan =
        planDownload(decoded(fields(200)), 2, recorderClock(2020, 1, 1, 0, 0, 0));
    // The sentence is compared character by character, including its spacing and spelling. The
    // second time is the plan's end, 09:40, not the last record at 09:39. The escaped bytes are
    // UTF-8 for one character, hence fromUtf8.
    EXPECT_EQ(segmentPromptText(plan),
              QString::fromUtf8("  Recorder's Historical Data Is Form2006-05-07 08:00:00To"
                                "2006-05-07 09:40:00\xEF\xBC\x8CPlease Select Data Segment"));
}

TEST(DownloadChannelsTest, SwitchedOnChannelsInOrder) {
    // Array positions count from 0 but channel numbers from 1, so positions 1 and 3 give channels
    // 2 and 4.
    const bool some[4] = {false, true, false, true};
    EXPECT_EQ(downloadChannels(some), (std::vector<int>{2, 4}));
    const bool none[4] = {false, false, false, false};
    EXPECT_TRUE(downloadChannels(none).empty());
}

} // namespace
} // namespace korvalo
