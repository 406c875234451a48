// Where a report's data stands in the archive: a whole series, a recorder's range, or nowhere.
#include "support/archive/ArchiveFixture.h"
#include "support/archive/ArchiveTestData.h"

#include "core/archive/DatasetDigest.h"
#include "core/report/ReportSource.h"

#include <gmock/gmock.h>

namespace korvalo::testing {
namespace {

class ReportSourceLookUp : public ArchiveOnBackend {};

// Three imports in a row cover samples 0 to 29, 30 to 59 and 60 to 89 of one recorder, so a lookup
// can match one series exactly or cut across several.
TEST_P(ReportSourceLookUp, NamesTheSeriesOrTheRangeAndTheAnchor) {
    auto archive = openMigrated();
    const DataFileContent first = memoryDownload(0, 29);
    ArchiveSeries series =
        seriesFromDataset(viewOf(first), QStringLiteral("download"), QStringLiteral("COM1"));
    // Set by hand before the import so that the lookup can be seen to return the series'
    // description.
    series.description = QStringLiteral("North wall");
    const auto a = archive->importSeries(series);
    const auto b = archive->importSeries(seriesFromDataset(
        viewOf(memoryDownload(30, 59)), QStringLiteral("download"), QStringLiteral("COM1")));
    const auto c = archive->importSeries(seriesFromDataset(
        viewOf(memoryDownload(60, 89)), QStringLiteral("download"), QStringLiteral("COM1")));
    ASSERT_TRUE(a && b && c) << archive->errorText().toStdString();
    // Read after all three imports: the lookups below return the archive's present head, not the
    // entry of the series they found.
    const std::optional<ArchiveAnchor> head = archive->headAnchor();
    ASSERT_TRUE(head);

    // The series is found by the hash of its data together with the recorder's name and title.
    const report::ReportSourceLookup whole = report::lookUpReportSeries(
        *archive, datasetSha256(viewOf(first)), first.RecorderName, first.DataTitle);
    EXPECT_EQ(whole.problem, QString());
    EXPECT_EQ(whole.source.dataSource, "series");
    EXPECT_EQ(whole.source.seriesIds, std::vector<qint64>{a->seriesId});
    EXPECT_EQ(whole.source.anchor, anchorLine(*head));
    EXPECT_EQ(whole.source.description, "North wall");

    // Records no series holds (one sample less) are not archived.
    const report::ReportSourceLookup part =
        report::lookUpReportSeries(*archive, datasetSha256(viewOf(memoryDownload(0, 28))),
                                   first.RecorderName, first.DataTitle);
    EXPECT_FALSE(part.source.archived());
    EXPECT_EQ(part.source.anchor, QString());

    // A range across the first two series names both, oldest first.
    const qint64 recorder = archive->recorders().front().id;
    // Samples 10 to 40 touch the first series and the second; the third begins at sample 60 and
    // must not be named.
    const report::ReportSourceLookup range =
        report::lookUpReportRange(*archive, recorder, memoryTime(10), memoryTime(40));
    EXPECT_EQ(range.source.dataSource, "recorder");
    EXPECT_EQ(range.source.seriesIds, (std::vector<qint64>{a->seriesId, b->seriesId}));
    EXPECT_EQ(range.source.anchor, anchorLine(*head));
}

TEST_P(ReportSourceLookUp, AnArchiveFileThatDoesNotExistHoldsNothingAndIsNotMade) {
    // Only a SQLite target has a file whose absence can be tested.
    if (!sqlite())
        GTEST_SKIP() << "a SQLite file only";
    ArchiveTarget target = backend->target();
    // A name beside the backend's own file, where nothing has been created.
    target.path += QStringLiteral(".missing");
    const report::ReportSourceLookup found =
        report::lookUpReportSeries(target, QString(64, QLatin1Char('a')), "T", "R");
    EXPECT_FALSE(found.source.archived());
    // A missing archive is an ordinary "not archived" answer, not a problem to report.
    EXPECT_EQ(found.problem, QString());
    // SQLite by default creates a file when it opens a path that does not exist, so the lookup has
    // to avoid that.
    EXPECT_FALSE(QFileInfo::exists(target.path));
}

KORVALO_ON_EVERY_ARCHIVE_BACKEND(ReportSourceLookUp);

} // namespace
} // namespace korvalo::testing
