// korvalo-cli report, then verify-report on what it wrote: ok while the archive holds the data
// as it was, "changed" once a sample is edited (on SQLite and PostgreSQL).
#include "support/archive/ArchiveCliTarget.h"
#include "support/archive/ArchiveFixture.h"
#include "support/archive/ArchiveTestData.h"
#include "support/core/CliRun.h"

#include <gmock/gmock.h>

#include <QDir>
#include <QFile>

namespace korvalo::testing {
namespace {

// Makes release reports from archived data, checks that verify-report accepts them, then edits one
// sample directly in the database and checks that the same PDFs are now called changed. The
// commands get no archive argument: SetUp writes the default configuration file they look up, and
// TearDown removes it. The reports must all be made before the edit, since each is compared with
// the data as it stood when it was printed.
class ReleaseReportRoundTrip : public ArchiveOnBackend {
protected:
    void SetUp() override {
        ArchiveOnBackend::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be asked for here
        // before the backend is used.
        if (IsSkipped())
            return;
        if (!cliBuilt())
            GTEST_SKIP() << "korvalo-cli is not built";
        // The test's archive as archive.conf's [archive]: both commands find it on their own.
        writeDefaultArchiveConf(*backend);
        if (!sqlite()) {
            ASSERT_EQ(runCli({"archive", "migrate"}).exitCode, 0);
        }
    }
    // Runs after a skipped SetUp as well, where there may be no file to remove; otherwise later
    // tests would find this archive.
    void TearDown() override { QFile::remove(defaultArchiveConfPath()); }

    QString file(const QString& name) const { return QDir(backend->folder()).filePath(name); }
};

TEST_P(ReleaseReportRoundTrip, OkUntilASampleIsEditedThenChanged) {
    ASSERT_TRUE(writeDataFile(file("a.vrd"), viewOf(memoryDownload(0, 59))));
    ASSERT_EQ(runCli({"archive", "import", file("a.vrd")}).exitCode, 0);
    const struct {
        const char* name;
        QStringList data;
        const char* changed;
    } reports[] = {
        {"series",
         {"--series", "1"},
         "changed: series 1's samples no longer hash to the "
         "report's data SHA-256\n"},
        {"recorder",
         {"--recorder", "Cold room 3", "--from", memoryTime(20), "--to", memoryTime(39)},
         "changed: the samples of \"Cold room 3\" from 2026-03-01 00:20:00 to 2026-03-01 "
         "00:39:00 no longer hash to the report's data SHA-256\n"},
    };
    for (const auto& r : reports) {
        SCOPED_TRACE(r.name);
        const QString pdf = file(QStringLiteral("%1.pdf").arg(QLatin1String(r.name)));
        const CliRun made = runCli(QStringList{"report"} + r.data + QStringList{"-o", pdf});
        ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
        const CliRun ok = runCli({"verify-report", pdf});
        EXPECT_EQ(ok.exitCode, 0) << ok.err.toStdString();
        EXPECT_EQ(ok.out, QStringLiteral("ok\n"));
    }

    // Minute 25 lies in series 1 and also between minutes 20 and 39, so this one edit touches the
    // data of both reports.
    execByHand(*openMigrated(), QStringLiteral("UPDATE samples SET value = 5 WHERE channel = 1 "
                                               "AND time = '%1'")
                                    .arg(memoryTime(25)));
    for (const auto& r : reports) {
        SCOPED_TRACE(r.name);
        const CliRun changed =
            runCli({"verify-report", file(QStringLiteral("%1.pdf").arg(QLatin1String(r.name)))});
        EXPECT_EQ(changed.exitCode, 1) << changed.err.toStdString();
        // The whole output is compared, line end included, so the command may print nothing
        // besides this verdict.
        EXPECT_EQ(changed.out, QString::fromUtf8(r.changed));
    }
}

KORVALO_ON_EVERY_ARCHIVE_BACKEND(ReleaseReportRoundTrip);

} // namespace
} // namespace korvalo::testing
