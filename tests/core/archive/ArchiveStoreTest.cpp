// Importing into the archive and reading back: duplicates merged, conflicts kept, ranges
// opened as a dataset, online polls grouped.
#include "support/archive/ArchiveFixture.h"
#include "support/archive/ArchiveTestData.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace korvalo::testing {
namespace {

using ::testing::HasSubstr;

// Imports generated downloads into an archive and reads them back through its recorders, series,
// ranges, audit entries and verify. A sample is one time on one channel, so downloadSeries(0, 9)
// with its two channels brings 20 of them. The tests choose overlapping ranges of sample numbers,
// from which the expected stored, duplicate and conflict counts can be worked out. Each test
// starts from an empty archive, and those that loop over cases make a new backend for every case.
class ArchiveStore : public ArchiveOnBackend {};

TEST_P(ArchiveStore, ImportStoresTheSeriesItsSamplesAndAnAuditEntry) {
    auto archive = openMigrated();
    const auto report = archive->importSeries(downloadSeries(0, 99));
    ASSERT_TRUE(report) << archive->errorText().toStdString();
    // Both ends of the range count: samples 0 to 99 are 100 times, on two channels each.
    EXPECT_EQ(report->samples, 200);
    EXPECT_EQ(report->stored, 200);
    EXPECT_EQ(report->duplicates, 0);
    EXPECT_EQ(report->conflicts, 0);

    const auto recorders = archive->recorders();
    ASSERT_EQ(recorders.size(), 1U);
    EXPECT_EQ(recorders[0].title, QStringLiteral("Cold room 3"));
    EXPECT_EQ(recorders[0].typeName, QStringLiteral("TH-42"));
    EXPECT_FALSE(recorders[0].lastDownload.isEmpty());

    const auto series = archive->series(recorders[0].id);
    ASSERT_EQ(series.size(), 1U);
    EXPECT_EQ(series[0].source, QStringLiteral("download"));
    EXPECT_EQ(series[0].firstTime, memoryTime(0));
    EXPECT_EQ(series[0].lastTime, memoryTime(99));
    EXPECT_EQ(series[0].sampleCount, 200);
    ASSERT_EQ(series[0].channels.size(), 2U);
    EXPECT_EQ(series[0].channels[1].unit, QStringLiteral("%RH"));

    const auto audit = archive->auditEntries();
    ASSERT_TRUE(audit);
    ASSERT_EQ(audit->size(), 1U);
    EXPECT_EQ(audit->front().kind, QStringLiteral("import"));
    // The entry carries the same count as the report returned to the caller.
    EXPECT_EQ(audit->front().details.value(QStringLiteral("stored")).toInt(), 200);
    EXPECT_TRUE(archive->verify().ok) << archive->verify().firstProblem.toStdString();
}

TEST_P(ArchiveStore, RecordsStoredAlreadyAddOnlyAnEntryNamingTheirSeries) {
    // An empty repeatKind leaves the kind of the entry to the source: "downloaded again" for a
    // download, "imported again" for a file. A repeatKind that is given becomes the kind itself.
    const struct {
        const char* source;
        const char* repeatKind;
        const char* expectedKind;
    } cases[] = {
        {"download", "", "downloaded again"},
        {"file", "", "imported again"},
        {"file", "opened", "opened"},
        {"file", "saved", "saved"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expectedKind);
        // A new backend per case keeps the series ids and the number of audit entries the same for
        // each.
        backend = std::make_unique<ArchiveBackend>(GetParam());
        ASSERT_TRUE(backend->ready());
        auto archive = openMigrated();
        ASSERT_TRUE(archive->importSeries(downloadSeries(0, 9)));
        // With a second series in the archive, the newest one is the wrong answer. Series 1 can
        // only be found by its records.
        ASSERT_TRUE(archive->importSeries(downloadSeries(20, 29)));
        // The same records from another source, in another order of its samples.
        ArchiveSeries again = downloadSeries(0, 9);
        // The reversed order must not matter, because records are compared in time and channel
        // order.
        std::reverse(again.samples.begin(), again.samples.end());
        again.source = QString::fromLatin1(c.source);
        again.sourceName = QStringLiteral("cold.vrd");
        again.repeatKind = QString::fromLatin1(c.repeatKind);
        const auto report = archive->importSeries(again);
        ASSERT_TRUE(report) << archive->errorText().toStdString();
        EXPECT_TRUE(report->repeated);
        EXPECT_EQ(report->seriesId, 1);
        EXPECT_EQ(report->stored, 0);
        EXPECT_EQ(scalar(*archive, QStringLiteral("SELECT COUNT(*) FROM series")), 2);
        // Two series of ten times on two channels; the repeat adds none.
        EXPECT_EQ(scalar(*archive, QStringLiteral("SELECT COUNT(*) FROM samples")), 40);
        const auto audit = archive->auditEntries();
        // Two imports and the repeat, which has an entry although it stored nothing.
        ASSERT_EQ(audit->size(), 3U);
        EXPECT_EQ(audit->back().kind, QString::fromLatin1(c.expectedKind));
        EXPECT_EQ(audit->back().details.value(QStringLiteral("series")).toInt(), 1);
        EXPECT_TRUE(archive->verify().ok);
    }
}

TEST_P(ArchiveStore, OverlappingDownloadsStoreEachSampleOnce) {
    auto archive = openMigrated();
    ASSERT_TRUE(archive->importSeries(downloadSeries(0, 599)));
    // The recorder's memory grew and was read again from the start.
    const auto second = archive->importSeries(downloadSeries(0, 1499));
    ASSERT_TRUE(second) << archive->errorText().toStdString();
    // Times 600 to 1499 are new, 900 on each of two channels. Times 0 to 599 were there already
    // and count as duplicates.
    EXPECT_EQ(second->stored, 2 * 900);
    EXPECT_EQ(second->duplicates, 2 * 600);
    EXPECT_EQ(second->conflicts, 0);
    // The same download once more adds nothing.
    const auto third = archive->importSeries(downloadSeries(1000, 1499));
    ASSERT_TRUE(third);
    EXPECT_EQ(third->stored, 0);

    EXPECT_EQ(scalar(*archive, QStringLiteral("SELECT COUNT(*) FROM samples")), 2 * 1500);
    const qint64 recorder = archive->recorders().at(0).id;
    // Empty bounds leave the range open at both ends.
    const auto range = archive->loadRange(recorder, {}, {});
    ASSERT_TRUE(range);
    ASSERT_EQ(range->content.SampleCount, 1500);
    // The step visits samples 0, 499, 998 and 1497: two that came with the first import and two
    // that came with the second.
    for (int i = 0; i < 1500; i += 499) {
        EXPECT_EQ(range->content.SampleTime[static_cast<size_t>(i)], memoryTime(i));
        EXPECT_EQ(range->content.SampleValue[static_cast<size_t>(i)][1], memoryValue(i, 2));
    }
    // The third import is listed although it stored no sample. Its records are a part of the
    // second series but not the whole of any, so it does not count as a repeat.
    EXPECT_EQ(archive->series(recorder).size(), 3U);
    EXPECT_TRUE(archive->verify().ok) << archive->verify().firstProblem.toStdString();
}

TEST_P(ArchiveStore, AValueThatDisagreesIsKeptAsAConflictNeverDropped) {
    auto archive = openMigrated();
    ASSERT_TRUE(archive->importSeries(downloadSeries(0, 9)));
    ArchiveSeries changed = downloadSeries(5, 14);
    // Samples are listed by time and then channel, two to a time, so index 2 is the first channel
    // of the second time, 5 + 1.
    changed.samples[2].value = -5.5F; // sample 6, channel 1
    const auto report = archive->importSeries(changed);
    ASSERT_TRUE(report) << archive->errorText().toStdString();
    // Of 20 records, the ten at times 5 to 9 meet stored ones: one disagrees and nine are equal.
    // The ten at times 10 to 14 are new.
    EXPECT_EQ(report->conflicts, 1);
    EXPECT_EQ(report->duplicates, 9);
    EXPECT_EQ(report->stored, 10);

    const auto audit = archive->auditEntries();
    ASSERT_TRUE(audit);
    EXPECT_EQ(audit->back().details.value(QStringLiteral("conflicts")).toInt(), 1);
    const VerifyReport verified = archive->verify();
    // A conflict is not a problem to verify: the report stays ok and lists it separately.
    EXPECT_TRUE(verified.ok) << verified.firstProblem.toStdString();
    ASSERT_EQ(verified.conflicts.size(), 1U);
    EXPECT_EQ(verified.conflicts[0].time, memoryTime(6));
    EXPECT_EQ(verified.conflicts[0].value, -5.5F);
    // The value stored first stays the sample's value; the later one is kept beside it.
    EXPECT_EQ(verified.conflicts[0].storedValue, memoryValue(6, 1));
}

TEST_P(ArchiveStore, ARangeOpensAsADatasetWithTheRecordersNames) {
    auto archive = openMigrated();
    ASSERT_TRUE(archive->importSeries(downloadSeries(0, 199)));
    const qint64 recorder = archive->recorders().at(0).id;
    // Both bounds belong to the range, and times are counted, not samples: 10 to 19 gives 10, not
    // 20.
    EXPECT_EQ(archive->countTimes(recorder, memoryTime(10), memoryTime(19)), 10);
    EXPECT_EQ(archive->countTimes(recorder, {}, {}), 200);

    const auto range = archive->loadRange(recorder, memoryTime(10), memoryTime(19));
    ASSERT_TRUE(range);
    const DataFileContent& content = range->content;
    EXPECT_EQ(content.DataTitle, QStringLiteral("Cold room 3"));
    EXPECT_EQ(content.RecorderName, QStringLiteral("TH-42"));
    EXPECT_EQ(content.ChannelCount, 2);
    EXPECT_EQ(content.ChannelInfo[0].Number, QStringLiteral("1"));
    EXPECT_EQ(content.ChannelInfo[1].Name, QStringLiteral("Humidity"));
    ASSERT_EQ(content.SampleCount, 10);
    EXPECT_EQ(content.SampleTime.front(), memoryTime(10));
    EXPECT_EQ(content.SampleTime.back(), memoryTime(19));
    // The range starts at sample 10, so index 3 is sample 13.
    EXPECT_EQ(content.SampleValue[3][0], memoryValue(13, 1));
    EXPECT_EQ(range->incompleteTimes, 0);
}

// One pair of channel sets with the dataset expected from loading the whole range. expectedNumbers
// holds the channels of the newer series in slot order, and expectedIncomplete the times left out.
struct ChannelSetCase {
    const char* name;
    std::vector<int> olderChannels;
    std::vector<int> newerChannels;
    std::vector<QString> expectedNumbers;
    int expectedSamples;
    int expectedIncomplete;
};

class ArchiveChannelSets : public ArchiveOnBackend {};

// Older series: samples 0 .. 9; newer: 5 .. 14. The newest series' channels are taken and
// times without a value on one of them are left out.
TEST_P(ArchiveChannelSets, TheNewestSeriesChoosesTheChannels) {
    // With channel 1 alone in the newer series, all times 0 to 14 have a value, which makes 15. In
    // the other two cases times 0 to 4 lack a channel of the newer series, so 5 are left out and
    // 10 remain.
    const ChannelSetCase cases[] = {
        {"newer has fewer", {1, 2}, {1}, {QStringLiteral("1")}, 15, 0},
        {"newer has more", {1}, {1, 2}, {QStringLiteral("1"), QStringLiteral("2")}, 10, 5},
        {"disjoint", {1}, {3}, {QStringLiteral("3")}, 10, 5},
    };
    for (const ChannelSetCase& c : cases) {
        SCOPED_TRACE(c.name);
        ArchiveBackend fresh(GetParam());
        ASSERT_TRUE(fresh.ready()) << fresh.why().toStdString();
        Archive archive(fresh.target());
        archive.open();
        // These archives are opened without the fixture's helper, so the test migrates them itself
        // where the state asks for it.
        if (archive.state() == ArchiveState::NeedsMigration) {
            ASSERT_TRUE(archive.migrate());
        }
        ASSERT_TRUE(archive.importSeries(downloadSeries(0, 9, c.olderChannels)));
        ASSERT_TRUE(archive.importSeries(downloadSeries(5, 14, c.newerChannels)));
        const auto range = archive.loadRange(archive.recorders().at(0).id, {}, {});
        ASSERT_TRUE(range);
        // Fatal on purpose: the loop below indexes ChannelInfo by the expected count.
        ASSERT_EQ(range->content.ChannelCount, static_cast<int>(c.expectedNumbers.size()));
        for (size_t slot = 0; slot < c.expectedNumbers.size(); ++slot)
            EXPECT_EQ(range->content.ChannelInfo[slot].Number, c.expectedNumbers[slot]);
        EXPECT_EQ(range->content.SampleCount, c.expectedSamples);
        EXPECT_EQ(range->incompleteTimes, c.expectedIncomplete);
    }
}

TEST_P(ArchiveStore, OnlineSeriesOfOneRecordingListAsOneSeriesEachWithItsImportEntry) {
    auto archive = openMigrated();
    for (int poll = 0; poll < 5; ++poll) {
        ArchiveSeries series = downloadSeries(poll, poll);
        series.source = QStringLiteral("online");
        // The recording is what the five imports have in common, and they are listed as one series
        // by it.
        series.recording = QStringLiteral("2026-03-01 00-00-00 on COM1");
        ASSERT_TRUE(archive->importSeries(series)) << archive->errorText().toStdString();
    }
    const qint64 recorder = archive->recorders().at(0).id;
    const auto series = archive->series(recorder);
    ASSERT_EQ(series.size(), 1U);
    EXPECT_EQ(series[0].source, QStringLiteral("online"));
    // Five polls of two channels, summed over the grouped imports.
    EXPECT_EQ(series[0].sampleCount, 10);
    EXPECT_EQ(series[0].firstTime, memoryTime(0));
    EXPECT_EQ(series[0].lastTime, memoryTime(4));
    // The grouping affects the list alone; each import keeps its own audit entry.
    EXPECT_EQ(archive->auditEntries()->size(), 5U);
    EXPECT_EQ(archive->loadRange(recorder, {}, {})->content.SampleCount, 5);
    EXPECT_TRUE(archive->verify().ok);
}

TEST_P(ArchiveStore, RecordersWithOneTitleButAnotherTypeStayApart) {
    auto archive = openMigrated();
    ASSERT_TRUE(archive->importSeries(downloadSeries(0, 9)));
    // Title, times and channel 1 are the same as in the first import; only the type differs. Were
    // recorders told apart by title alone, these ten samples would meet the stored ones and not
    // all be stored.
    ArchiveSeries other = seriesFromDataset(
        viewOf(memoryDownload(0, 9, {1}, QStringLiteral("Cold room 3"), QStringLiteral("T-10"))),
        QStringLiteral("file"), QStringLiteral("old.vrd"));
    const auto report = archive->importSeries(other);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->stored, 10);
    EXPECT_EQ(archive->recorders().size(), 2U);
}

KORVALO_ON_EVERY_ARCHIVE_BACKEND(ArchiveStore);
// Each parameterised suite needs its own line: GoogleTest runs a TEST_P only for suites that are
// instantiated.
KORVALO_ON_EVERY_ARCHIVE_BACKEND(ArchiveChannelSets);

} // namespace
} // namespace korvalo::testing
