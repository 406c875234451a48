// korvalo-cli verify-report: a release report's values against the archive, on SQLite and
// PostgreSQL: ok, then "changed" once a sample is edited; and the reports it cannot check.
#include "support/archive/ArchiveCliTarget.h"
#include "support/archive/ArchiveFixture.h"
#include "support/archive/ArchiveTestData.h"
#include "support/core/CliRun.h"
#include "support/core/HandMadePdf.h"

#include "core/archive/DatasetDigest.h"
#include "core/report/ReportMetadata.h"

#include <gmock/gmock.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace korvalo::testing {
namespace {

using report::ReportMetadata;
using ::testing::HasSubstr;

// Returns the path so a call can stand where a file name is needed. The check is EXPECT because
// ASSERT works only in functions returning void. QFile closes, and so flushes, when the function
// ends, before the CLI reads the file.
QString writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

CliRun verifyReport(const QString& pdf, const QStringList& more = {}) {
    return runCli(QStringList{QStringLiteral("verify-report"), pdf} + more);
}

class VerifyReportCli : public ArchiveOnBackend {
protected:
    void SetUp() override {
        // A GTEST_SKIP in the base SetUp returns from that function only, so the skipped state has
        // to be asked for before going on here.
        ArchiveOnBackend::SetUp();
        if (!IsSkipped() && !cliBuilt())
            GTEST_SKIP() << "korvalo-cli is not built";
    }
};

TEST_P(VerifyReportCli, OkUntilASampleOfTheSeriesIsEdited) {
    ReportMetadata report;
    report.recorderType = QStringLiteral("TH-42");
    report.recorderTitle = QStringLiteral("Cold room 3");
    report.dataSource = QStringLiteral("series");
    // Set before the import, so the test relies on the archive giving its first series the id 1.
    report.seriesIds = {1};
    // Hashed from the in-memory download with the same range, 0 to 49, as the import below; the
    // first run is ok only if the archived samples give the same digest.
    report.dataSha256 = datasetSha256(viewOf(memoryDownload(0, 49)));
    {
        auto archive = openMigrated();
        ASSERT_TRUE(archive->importSeries(downloadSeries(0, 49)));
        // Read after the import, so the anchor is that of an archive already holding the series.
        // The block then drops this handle before the CLI opens the archive.
        report.archiveAnchor = anchorLine(archive->headAnchor().value());
    }
    const QString pdf =
        writeFile(QDir(backend->folder()).filePath(QStringLiteral("report.pdf")),
                  handMadePdf(report::reportXmpPacket(report), PdfStreamForm::Deflated));
    const QStringList archive{QStringLiteral("--archive"), archiveArgument(*backend)};

    const CliRun ok = verifyReport(pdf, archive);
    EXPECT_EQ(ok.exitCode, 0) << ok.err.toStdString();
    EXPECT_EQ(ok.out, QStringLiteral("ok\n"));

    // Changes the stored value by SQL and leaves the PDF as it was, so the digest in the report no
    // longer fits the samples.
    execByHand(*openMigrated(), QStringLiteral("UPDATE samples SET value = 5 WHERE channel = 2 "
                                               "AND time = '2026-03-01 00:07:00'"));
    const CliRun changed = verifyReport(pdf, archive);
    EXPECT_EQ(changed.exitCode, 1) << changed.err.toStdString();
    EXPECT_EQ(changed.out, QStringLiteral("changed: series 1's samples no longer hash to the "
                                          "report's data SHA-256\n"));
}

// A TEST_P suite runs only once it is instantiated with its parameters.
KORVALO_ON_EVERY_ARCHIVE_BACKEND(VerifyReportCli);

TEST(VerifyReportCliFiles, ReportsItCannotCheckSaySo) {
    if (!cliBuilt())
        GTEST_SKIP() << "korvalo-cli is not built";
    QTemporaryDir folder;
    ReportMetadata ofAFile;
    // As long as a real SHA-256 in hex, but with no series ids or anchor beside it, so there is
    // nothing to look up.
    ofAFile.dataSha256 = QString(64, QLatin1Char('a'));
    const QString unarchived = writeFile(folder.filePath(QStringLiteral("file.pdf")),
                                         handMadePdf(report::reportXmpPacket(ofAFile)));
    const QString bare = writeFile(folder.filePath(QStringLiteral("bare.pdf")), handMadePdf({}));
    struct Case {
        const char* name;
        QStringList arguments;
        int exitCode;
        const char* out;
        const char* err;
    };
    const Case cases[] = {
        {"a report of a file outside the archive",
         {unarchived},
         1,
         "the report names no archived data\n",
         ""},
        {"a PDF without a report's values",
         {bare},
         2,
         "",
         "korvalo-cli verify-report: %1 holds no report values (no Korvalo XMP metadata)\n"},
        {"no such file",
         {folder.filePath(QStringLiteral("none.pdf"))},
         1,
         "",
         "korvalo-cli verify-report: %1: no such file\n"},
        {"no report named", {}, 2, "", "korvalo-cli verify-report: one report file is needed\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Calls runCli directly because the last case passes no file at all, which verifyReport
        // cannot express.
        const CliRun run = runCli(QStringList{QStringLiteral("verify-report")} + c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.out, QString::fromUtf8(c.out));
        const QString err = QString::fromUtf8(c.err);
        // Only the start of the error text is compared, so more may follow it. The path replaces
        // %1 only where there is both an argument and a placeholder: first() needs a non-empty
        // list, and arg() warns when it finds no placeholder.
        EXPECT_THAT(
            run.err.toStdString(),
            ::testing::StartsWith((c.arguments.isEmpty() || !err.contains(QStringLiteral("%1"))
                                       ? err
                                       : err.arg(c.arguments.first()))
                                      .toStdString()));
    }
}

} // namespace
} // namespace korvalo::testing
