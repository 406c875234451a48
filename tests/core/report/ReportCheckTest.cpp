// A release report's values checked against the archive it was made from: what a hand with
// database access changed afterwards is named, what the archive gained since is not.
#include "core/report/ReportCheck.h"
#include "support/archive/ArchiveFixture.h"
#include "support/archive/ArchiveTestData.h"

#include "core/archive/DatasetDigest.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>

namespace korvalo::testing {
namespace {

using report::checkReport;
using report::ReportCheckOutcome;
using report::ReportCheckResult;
using report::ReportMetadata;
using ::testing::ElementsAreArray;

// Series 2 as it was downloaded: samples 40 .. 99, sample 45's channel 1 disagreeing with
// series 1 (which keeps its own value in the samples table).
DataFileContent secondDownload() {
    // The download starts at sample 40, so index 5 is sample 45, and value index 0 is channel 1.
    DataFileContent content = memoryDownload(40, 99);
    content.SampleValue[5][0] = 99.0F;
    return content;
}

// Gives each test an archive of two overlapping series and the metadata of two reports printed
// from it, one by series and one by time range, so that a change can touch one report and spare
// the other.
class ReportCheck : public ArchiveOnBackend {
protected:
    // Series 1 (samples 0 .. 49) and series 2 (40 .. 99): samples 40 .. 49 of series 2 are
    // stored as series 1's, 45's first channel as a conflict. Audit entries 1 and 2.
    std::unique_ptr<Archive> filledArchive() {
        auto archive = openMigrated();
        EXPECT_TRUE(archive->importSeries(downloadSeries(0, 49)));
        ArchiveSeries second = downloadSeries(40, 99);
        // The samples lie flat here, two channels to a time: index 10 is the first channel of the
        // sixth time, sample 45. It must be the same value that secondDownload changes, or the
        // series report's hash would not match the archive.
        second.samples[10].value = 99.0F;
        const auto imported = archive->importSeries(second);
        // The count of one conflict proves that the overlap was stored as the tests assume; the
        // other shared values agree.
        EXPECT_TRUE(imported && imported->conflicts == 1) << archive->errorText().toStdString();
        return archive;
    }

