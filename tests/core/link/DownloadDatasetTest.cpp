// The dataset a download becomes, and what it leaves in the archive.
#include "core/link/DownloadDataset.h"
#include "core/archive/Archive.h"
#include "core/link/DownloadArchive.h"
#include "core/state/User.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QTemporaryDir>

namespace korvalo {
namespace {

// A recorder with four channels whose names and units all differ, so a label taken from the wrong
// channel shows up.
RecorderType fourChannelType() {
    RecorderType type;
    type.name = QStringLiteral("T-4");
    type.channelCountText = QStringLiteral("4");
    type.channelCount = 4;
    type.channelNames = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                         QStringLiteral("D")};
    type.channelUnits = {QStringLiteral("°C"), QStringLiteral("%RH"), QStringLiteral("bar"),
                         QStringLiteral("V")};
    return type;
}

// Every record has five value slots, whatever the number of channels in use. The first counts up
// and the second counts down, so a value tells both its row and its channel. The minute wraps
// after 60 records, so longer runs repeat their times.
DownloadedRecords recordsOf(int count) {
    DownloadedRecords records;
    for (int i = 0; i < count; ++i) {
        records.times.push_back(
            QStringLiteral("2006-05-07 08:%1:00").arg(i % 60, 2, 10, QChar('0')));
        records.values.push_back({float(i), float(-i), 0.0F, 0.0F, 0.0F});
    }
    return records;
}

// The channels are the recorder's own numbers, counted from 1, in the order in which the records
// hold their values.
DownloadSource sourceOf(std::vector<int> channels) {
    return {QStringLiteral("Room 12"), fourChannelType(), std::move(channels)};
}

// Channels switched off on the recorder leave gaps: each dataset channel is labelled by the
// recorder channel it holds, not by its position.
TEST(DownloadedDataset, LabelsEachChannelFromItsRecorderChannel) {
    // Channels 2 and 4 become dataset channels 0 and 1. Only the labels are looked up by recorder
    // number; the values are already packed, so SampleValue[2][1] is the second slot of record 2,
    // which is -2. The last three arguments are the first segment, the last segment and the number
    // skipped, and pass through unchanged.
    const DownloadedDataset dataset = downloadedDataset(recordsOf(3), sourceOf({2, 4}), 1, 2, 5);
    const DataFileContent& content = dataset.content;
    EXPECT_EQ(content.DataTitle, QStringLiteral("Room 12"));
    EXPECT_EQ(content.RecorderName, QStringLiteral("T-4"));
    ASSERT_EQ(content.ChannelCount, 2);
    EXPECT_EQ(content.ChannelInfo[0].Number, QStringLiteral("2"));
    EXPECT_EQ(content.ChannelInfo[0].Name, QStringLiteral("B"));
    EXPECT_EQ(content.ChannelInfo[0].Unit, QStringLiteral("%RH"));
    EXPECT_EQ(content.ChannelInfo[1].Number, QStringLiteral("4"));
    EXPECT_EQ(content.ChannelInfo[1].Unit, QStringLiteral("V"));
    EXPECT_EQ(content.SampleCount, 3);
    EXPECT_EQ(content.SampleTime[2], QStringLiteral("2006-05-07 08:02:00"));
    EXPECT_EQ(content.SampleValue[2][1], -2.0F);
    EXPECT_EQ(dataset.segmentFrom, 1);
    EXPECT_EQ(dataset.segmentTo, 2);
    EXPECT_EQ(dataset.skipped, 5);
}

// A one-channel memory can hold more records than the dataset: the data file and the archive
// get what the window shows.
TEST(DownloadedDataset, KeepsAtMostTheDatasetsCapacity) {
    const DownloadedDataset dataset =
        downloadedDataset(recordsOf(kMaxSamples + 7), sourceOf({1}), 0, 0, 0);
    EXPECT_EQ(dataset.content.SampleCount, kMaxSamples);
    // The vectors are cut along with the count, so code that walks them directly sees no more
    // samples than the window does.
    EXPECT_EQ(dataset.content.SampleTime.size(), size_t(kMaxSamples));
    EXPECT_EQ(dataset.content.SampleValue.size(), size_t(kMaxSamples));
}

TEST(DownloadedDataset, ReplacesTheDatasetOfTheRecord) {
    resetUser();
    UserRecord& record = user();
    // Larger counts than the download brings, to show that they are replaced and not kept or added
    // to.
    record.SampleCount = 9;
    record.ChannelCount = 4;
    storeDownload(downloadedDataset(recordsOf(2), sourceOf({3}), 0, 0, 0), record);
    EXPECT_EQ(record.SampleCount, 2);
    // The view goes to 128 although there are only 2 samples; it is not fitted to the count.
    EXPECT_EQ(record.ViewCount, 128);
    EXPECT_EQ(record.ChannelCount, 1);
    EXPECT_EQ(record.ChannelInfo[0].Name, QStringLiteral("C"));
    EXPECT_EQ(record.SampleTime[1], QStringLiteral("2006-05-07 08:01:00"));
    EXPECT_EQ(record.SampleValue[1][0], 1.0F);
    // The record is global, so it is cleared again for the tests that follow.
    resetUser();
}

// The port as named and the device it stood for both stay with the series and the entry.
TEST(DownloadArchive, KeepsThePortAndTheDevice) {
    // The archive is a real database file in a directory that is removed at the end of the test.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ArchiveTarget target;
    target.path = dir.filePath(QStringLiteral("archive.sqlite"));
    Archive archive(target);
    ASSERT_TRUE(archive.open()) << archive.errorText().toStdString();
    const DownloadedDataset dataset = downloadedDataset(recordsOf(4), sourceOf({1, 2}), 2, 3, 0);
    const auto report = archiveDownload(archive, dataset, {"COM2", "/dev/ttyUSB0"});
    ASSERT_TRUE(report) << archive.errorText().toStdString();
    // The archive counts single values: 4 records of 2 channels make 8. The audit entry further
    // down counts records, so it says 4 for the same download.
    EXPECT_EQ(report->samples, 8);

    const std::vector<SeriesRow> series = archive.series(report->recorderId);
    ASSERT_EQ(series.size(), 1U);
    EXPECT_EQ(series[0].source, QStringLiteral("download"));
    EXPECT_EQ(series[0].sourceName, QStringLiteral("COM2"));
    EXPECT_EQ(series[0].device, QStringLiteral("/dev/ttyUSB0"));

    const auto entries = archive.auditEntries();
    ASSERT_TRUE(entries);
    ASSERT_FALSE(entries->empty());
    // The download's own entry is the last one written, after the import entry that comes with
    // storing the series.
    const AuditEntry& download = entries->back();
    EXPECT_EQ(download.kind, QStringLiteral("download"));
    EXPECT_EQ(download.details.value("port").toString(), QStringLiteral("COM2"));
    EXPECT_EQ(download.details.value("device").toString(), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(download.details.value("segments").toString(), QStringLiteral("2 .. 3"));
    EXPECT_EQ(download.details.value("samples").toInt(), 4);

    // The import entry holds the device too: a series row changed by hand is found.
    EXPECT_TRUE(archive.verify().ok) << archive.verify().firstProblem.toStdString();
    // Changes the row with plain SQL, past the archive's own methods, so the audit entries still
    // hold the old device. verify() compares the two and must name the series and the field that
    // differ.
    QSqlQuery change(archive.database());
    ASSERT_TRUE(change.exec(QStringLiteral("UPDATE series SET device = '/dev/ttyS9'")));
    EXPECT_TRUE(archive.verify().firstProblem.startsWith(
        QStringLiteral("series %1's device differs from").arg(report->seriesId)))
        << archive.verify().firstProblem.toStdString();
}

} // namespace
} // namespace korvalo
