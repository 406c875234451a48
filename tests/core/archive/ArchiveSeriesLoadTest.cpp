// A series read back as the dataset it was imported from, and the series that hold a dataset's
// records found by their SHA-256.
#include "support/archive/ArchiveFixture.h"
#include "support/archive/ArchiveTestData.h"

#include "core/archive/DatasetDigest.h"

#include <gmock/gmock.h>

namespace korvalo::testing {
namespace {

class ArchiveSeriesLoad : public ArchiveOnBackend {};

TEST_P(ArchiveSeriesLoad, ASeriesReadsBackAsItsDatasetWithTheSameDigest) {
    auto archive = openMigrated();
    // Channels 1 and 3 in slots 0 and 1; a time that form 2 has to escape.
    DataFileContent content = memoryDownload(0, 29, {1, 3});
    content.SampleTime[4] = QStringLiteral("2026-03-01 00:04:00\tb\\x");
    ArchiveSeries series =
        seriesFromDataset(viewOf(content), QStringLiteral("file opened"), QStringLiteral("a.vrd"));
    series.description = QStringLiteral("North wall");
    const auto imported = archive->importSeries(series);
    ASSERT_TRUE(imported) << archive->errorText().toStdString();
    ASSERT_TRUE(archive->importSeries(seriesFromDataset(viewOf(memoryDownload(30, 39, {1, 3})),
                                                        QStringLiteral("download"),
                                                        QStringLiteral("COM1"))));

    const std::optional<ArchivedSeries> loaded = archive->loadSeries(imported->seriesId);
    ASSERT_TRUE(loaded) << archive->errorText().toStdString();
    const DataFileContent& back = loaded->content;
    EXPECT_EQ(back.DataTitle, content.DataTitle);
    EXPECT_EQ(back.RecorderName, content.RecorderName);
    EXPECT_EQ(loaded->description, "North wall");
    ASSERT_EQ(back.ChannelCount, 2);
    EXPECT_EQ(back.ChannelInfo[1].Number, "3");
    EXPECT_EQ(back.ChannelInfo[1].Unit, content.ChannelInfo[1].Unit);
    ASSERT_EQ(back.SampleCount, content.SampleCount);
    // Form 2 is ordered by time: the escaped time sorts where its bytes put it.
    EXPECT_EQ(datasetSha256(viewOf(back)), datasetSha256(viewOf(content)));
    EXPECT_EQ(loaded->recordsSha256, datasetSha256(viewOf(content)));
    EXPECT_THAT(back.SampleTime, ::testing::Contains(content.SampleTime[4]));
    for (int j = 0; j < back.SampleCount; ++j)
        if (back.SampleTime[size_t(j)] == memoryTime(20)) {
            EXPECT_EQ(back.SampleValue[size_t(j)][0], memoryValue(20, 1));
            EXPECT_EQ(back.SampleValue[size_t(j)][1], memoryValue(20, 3));
        }

    const auto ids = archive->seriesWithRecords(datasetSha256(viewOf(content)));
    ASSERT_TRUE(ids);
    EXPECT_EQ(*ids, std::vector<qint64>{imported->seriesId});
    EXPECT_EQ(archive->seriesWithRecords(QString(64, QLatin1Char('0'))), std::vector<qint64>{});

    EXPECT_FALSE(archive->loadSeries(imported->seriesId + 100));
    EXPECT_THAT(archive->errorText().toStdString(), ::testing::HasSubstr("is not in the archive"));
}

KORVALO_ON_EVERY_ARCHIVE_BACKEND(ArchiveSeriesLoad);

} // namespace
} // namespace korvalo::testing