    // A report of the whole of series 2, and one of the recorder's samples 10 .. 45, both
    // printed with the archive as it is now and signed by entry 1.
    static std::pair<ReportMetadata, ReportMetadata> reportsOf(Archive& archive) {
        // Must run before the archive is changed, since the anchor and the signature's hash are
        // read from its present state.
        ReportMetadata series;
        series.recorderType = QStringLiteral("TH-42");
        series.recorderTitle = QStringLiteral("Cold room 3");
        // The head is entry 2, written by the second import. Entries appended later lie behind the
        // anchor, while an edit or removal of entry 2 breaks it for both reports.
        series.archiveAnchor = anchorLine(archive.headAnchor().value());
        const auto entries = archive.auditEntries();
        series.signatures = {{1, entries.value().front().hash}};
        // Copied before the data fields are filled, so both reports share the recorder, the anchor
        // and the signature and differ in their data alone.
        ReportMetadata range = series;
        series.dataSource = QStringLiteral("series");
        series.seriesIds = {2};
        // Hashed with series 2's own 99 for sample 45, which the archive keeps as a conflict and
        // not in the samples table.
        series.dataSha256 = datasetSha256(viewOf(secondDownload()));
        range.dataSource = QStringLiteral("recorder");
        range.seriesIds = {1};
        range.rangeFrom = memoryTime(10);
        range.rangeTo = memoryTime(45);
        // Samples 10 to 45 all belong to series 1, so the range is hashed with the plain value of
        // sample 45, without the conflict's 99.
        range.dataSha256 = datasetSha256(viewOf(memoryDownload(10, 45)));
        return {series, range};
    }
};

// One change to a filled archive and the texts expected from each report; an empty list means that
// the report still checks out.
struct Change {
    const char* name;
    std::function<void(Archive&)> apply;
    std::vector<const char*> seriesReport; // the changes checkReport names, in order
    std::vector<const char*> rangeReport;
};

// The ASSERT ends only the returned function when a statement fails, not the test that called it.
// The failure is still recorded, with the statement as its message.
std::function<void(Archive&)> bySql(std::vector<const char*> statements) {
    return [statements](Archive& archive) {
        for (const char* statement : statements) {
            QSqlQuery query(archive.database());
            ASSERT_TRUE(query.exec(QString::fromUtf8(statement))) << statement;
        }
    };
}

std::vector<std::string> changesOf(const ReportCheckResult& result) {
    std::vector<std::string> texts;
    for (const QString& change : result.changes)
        texts.push_back(change.toStdString());
    return texts;
}

// Each change is checked against both reports. This shows that a change is found and also that it
// is not blamed on a report whose data it leaves alone.
TEST_P(ReportCheck, NamesWhatChangedSinceTheReportAndNothingElse) {
    const char* seriesHash = "series 2's samples no longer hash to the report's data SHA-256";
    const char* rangeHash = "the samples of \"Cold room 3\" from 2026-03-01 00:10:00 to "
                            "2026-03-01 00:45:00 no longer hash to the report's data SHA-256";
    // Sample n stands n minutes after 2026-03-01 00:00:00, which tells whom an edit concerns.
    // 01:30:00 is sample 90, in series 2 only; 00:44:00 is sample 44, in series 2 and in the range
    // 10 to 45, so both reports name it; 00:20:00 is sample 20, in the range only; 01:00:00 is
    // sample 60, again in series 2 only.
    const Change changes[] = {
        {"nothing", [](Archive&) {}, {}, {}},
        {"the archive grew: a later download and an entry",
         [](Archive& archive) {
             // Samples 90 to 99 repeat what series 2 holds and 100 to 120 are new, so neither
             // report's data changes, and the added audit entries come after the anchor.
             ASSERT_TRUE(archive.importSeries(downloadSeries(90, 120)));
             ASSERT_TRUE(archive.appendAudit(QStringLiteral("link"), {}));
         },
         {},
         {}},
        {"series 2's records in the first form (an older archive's), in the order received",
         [](Archive& archive) {
             // The records are rebuilt from the same download, conflict value included, so only
             // their form and order differ from what was stored.
             std::vector<ArchiveSample> received =
                 samplesOf(seriesFromDataset(viewOf(secondDownload()), {}, {}).storedRecords);
             // Reversed, the records no longer stand in time order. The check must still reach the
             // report's hash, so it cannot rely on the stored order.
             std::reverse(received.begin(), received.end());
             QSqlQuery query(archive.database());
             query.prepare(
                 QStringLiteral("UPDATE series SET records = ?, records_format = 1 WHERE id = 2"));
             query.addBindValue(compressRecords(encodeRecords(received)));
             ASSERT_TRUE(query.exec());
         },
         {},
         {}},
        {"a sample stored as series 2's edited",
         bySql({"UPDATE samples SET value = 5 WHERE channel = 1 AND time = '2026-03-01 01:30:00'"}),
         {seriesHash},
         {}},
        {"a sample series 2 shares with series 1 edited",
         bySql({"UPDATE samples SET value = 5 WHERE channel = 2 AND time = '2026-03-01 00:44:00'"}),
         {seriesHash},
         {rangeHash}},
        {"series 2's own value of a conflict edited",
         bySql({"UPDATE sample_conflicts SET value = 98"}),
         {seriesHash},
         {}},
        {"a sample of the range deleted",
         bySql({"DELETE FROM samples WHERE channel = 2 AND time = '2026-03-01 00:20:00'"}),
         {},
         {rangeHash}},
        {"a sample of series 2 deleted",
         bySql({"DELETE FROM samples WHERE channel = 2 AND time = '2026-03-01 01:00:00'"}),
         {"series 2's samples no longer hash to the report's data SHA-256 (1 sample time lost "
          "a value)"},
         {}},
        {"series 2 deleted",
         bySql({"DELETE FROM samples WHERE series_id = 2", "DELETE FROM sample_conflicts",
                "DELETE FROM series WHERE id = 2"}),
         {"series 2 is no longer in the archive"},
         {}},
        {"the anchored entry's details edited",
         bySql({"UPDATE audit_log SET details = '{}' WHERE id = 2"}),
         {"the archive's chain up to the report's entries was changed: audit entry 2: its "
          "content does not match its hash"},
         {"the archive's chain up to the report's entries was changed: audit entry 2: its "
          "content does not match its hash"}},
        {"the anchored entry removed",
         bySql({"DELETE FROM audit_log WHERE id = 2"}),
         {"the archive's chain does not hold the report's anchor (anchor of audit entry 2: the "
          "entry is missing (entries were deleted or the chain was rewritten))"},
         {"the archive's chain does not hold the report's anchor (anchor of audit entry 2: the "
          "entry is missing (entries were deleted or the chain was rewritten))"}},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        // The changes are destructive, so each case starts on a fresh backend; otherwise an
        // earlier case's edits would show up in the later ones.
        backend = std::make_unique<ArchiveBackend>(GetParam());
        ASSERT_TRUE(backend->ready());
        auto archive = filledArchive();
        // Taken before the change is applied, as a printed report would have been.
        const auto [series, range] = reportsOf(*archive);
        c.apply(*archive);
        for (const auto& [report, expected] :
             {std::pair{series, c.seriesReport}, std::pair{range, c.rangeReport}}) {
            const ReportCheckResult result = checkReport(*archive, report);
            EXPECT_EQ(result.outcome,
                      expected.empty() ? ReportCheckOutcome::Ok : ReportCheckOutcome::Changed)
                << report.dataSource.toStdString() << ": " << result.error.toStdString();
            // The whole list is compared in order, so an additional change named by checkReport
            // fails the case as well as a missing one.
            EXPECT_THAT(changesOf(result), ElementsAreArray(expected))
                << report.dataSource.toStdString();
        }
    }
}

// Here the archive stays as it was and the report is altered instead, which must be named in the
// same way.
TEST_P(ReportCheck, ValuesOfTheReportThatTheArchiveDoesNotHoldAreNamed) {
    auto archive = filledArchive();
    ReportMetadata report = reportsOf(*archive).first;
    // Series 2 is there and must not be named; series 7 was never imported.
    report.seriesIds = {2, 7};
    // Entry 2 is given entry 1's real hash: a hash that exists in the chain must still be refused
    // for another entry. The list is built before it is assigned, so signatures[0] still reads the
    // original hash.
    report.signatures = {{1, QString(64, QLatin1Char('e'))}, {2, report.signatures[0].hash}};
    report.signatures.push_back({9, QString(64, QLatin1Char('f'))});
    const ReportCheckResult result = checkReport(*archive, report);
    EXPECT_EQ(result.outcome, ReportCheckOutcome::Changed);
    // The hashes are read from the archive because the expected texts quote the present ones.
    const auto entries = archive->auditEntries().value();
    const std::string hash1 = entries[0].hash.toStdString();
    const std::string hash2 = entries[1].hash.toStdString();
    EXPECT_THAT(
        changesOf(result),
        ElementsAreArray(std::vector<std::string>{
            "series 7 is no longer in the archive",
            "the signature of audit entry 1: the entry's hash is now " + hash1 + ", not " +
                std::string(64, 'e'),
            "the signature of audit entry 2: the entry's hash is now " + hash2 + ", not " + hash1,
            "the signature of audit entry 9 is missing from the chain"}));
}

// The series id, hash, anchor and signatures stay filled in, so the outcome depends on dataSource
// alone. Such a report is NotArchived, which is neither Ok nor Changed.
TEST_P(ReportCheck, AReportOfDataOutsideTheArchiveHasNothingToCheck) {
    auto archive = filledArchive();
    ReportMetadata report = reportsOf(*archive).first;
    for (const char* source : {"", "file"}) {
        report.dataSource = QString::fromUtf8(source);
        const ReportCheckResult result = checkReport(*archive, report);
        EXPECT_EQ(result.outcome, ReportCheckOutcome::NotArchived);
        EXPECT_THAT(result.error.toStdString(),
                    ::testing::StartsWith("the report names no archived data"));
    }
}

KORVALO_ON_EVERY_ARCHIVE_BACKEND(ReportCheck);

} // namespace
} // namespace korvalo::testing
