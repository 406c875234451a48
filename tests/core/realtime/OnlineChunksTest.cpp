// Where an online recording's chunks end: at the multiples of the chunk length on the
// samples' clock, the first one after the first poll.
#include "core/realtime/OnlineChunks.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <vector>

namespace korvalo {
namespace {

struct ChunkCase {
    const char* name;
    int minutes;
    QStringList polls;
    std::vector<int> chunks; // polls per chunk, the last one as the recording ends
};

// Feeds the polls in order and notes the size of each chunk as it closes. add returns a chunk when
// the new poll falls outside it, and that poll already belongs to the next one: in the first case
// 10:10:00 closes the chunk of 10:03:17 and 10:09:59, so the first size is 2, not 3.
std::vector<int> chunkSizes(int minutes, const QStringList& polls) {
    OnlineChunks cutter(minutes);
    std::vector<int> sizes;
    for (int i = 0; i < polls.size(); ++i) {
        if (auto closed = cutter.add(polls[i], LiveValues{static_cast<float>(i)}))
            sizes.push_back(closed->count());
    }
    // The last chunk has no later poll to close it, so it comes out here; without this the closing
    // 1 of {2, 2, 1} would be missing.
    if (auto rest = cutter.takeRest())
        sizes.push_back(rest->count());
    return sizes;
}

TEST(OnlineChunks, ChunksEndAtTheMultiplesOfTheirLength) {
    // In the case of the clock set back, 10:15:00 lies in the chunk from 10:10 to 10:20. 10:05:00
    // is before its start and closes it with one poll, then shares the chunk from 10:00 to 10:10
    // with 10:06:00.
    const ChunkCase cases[] = {
        {"first poll at an odd time: its chunk ends at the next multiple",
         10,
         {"2027-01-03 10:03:17", "2027-01-03 10:09:59", "2027-01-03 10:10:00",
          "2027-01-03 10:19:59", "2027-01-03 10:20:00"},
         {2, 2, 1}},
        {"first poll exactly at a multiple: it opens a whole chunk",
         10,
         {"2027-01-03 10:10:00", "2027-01-03 10:15:00", "2027-01-03 10:19:59",
          "2027-01-03 10:20:00"},
         {3, 1}},
        {"one-minute chunks",
         1,
         {"2027-01-03 10:00:30", "2027-01-03 10:00:59", "2027-01-03 10:01:00",
          "2027-01-03 10:02:05"},
         {2, 1, 1}},
        {"day-long chunks end at midnight, not a day after the first poll",
         1440,
         {"2027-01-03 23:59:55", "2027-01-04 00:00:00", "2027-01-04 23:59:59",
          "2027-01-05 00:00:00"},
         {1, 2, 1}},
        {"a gap of several chunks stores no empty one",
         10,
         {"2027-01-03 10:05:00", "2027-01-03 11:45:00", "2027-01-03 11:49:00"},
         {1, 2}},
        {"a clock set back leaves the chunk it was in",
         10,
         {"2027-01-03 10:15:00", "2027-01-03 10:05:00", "2027-01-03 10:06:00"},
         {1, 2}},
        {"a time that does not read stays in its chunk",
         10,
         {"2027-01-03 10:01:00", "not a time", "2027-01-03 10:02:00", "2027-01-03 10:10:00"},
         {3, 1}},
    };
    for (const ChunkCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(chunkSizes(c.minutes, c.polls), c.chunks);
    }
}

TEST(OnlineChunks, AChunkEndsAtItsTimeWhenNoPollComes) {
    OnlineChunks cutter(10);
    EXPECT_FALSE(cutter.takeIfOver(QStringLiteral("2027-01-03 10:30:00"))); // nothing polled
    ASSERT_FALSE(cutter.add(QStringLiteral("2027-01-03 10:08:00"), LiveValues{1.0F}));
    // The end is exclusive: at 10:09:59 the chunk is still open, at 10:10:00 it is over although
    // no further poll came.
    EXPECT_FALSE(cutter.takeIfOver(QStringLiteral("2027-01-03 10:09:59")));
    const auto over = cutter.takeIfOver(QStringLiteral("2027-01-03 10:10:00"));
    ASSERT_TRUE(over);
    EXPECT_EQ(over->times, std::vector<QString>{QStringLiteral("2027-01-03 10:08:00")});
    // Taking the chunk empties the cutter, so takeRest at the end of a recording cannot return the
    // same poll twice.
    EXPECT_EQ(cutter.current().count(), 0);
    EXPECT_FALSE(cutter.takeRest());
}

TEST(OnlineChunks, AJournalSplitsAsItsPollsWereCut) {
    OnlineBatch polls;
    QStringList times;
    // One poll every five seconds makes 300, the last at 10:31:55.
    for (int s = 0; s < 25 * 60; s += 5) // 10:07:00 for 25 minutes
        times << QDateTime(QDate(2027, 1, 3), QTime(10, 7, 0))
                     .addSecs(s)
                     .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    for (const QString& time : times) {
        polls.times.push_back(time);
        polls.values.push_back(LiveValues{});
    }
    std::vector<int> sizes;
    for (const OnlineBatch& chunk : splitIntoChunks(polls, 10))
        sizes.push_back(chunk.count());
    // Splitting a finished batch must cut where the poll-by-poll path cuts. The sizes follow from
    // the spacing: 180 s / 5 s = 36, 600 s / 5 s = 120 and 120 s / 5 s = 24.
    EXPECT_EQ(sizes, chunkSizes(10, times));
    // 10:07 to 10:10, 10:10 to 10:20, 10:20 to 10:30, 10:30 to 10:32
    EXPECT_EQ(sizes, (std::vector<int>{36, 120, 120, 24}));
}

} // namespace
} // namespace korvalo
