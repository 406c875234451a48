// korvalo-cli report: its usage errors, and the release report of a file, an archived series and
// a recorder's archived range, with the values of its XMP packet and its audit entry (on SQLite
// and PostgreSQL).
#include "support/archive/ArchiveCliTarget.h"
#include "support/archive/ArchiveFixture.h"
#include "support/archive/ArchiveTestData.h"
#include "support/core/CliRun.h"
#include "support/core/PdfText.h"

#include "core/archive/DatasetDigest.h"
#include "core/report/PdfXmp.h"
#include "core/report/ReportMetadata.h"

#include <gmock/gmock.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

namespace korvalo::testing {
namespace {

using ::testing::HasSubstr;

// Checks korvalo-cli report through what it leaves behind: exit code and error text, the metadata
// packet and words of the PDF, and the newest entry of the archive's audit log. The plain tests
// work on a data file in a temporary folder, mostly with the archive switched off. The
// ReportArchiveCli tests first import two adjacent downloads and then ask for the same data by
// file, by series and by recorder range. Expected digests are computed from the generated samples,
// not read from the program.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Works on the PDF's raw bytes, apart from the text reading the tests also do. A file that cannot
// be opened reaches the parser as empty bytes.
std::optional<report::ReportMetadata> metadataOf(const QString& pdf) {
    return report::parseReportXmp(report::xmpPacketOfPdf(readAll(pdf)));
}

// A profile with a level the memory's channel 1 (21 + i / 10 °C) is above from sample 21 on.
QString profilesFile(const QString& folder) {
    // With 21 + i / 10, sample 20 is exactly 23.0 and not above the level, while sample 21 is
    // 23.1. Each call writes the file anew and returns its path; the local QFile closes on return,
    // so the text is on disk before the program reads it.
    const QString path = QDir(folder).filePath(QStringLiteral("profiles.conf"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("[profile Cold chain]\nch1_high1 = 23.00\nch1_high1_allowance = single 5\n");
    return path;
}

TEST(ReportCli, UsageErrorsSayWhatIsWrong) {
    if (!cliBuilt())
        GTEST_SKIP() << "korvalo-cli is not built";
    QTemporaryDir folder;
    const QString data = folder.filePath(QStringLiteral("a.vrd"));
    ASSERT_TRUE(writeDataFile(data, viewOf(memoryDownload(0, 9))));
    const QString out = folder.filePath(QStringLiteral("r.pdf"));
    // Each error is only a part of the expected message, enough to tell which rule refused the
    // arguments.
    const struct {
        QStringList args;
        const char* error;
    } cases[] = {
        {{"-o", out}, "name the data: one FILE.vrd, --series ID or --recorder TITLE"},
        {{data, "--series", "1", "-o", out}, "name the data"},
        {{data, data, "-o", out}, "name the data"},
        {{data}, "-o report.pdf is needed"},
        {{data, "--type", "TH-42", "-o", out}, "--type goes with --recorder"},
        {{"--series", "x", "-o", out}, "--series takes a series id"},
        {{"--series", "1", "--no-archive", "-o", out}, "--no-archive goes with a data file only"},
        {{data, "--from", "yesterday", "-o", out}, "--from"},
        {{data, "--channels", "3", "--no-archive", "-o", out},
         "--channels must list channels 1 to 2"},
        {{data, "--profile", "Nothing", "--profiles", profilesFile(folder.path()), "--no-archive",
          "-o", out},
         "no profile named \"Nothing\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun run = runCli(QStringList{"report"} + c.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_THAT(run.err.toStdString(), HasSubstr(c.error));
        // All cases name the same output, so a report written despite the error would show up here
        // and in the cases after it.
        EXPECT_FALSE(QFileInfo::exists(out));
    }
    // A data file that does not exist is a failure of the run and not of the usage, hence exit
    // code 1 where the cases above give 2.
    const CliRun missing =
        runCli({"report", folder.filePath("none.vrd"), "--no-archive", "-o", out});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_THAT(missing.err.toStdString(), HasSubstr("none.vrd: no such file"));
}

TEST(ReportCli, AFileNotArchivedGivesTheReportOfItsRangeWithoutArchiveValues) {
    if (!cliBuilt())
        GTEST_SKIP() << "korvalo-cli is not built";
    QTemporaryDir folder;
    const QString data = folder.filePath(QStringLiteral("a.vrd"));
    const DataFileContent content = memoryDownload(0, 59);
    ASSERT_TRUE(writeDataFile(data, viewOf(content)));
    const QString out = folder.filePath(QStringLiteral("r.pdf"));
    // The file holds minutes 0 to 59 but only 10 to 49 are asked for, which lets the checks below
    // tell the digest's extent from the range's.
    const CliRun run = runCli({"report", data, "--profiles", profilesFile(folder.path()),
                               "--profile", "Cold chain", "--from", memoryTime(10), "--to",
                               memoryTime(49), "--no-archive", "-o", out});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const std::optional<report::ReportMetadata> m = metadataOf(out);
    ASSERT_TRUE(m);
    // The digest names the whole file; the range, what was analysed.
    EXPECT_EQ(m->dataSha256, datasetSha256(viewOf(content)));
    EXPECT_EQ(m->rangeFrom, memoryTime(10));
    EXPECT_EQ(m->rangeTo, memoryTime(49));
    EXPECT_EQ(m->profile, "Cold chain");
    EXPECT_EQ(m->recorderTitle, "Cold room 3");
    // QString compares null and empty as equal, so this holds for a value left out as well as for
    // an empty one.
    EXPECT_EQ(m->dataSource, QString());
    EXPECT_TRUE(m->seriesIds.empty());
    EXPECT_EQ(m->archiveAnchor, QString());
    const test::PdfText text = test::readPdfText(out);
    ASSERT_GE(text.pages, 2);
    // Samples 21 .. 49 of the range are above 23 °C: 29 minutes, over the 5 allowed.
    EXPECT_FALSE(text.find(1, QStringLiteral("Alarm")).empty());
    EXPECT_FALSE(text.find(1, QStringLiteral("0:29:00,")).empty());
    EXPECT_TRUE(text.find(1, QStringLiteral("anchor:")).empty());
}

// Gives the tests an archive that the program finds through the default configuration file. The
// file has to be written before the migrate call, which names no archive itself.
class ReportArchiveCli : public ArchiveOnBackend {
protected:
    void SetUp() override {
        ArchiveOnBackend::SetUp();
        if (IsSkipped())
            return;
        if (!cliBuilt())
            GTEST_SKIP() << "korvalo-cli is not built";
        writeDefaultArchiveConf(*backend);
        if (!sqlite()) {
            ASSERT_EQ(runCli({"archive", "migrate"}).exitCode, 0);
        }
    }
    void TearDown() override { QFile::remove(defaultArchiveConfPath()); }

    QString file(const QString& name) const { return QDir(backend->folder()).filePath(name); }

    // The newest audit entry.
    AuditEntry lastEntry() {
        // Opens the archive anew on each call, so that it sees what the separately run program has
        // just written.
        auto archive = openMigrated();
        const auto entries = archive->auditEntries();
        EXPECT_TRUE(entries && !entries->empty());
        // With no entries this returns a blank one: the expectation above has already failed, and
        // the caller's comparisons fail too instead of reading past the end.
        return entries && !entries->empty() ? entries->back() : AuditEntry{};
    }
};

TEST_P(ReportArchiveCli, ArchivedDataIsNamedInTheReportAndLogged) {
    const DataFileContent first = memoryDownload(0, 29);
    const DataFileContent second = memoryDownload(30, 59);
    ASSERT_TRUE(writeDataFile(file("a.vrd"), viewOf(first)));
    ASSERT_TRUE(writeDataFile(file("b.vrd"), viewOf(second)));
    // The import order fixes the ids the cases rely on: a.vrd becomes series 1 and b.vrd series 2.
    ASSERT_EQ(runCli({"archive", "import", file("a.vrd"), file("b.vrd")}).exitCode, 0);

    // The file case passes only a path, so the program must recognize series 1 by the data itself.
    // The recorder case takes minutes 20 to 29 from series 1 and 30 to 39 from series 2, and its
    // digest must equal that of a single download of minutes 20 to 39.
    const struct {
        const char* name;
        QStringList args;
        QString source;
        std::vector<qint64> series;
        QString digest;
        QString from, to;
    } cases[] = {
        {"file",
         {file("a.vrd")},
         "series",
         {1},
         datasetSha256(viewOf(first)),
         memoryTime(0),
         memoryTime(29)},
        {"series",
         {"--series", "2"},
         "series",
         {2},
         datasetSha256(viewOf(second)),
         memoryTime(30),
         memoryTime(59)},
        // A range across both series: its samples are the whole dataset.
        {"recorder",
         {"--recorder", "Cold room 3", "--type", "TH-42", "--from", memoryTime(20), "--to",
          memoryTime(39)},
         "recorder",
         {1, 2},
         datasetSha256(viewOf(memoryDownload(20, 39))),
         memoryTime(20),
         memoryTime(39)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString out = file(QStringLiteral("%1.pdf").arg(QLatin1String(c.name)));
        const CliRun run = runCli(QStringList{"report"} + c.args + QStringList{"-o", out});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const std::optional<report::ReportMetadata> m = metadataOf(out);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->dataSource, c.source);
        EXPECT_EQ(m->seriesIds, c.series);
        EXPECT_EQ(m->dataSha256, c.digest);
        EXPECT_EQ(m->rangeFrom, c.from);
        EXPECT_EQ(m->rangeTo, c.to);
        ASSERT_TRUE(parseAnchorLine(m->archiveAnchor).anchor) << m->archiveAnchor.toStdString();
        // Its footer says the same, and the archive has the entry of the report.
        const test::PdfText text = test::readPdfText(out);
        EXPECT_FALSE(text.find(text.pages, m->dataSha256).empty());
        // Read inside the loop, right after the run, because only then is this case's report the
        // newest entry.
        const AuditEntry entry = lastEntry();
        EXPECT_EQ(entry.kind, QStringLiteral("report"));
        EXPECT_EQ(entry.details.value("data_sha256").toString(), c.digest);
        EXPECT_EQ(entry.details.value("from").toString(), c.from);
        EXPECT_EQ(entry.details.value("series").toArray().size(), qsizetype(c.series.size()));
        EXPECT_EQ(entry.details.value("file").toString(), out);
    }

    // Data the archive does not hold: no archive values and no entry.
    const qint64 entries = openMigrated()->auditEntries()->size();
    // Minutes 0 to 28 are series 1 without its last sample. The lookup is not switched off here,
    // so this shows that a near match does not count as archived data.
    ASSERT_TRUE(writeDataFile(file("c.vrd"), viewOf(memoryDownload(0, 28))));
    const CliRun run = runCli({"report", file("c.vrd"), "-o", file("c.pdf")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(metadataOf(file("c.pdf"))->dataSource, QString());
    // Compared with the count taken just before the run, as the reports above have already added
    // entries.
    EXPECT_EQ(openMigrated()->auditEntries()->size(), size_t(entries));

    // Only series 1 and 2 exist. The id is well formed, so this ends with exit code 1 and not as a
    // usage error.
    const CliRun unknown = runCli({"report", "--series", "99", "-o", file("x.pdf")});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_THAT(unknown.err.toStdString(), HasSubstr("series 99 is not in the archive"));
}

KORVALO_ON_EVERY_ARCHIVE_BACKEND(ReportArchiveCli);

} // namespace
} // namespace korvalo::testing
