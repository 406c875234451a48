// Values and times go into the archive's statements in more than one way (literals the program
// writes, bound texts): every one comes back exactly as it went in, and counts as a duplicate
// when it comes again.
#include "support/archive/ArchiveFixture.h"
#include "support/archive/ArchiveTestData.h"

#include <limits>
#include <map>

namespace korvalo::testing {
namespace {

class ArchiveValues : public ArchiveOnBackend {};

struct Sample {
    const char* time;
    float value;
};

// Times in the dataset's form and in others (from files of other programs, or made up to
// break a statement), each with a value that is hard to write as text.
const Sample kSamples[] = {
    {"2026-03-01 00:00:00", 20.1F},
    {"2026-03-01 00:01:00", -40.0F},
    {"2026-03-01 00:02:00", 0.0F},
    {"2026-03-01 00:03:00", 1e-30F},
    {"2026-03-01 00:04:00", 3.0e38F},
    {"2026-03-01 00:05:00", std::numeric_limits<float>::min()},
    {"2026-03-01 00:06:00", 123456.789F},
    {"2026-03-01 00:07:00", -0.1F},
    {"07.03.2026 08:00", 33.3F},
    {"2026-03-01 00:08:0'", 1.5F},
    {"2026-03-01'); DELETE FROM samples; --", 2.5F},
    {"2026-13-99 99:99:99", 3.25F},
    {"2026-03-01T00:09:00", 4.75F},
    {"", 5.5F},
    {"2026-03-01 \"00:10\" \\ {x,y} NULL", 6.25F},
};

ArchiveSeries seriesOf(float shift) {
    ArchiveSeries series = downloadSeries(0, 0, {1});
    series.samples.clear();
    for (const Sample& sample : kSamples)
        series.samples.push_back({1, QString::fromUtf8(sample.time), sample.value + shift});
    return series;
}

TEST_P(ArchiveValues, EveryValueAndTimeComesBackExactlyAndAgainIsADuplicate) {
    auto archive = openMigrated();
    const auto first = archive->importSeries(seriesOf(0.0F));
    ASSERT_TRUE(first) << archive->errorText().toStdString();
    const int count = static_cast<int>(std::size(kSamples));
    EXPECT_EQ(first->stored, count);

    const auto range = archive->loadRange(first->recorderId, {}, {});
    ASSERT_TRUE(range) << archive->errorText().toStdString();
    std::map<QString, float> stored;
    for (int i = 0; i < range->content.SampleCount; ++i)
        stored[range->content.SampleTime[static_cast<size_t>(i)]] =
            range->content.SampleValue[static_cast<size_t>(i)][0];
    ASSERT_EQ(stored.size(), std::size(kSamples));
    for (const Sample& sample : kSamples) {
        SCOPED_TRACE(sample.time);
        const auto found = stored.find(QString::fromUtf8(sample.time));
        ASSERT_NE(found, stored.end());
        EXPECT_EQ(found->second, sample.value);
    }

    const auto again = archive->importSeries(seriesOf(0.0F));
    ASSERT_TRUE(again) << archive->errorText().toStdString();
    EXPECT_EQ(again->stored, 0);
    EXPECT_EQ(again->duplicates, count);
    EXPECT_EQ(again->conflicts, 0);

    // Other values at the same times are kept as conflicts, with both values exact.
    const auto changed = archive->importSeries(seriesOf(1.0F));
    ASSERT_TRUE(changed) << archive->errorText().toStdString();
    EXPECT_EQ(changed->conflicts, count - 1); // 3e38 + 1 is 3e38: a duplicate
    const VerifyReport verified = archive->verify();
    EXPECT_TRUE(verified.ok) << verified.firstProblem.toStdString();
    ASSERT_EQ(verified.conflicts.size(), static_cast<size_t>(count - 1));
    for (const ConflictRow& conflict : verified.conflicts) {
        SCOPED_TRACE(conflict.time.toStdString());
        EXPECT_EQ(conflict.value, conflict.storedValue + 1.0F);
        EXPECT_EQ(stored.at(conflict.time), conflict.storedValue);
    }
}

TEST_P(ArchiveValues, ASeriesThatNamesASampleTwiceStoresItOnce) {
    auto archive = openMigrated();
    ArchiveSeries series = downloadSeries(0, 0, {1});
    series.samples = {{1, memoryTime(1), 20.0F},
                      {1, memoryTime(0), 19.0F},
                      {1, memoryTime(1), 20.0F},
                      {1, memoryTime(0), 18.0F}};
    const auto report = archive->importSeries(series);
    ASSERT_TRUE(report) << archive->errorText().toStdString();
    EXPECT_EQ(report->stored, 2);
    EXPECT_EQ(report->duplicates, 1);
    EXPECT_EQ(report->conflicts, 1);
    const VerifyReport verified = archive->verify();
    ASSERT_EQ(verified.conflicts.size(), 1U);
    EXPECT_EQ(verified.conflicts[0].value, 18.0F);
    EXPECT_EQ(verified.conflicts[0].storedValue, 19.0F);
}

KORVALO_ON_EVERY_ARCHIVE_BACKEND(ArchiveValues);

} // namespace
} // namespace korvalo::testing
