/*
 * Checks the download of recorder memory block by block: the order of reads, progress figures,
 * decoding of stored words, and the records and times that come out. MemoryImage plays the
 * recorder and planDownload describes what it holds. A request callback stands in for the link:
 * downloadSegments hands it a builder, the callback has the frame built, and it answers with the
 * block named in the frame's third byte. Segments are numbered from the oldest, blocks from the
 * newest, so the two run in opposite directions.
 */
#include "RecorderMemoryImage.h"

#include "core/link/DownloadBlocks.h"
#include "core/link/DownloadClock.h"
#include "core/link/DownloadRun.h"

#include <gtest/gtest.h>

#include <ctime>

namespace korvalo {
namespace {

using testing::MemoryImage;

// Builds a plan for a recorder started on 2006-05-07 at 08:00. The 2020 date is the current time,
// which does not affect these plans because the status does not mark the memory as wrapped.
DownloadPlan planFor(int channels, int words, int interval = 60) {
    RecorderStatus status;
    status.startClock = recorderClock(2006, 5, 7, 8, 0, 0);
    status.intervalSeconds = interval;
    status.storedWords = words;
    return planDownload(status, channels, recorderClock(2020, 1, 1, 0, 0, 0));
}

// With n segments, segment s is held in block n - 1 - s. Of five segments, segment 3 is therefore
// block 1 and segment 2 is block 2, and the higher segment is read first.
TEST(BlockOrderTest, NewestChosenSegmentFirst) {
    const auto reads = blockOrder(5, 2, 3);
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[0].block, 1);
    EXPECT_EQ(reads[0].segment, 3);
    EXPECT_EQ(reads[1].block, 2);
    EXPECT_EQ(reads[1].segment, 2);
    const auto newest = blockOrder(5, 4, 4);
    ASSERT_EQ(newest.size(), 1u);
    EXPECT_EQ(newest[0].block, 0);
}

// The value is 1 + 99 * step / steps, so it starts at 1 rather than 0; step 1 of 2 gives 50.5. The
// percentage shown for that is 50, not 51.
TEST(ProgressTest, ValuesAndPercentText) {
    struct Case {
        int step, steps;
        float value;
        int percent;
    } cases[] = {{0, 1, 1.0f, 1},   {0, 3, 1.0f, 1},   {1, 3, 34.0f, 34},
                 {2, 3, 67.0f, 67}, {1, 2, 50.5f, 50}, {3, 4, 75.25f, 75}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(blockProgress(c.step, c.steps), c.value) << c.step << "/" << c.steps;
        EXPECT_EQ(blockProgressPercent(c.step, c.steps), c.percent) << c.step << "/" << c.steps;
    }
}

// Words are signed with 256 units to the whole: 0x0180 is 384 / 256 = 1.5, and 0xFF00 is -256 /
// 256 = -1. Rounding to hundredths turns 0x0001, about 0.004, into 0 and 0x0002, about 0.008, into
// 0.01. The word 0x8000 stands apart and reads as +128.
TEST(WordValueTest, SignedFixedPoint) {
    struct Case {
        unsigned word;
        float value;
    } cases[] = {{0x8000, 128.0f}, {0x8001, -128.0f}, {0xFF00, -1.0f}, {0x0180, 1.5f},
                 {0x0000, 0.0f},   {0xFFFF, 0.0f},    {0x1980, 25.5f}, {0x0001, 0.0f},
                 {0x0002, 0.01f},  {0xFFFE, -0.01f},  {0x1E00, 30.0f}, {0x7FFF, 128.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(roundToHundredths(storedWordValue(c.word)), c.value) << c.word;
}

// One download of the segments from to to, both included and counted from the oldest as 0.
struct SegmentCase {
    const char* name;
    int channels;
    int words;
    int from, to;
    std::vector<int> blocks; // blocks read, in order
    int firstRecord;         // memory index of the first record delivered
    int count;
    const char* firstTime;
    const char* lastTime;
};

class SegmentDownloadTest : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(SegmentDownloadTest, RecordsInTimeOrder) {
    const SegmentCase& c = GetParam();
    const MemoryImage memory(c.channels, c.words);
    const DownloadPlan plan = planFor(c.channels, c.words);
    // The plan and the image work out their segments separately, and the block numbers below mean
    // the same thing only if they agree.
    ASSERT_EQ(plan.segmentCount(), memory.segmentCount());
    std::vector<int> blocks;
    std::vector<int> steps;
    const DownloadRequest request = [&](const RequestBuilder& build) {
        QByteArray frame;
        EXPECT_EQ(build(frame), kDataBlockReplyLength);
        EXPECT_EQ(frame.size(), 4);
        const int block = static_cast<uint8_t>(frame[2]);
        blocks.push_back(block);
        return std::optional<QByteArray>(memory.block(block));
    };
    // The empty object is the unused cancel check, and the last callback returns at once, so the
    // test spends no time in pauses.
    const SegmentDownload result = downloadSegments(
        request, plan, c.from, c.to, [&](int step, int) { steps.push_back(step); }, {},
        [](std::chrono::milliseconds) {});
    ASSERT_EQ(result.outcome, SegmentDownload::Outcome::Done);
    // Blocks arrive newest first, yet the records checked below must run from oldest to newest, so
    // the download has to reorder them.
    EXPECT_EQ(blocks, c.blocks);
    ASSERT_EQ(result.records.count(), c.count);
    EXPECT_EQ(result.records.times.front(), c.firstTime);
    EXPECT_EQ(result.records.times.back(), c.lastTime);
    for (int r = 0; r < c.count; ++r) {
        for (int j = 0; j < c.channels; ++j) {
            // The channel's value is compared at firstRecord + r in the image, which would expose
            // a segment put in the wrong place even if its times looked right.
            ASSERT_FLOAT_EQ(result.records.values[r][j],
                            roundToHundredths(MemoryImage::valueOf(c.firstRecord + r, j)))
                << "record " << r << " channel " << j;
        }
        // Value slots beyond the channels in use must stay zero.
        for (int j = c.channels; j < 5; ++j)
            ASSERT_EQ(result.records.values[r][j], 0.0f);
    }
    // Evenly spaced, strictly increasing times.
    for (int r = 1; r < c.count; ++r) {
        const QDateTime a =
            QDateTime::fromString(result.records.times[r - 1], "yyyy-MM-dd HH:mm:ss");
        const QDateTime b = QDateTime::fromString(result.records.times[r], "yyyy-MM-dd HH:mm:ss");
        ASSERT_EQ(a.secsTo(b), plan.intervalSeconds) << r;
    }
}

// A block holds 128 words. In the worked example 200 words make 100 records of two channels: block
// 0 has the newest 64 records and block 1 the remaining 36. With four channels and 500 words the
// oldest segment has 500 - 384 = 116 words, or 29 records, and the others 32 each, so segment 2
// starts at record 29 + 32 = 61.
const SegmentCase kSegmentCases[] = {
    {"WorkedExampleBoth",
     2,
     200,
     0,
     1,
     {0, 1},
     0,
     100,
     "2006-05-07 08:00:00",
     "2006-05-07 09:39:00"},
    {"WorkedExampleOldestOnly",
     2,
     200,
     0,
     0,
     {1},
     0,
     36,
     "2006-05-07 08:00:00",
     "2006-05-07 08:35:00"},
    {"WorkedExampleNewestOnly",
     2,
     200,
     1,
     1,
     {0},
     36,
     64,
     "2006-05-07 08:36:00",
     "2006-05-07 09:39:00"},
    {"MultipleOf128", 2, 256, 0, 1, {0, 1}, 0, 128, "2006-05-07 08:00:00", "2006-05-07 10:07:00"},
    {"SegmentsTwoToThreeOfFive",
     2,
     640,
     2,
     3,
     {1, 2},
     128,
     128,
     "2006-05-07 10:08:00",
     "2006-05-07 12:15:00"},
    {"OnlySegmentPartial", 4, 40, 0, 0, {0}, 0, 10, "2006-05-07 08:00:00", "2006-05-07 08:09:00"},
    {"OneChannelAll",
     1,
     300,
     0,
     2,
     {0, 1, 2},
     0,
     300,
     "2006-05-07 08:00:00",
     "2006-05-07 12:59:00"},
    {"FourChannelsNewestTwo",
     4,
     500,
     2,
     3,
     {0, 1},
     61,
     64,
     "2006-05-07 09:01:00",
     "2006-05-07 10:04:00"},
};

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Download, SegmentDownloadTest, ::testing::ValuesIn(kSegmentCases),
                         [](const auto& instance) { return std::string(instance.param.name); });

TEST(SegmentDownloadFailureTest, FailedBlockKeepsNothing) {
    const MemoryImage memory(2, 640);
    const DownloadPlan plan = planFor(2, 640);
    int calls = 0;
    const DownloadRequest request = [&](const RequestBuilder& build) -> std::optional<QByteArray> {
        QByteArray frame;
        build(frame);
        ++calls;
        // Blocks 0 and 1 succeed before block 2 fails, so the test shows that records already
        // fetched are dropped and that no further request follows, giving three calls.
        if (static_cast<uint8_t>(frame[2]) == 2)
            return std::nullopt;
        return memory.block(static_cast<uint8_t>(frame[2]));
    };
    const SegmentDownload result =
        downloadSegments(request, plan, 0, 4, {}, {}, [](std::chrono::milliseconds) {});
    EXPECT_EQ(result.outcome, SegmentDownload::Outcome::LinkTimeout);
    EXPECT_EQ(result.failedBlock, 2);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(result.records.count(), 0);
}

TEST(SegmentDownloadFailureTest, CancelStopsBetweenBlocks) {
    const MemoryImage memory(2, 640);
    const DownloadPlan plan = planFor(2, 640);
    int calls = 0;
    const DownloadRequest request = [&](const RequestBuilder& build) {
        QByteArray frame;
        build(frame);
        ++calls;
        return std::optional<QByteArray>(memory.block(static_cast<uint8_t>(frame[2])));
    };
    // The cancel check turns true once two blocks have been fetched, so a third request would show
    // that it was not consulted in between.
    const SegmentDownload result = downloadSegments(
        request, plan, 0, 4, {}, [&] { return calls == 2; }, [](std::chrono::milliseconds) {});
    EXPECT_EQ(result.outcome, SegmentDownload::Outcome::Cancelled);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(result.records.count(), 0);
}

TEST(DaylightSavingTest, RecordTimesIgnoreTheLocalClockChange) {
    // A null result means TZ was not set at all, which differs from set but empty; the restore
    // below relies on this.
    const QByteArray oldZone = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    // The C library takes up a changed TZ when tzset is called.
    tzset();
    // 01:00 .. 03:07 on the night the local clock jumps from 02:00 to 03:00.
    RecorderStatus status;
    status.startClock = recorderClock(2006, 3, 26, 1, 0, 0);
    status.intervalSeconds = 60;
    status.storedWords = 128;
    const DownloadPlan plan = planDownload(status, 1, recorderClockNow());
    const MemoryImage memory(1, 128);
    const DownloadRequest request = [&](const RequestBuilder& build) {
        QByteArray frame;
        build(frame);
        return std::optional<QByteArray>(memory.block(static_cast<uint8_t>(frame[2])));
    };
    const SegmentDownload result =
        downloadSegments(request, plan, 0, 0, {}, {}, [](std::chrono::milliseconds) {});
    // The zone is put back before the assertions, because a failing ASSERT leaves the function and
    // would pass the Berlin zone on to later tests.
    if (oldZone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", oldZone);
    tzset();
    ASSERT_EQ(result.records.count(), 128);
    // Record 90 is 90 minutes after 01:00. The local clock skips 02:30 that night, but recorder
    // time counts on evenly.
    EXPECT_EQ(result.records.times[90], "2006-03-26 02:30:00");
    EXPECT_EQ(result.records.times[127], "2006-03-26 03:07:00");
    EXPECT_EQ(recorderTimeText(plan.end), "2006-03-26 03:08:00");
}

TEST(FramesTest, BlockRequest) {
    QByteArray frame;
    // The expected reply length covers the 256 bytes of a block's 128 words and four bytes more.
    EXPECT_EQ(readBlockRequest(5)(frame), 260);
    EXPECT_EQ(frame.toHex(), "01010505");
}

} // namespace
} // namespace korvalo
