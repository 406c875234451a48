// korvalo-cli archive and the archiving download, as a user runs them.
#include "support/archive/ArchiveCliTarget.h"
#include "support/archive/ArchiveFixture.h"
#include "support/archive/ArchiveTestData.h"
#include "support/core/CliRun.h"
#include "support/serial/SimProcess.h"

#include <gmock/gmock.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace korvalo::testing {
namespace {

using ::testing::HasSubstr;

// Data files of one recorder's memory, written where the test can hand them to the program.
QString writeDownloadFile(const QString& folder, const QString& name, int first, int last,
                          std::vector<int> channels = {1, 2},
                          const QString& type = QStringLiteral("TH-42")) {
    // A file name here gets its folder from the caller, so the program under test is handed a full
    // path whatever its working directory is.
    const QString path = QDir(folder).filePath(name);
    // The range includes both ends: 0 to 99 with the default two channels is 100 samples and 200
    // stored records. The title is fixed, so two files belong to different recorders only when
    // their type differs. The check is EXPECT because ASSERT needs a void function, so a failed
    // write marks the test as failed but still returns the path.
    EXPECT_TRUE(writeDataFile(path, viewOf(memoryDownload(first, last, std::move(channels),
                                                          QStringLiteral("Cold room 3"), type))));
    return path;
}

// Runs the real program against the archive of the current backend. SetUp turns the backend into
// the text for --archive and keeps it in archive, and archiveCli adds it to each command. Tests
// can also open backend->target() in process, which reaches the same data without going through
// the program.
class ArchiveCli : public ArchiveOnBackend {
protected:
    void SetUp() override {
        ArchiveOnBackend::SetUp();
        // A skip inside the base SetUp returns from that function alone. Without this check the
        // code below would go on and use the backend of a test that is already skipped.
        if (IsSkipped())
            return;
        if (!cliBuilt())
            GTEST_SKIP() << "korvalo-cli is not built";
        archive = archiveArgument(*backend);
        // Backends other than SQLite get their tables from an explicit migrate before the first
        // command. With SQLite the tests start straight away with import, which has to create the
        // archive file itself.
        if (!sqlite()) {
            const CliRun migrated = runCli({"archive", "migrate", "--archive", archive});
            ASSERT_EQ(migrated.exitCode, 0) << migrated.err.toStdString();
        }
    }
    // The list is taken by value because it is changed here: the command word goes in front and
    // the archive option at the end, so callers pass just the action and its own options.
    CliRun archiveCli(QStringList args) {
        args.prepend(QStringLiteral("archive"));
        args << QStringLiteral("--archive") << archive;
        return runCli(args);
    }
    QString archive;
};

TEST_P(ArchiveCli, ImportListExportVerifyAndAudit) {
    const QString first = writeDownloadFile(backend->folder(), "first.vrd", 0, 99);
    const QString second = writeDownloadFile(backend->folder(), "second.vrd", 50, 199);
    // Both files go through one command but are counted separately. The first brings 100 samples x
    // 2 channels = 200 records. The second brings 150 x 2 = 300, of which samples 50 .. 99 overlap
    // the first, so 100 are already stored and 200 are new.
    const CliRun imported = archiveCli({"import", first, second});
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    EXPECT_THAT(imported.out.toStdString(), HasSubstr("200 records, 200 new, 0 already stored"));
    EXPECT_THAT(imported.out.toStdString(), HasSubstr("300 records, 200 new, 100 already stored"));

    const CliRun recorders = archiveCli({"list"});
    ASSERT_EQ(recorders.exitCode, 0);
    EXPECT_THAT(recorders.out.toStdString(), HasSubstr("Cold room 3\tTH-42\t"));
    const CliRun series = archiveCli({"list", "--recorder", "Cold room 3"});
    ASSERT_EQ(series.exitCode, 0) << series.err.toStdString();
    EXPECT_THAT(series.out.toStdString(), HasSubstr("\tfile\tsecond.vrd\t"));
    EXPECT_EQ(series.out.count('\n'), 3);

    const QString out = QDir(backend->folder()).filePath("march.vrd");
    // A bound may be a time or just a date. The samples are a minute apart from midnight, so
    // 01:00:00 is sample 60, and a plain date as --to reaches to the end of that day, which keeps
    // the last sample, 199 at 03:19.
    const CliRun exported = archiveCli({"export", "--recorder", "Cold room 3", "--from",
                                        "2026-03-01 01:00:00", "--to", "2026-03-01", "-o", out});
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    const DataFileReadResult read = readDataFile(out);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.content.SampleCount, 140); // samples 60 .. 199
    EXPECT_EQ(read.content.SampleTime.front(), memoryTime(60));
    // The inner index counts channels from 0, so [1] is channel 2 of the last sample.
    EXPECT_EQ(read.content.SampleValue.back()[1], memoryValue(199, 2));
    const QString csv = QDir(backend->folder()).filePath("march.csv");
    // Without --from and --to the export has no bounds to check. It also has to succeed for the
    // audit count below, where it is the fourth entry.
    EXPECT_EQ(archiveCli({"export", "--recorder", "Cold room 3", "-o", csv}).exitCode, 0);
    EXPECT_TRUE(QFile::exists(csv));

    const CliRun verified = archiveCli({"verify"});
    EXPECT_EQ(verified.exitCode, 0) << verified.out.toStdString();
    // The overlap is stored once, so 200 distinct times x 2 channels make 400 samples, not the 500
    // records that were imported. The four audit entries are two imports and two exports; the two
    // list commands added none.
    EXPECT_THAT(verified.out.toStdString(), HasSubstr("ok: 2 series, 400 samples, 4 audit"));

    const CliRun audit = archiveCli({"audit", "--since", "2000-01-01"});
    ASSERT_EQ(audit.exitCode, 0);
    // Each entry ends with a newline, so a plain split would leave an empty last part and the size
    // would be 5.
    const QStringList entries = audit.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(entries.size(), 4);
    EXPECT_THAT(entries[0].toStdString(), HasSubstr("\timport\t"));
    // Entries come oldest first: indexes 0 and 1 are the imports, 2 is the export to march.vrd and
    // 3 the one to the CSV file.
    EXPECT_THAT(entries[2].toStdString(), HasSubstr("\texport\t{\"file\":"));
    // A --since later than every entry gives empty output, without a heading or a message.
    EXPECT_EQ(archiveCli({"audit", "--since", "2999-01-01"}).out, QString());
}

TEST_P(ArchiveCli, AFileImportedAgainStoresNothingAndSaysWhichSeriesHoldsIt) {
    const QString file = writeDownloadFile(backend->folder(), "a.vrd", 0, 9);
    ASSERT_EQ(archiveCli({"import", file}).exitCode, 0);
    const CliRun again = archiveCli({"import", file});
    // Importing a known file again counts as success, so a script that repeats an import does not
    // stop on it.
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_THAT(again.out.toStdString(), HasSubstr("a.vrd: imported again: series 1 holds its 20 "
                                                   "records"));
    // The repeat stores no samples but still leaves a trace, under a kind of its own that cannot
    // be mistaken for a first import.
    const CliRun audit = archiveCli({"audit"});
    EXPECT_THAT(audit.out.toStdString(), HasSubstr("\timported again\t{\"name\":\"a.vrd\""));
    // Ten samples x 2 channels are 20, and there is still one series: the repeat did not open a
    // second one.
    EXPECT_THAT(archiveCli({"verify"}).out.toStdString(), HasSubstr("ok: 1 series, 20 samples"));
}

TEST_P(ArchiveCli, VerifyExitsOneAndNamesTheFirstChangedItem) {
    ASSERT_EQ(archiveCli({"import", writeDownloadFile(backend->folder(), "a.vrd", 0, 9)}).exitCode,
              0);
    // This connection goes around the program: it edits the table directly, as someone with access
    // to the database could.
    Archive byHand(backend->target());
    ASSERT_TRUE(byHand.open());
    // Sample 3 of channel 1 is changed from 21.3 to 0 in the samples table alone. The records kept
    // with series 1 still hold 21.3, and verify finds the change by comparing the two.
    execByHand(byHand, QStringLiteral("UPDATE samples SET value = 0 WHERE channel = 1 AND "
                                      "time = '2026-03-01 00:03:00'"));
    const CliRun verified = archiveCli({"verify"});
    EXPECT_EQ(verified.exitCode, 1);
    EXPECT_THAT(verified.out.toStdString(),
                HasSubstr("changed: recorder 1 (TH-42 \"Cold room 3\"), channel 1 at "
                          "2026-03-01 00:03:00 is 0 in the samples but 21.3 in series 1's "
                          "records\n1 problem\n"));
}

TEST_P(ArchiveCli, ATitleOfSeveralRecordersAsksForTheType) {
    // Both files carry the title "Cold room 3", but the first is of type TH-42 and the second of
    // type T-10, so the archive holds two recorders with one title.
    ASSERT_EQ(archiveCli({"import", writeDownloadFile(backend->folder(), "a.vrd", 0, 9),
                          writeDownloadFile(backend->folder(), "b.vrd", 0, 9, {1}, "T-10")})
                  .exitCode,
              0);
    const CliRun ambiguous =
        archiveCli({"export", "--recorder", "Cold room 3", "-o", backend->folder() + "/x.vrd"});
    // The program does not pick one of the two. It stops with exit 2 and prints a ready --type
    // option for each candidate, and the export below succeeds by using one of them.
    EXPECT_EQ(ambiguous.exitCode, 2);
    EXPECT_THAT(ambiguous.err.toStdString(), HasSubstr("--type \"TH-42\""));
    EXPECT_THAT(ambiguous.err.toStdString(), HasSubstr("--type \"T-10\""));
    EXPECT_EQ(archiveCli({"export", "--recorder", "Cold room 3", "--type", "T-10", "-o",
                          backend->folder() + "/x.vrd"})
                  .exitCode,
              0);
    // A recorder that is not in the archive gives exit 1, which keeps it apart from the exit 2 of
    // an unclear title.
    EXPECT_EQ(archiveCli({"list", "--recorder", "Nobody"}).exitCode, 1);
    EXPECT_EQ(archiveCli({"export", "--recorder", "Cold room 3", "--from", "March", "-o",
                          backend->folder() + "/x.vrd"})
                  .exitCode,
              2);
    EXPECT_EQ(archiveCli({"export", "--recorder", "Cold room 3", "--to", "2026-02-29", "-o",
                          backend->folder() + "/x.vrd"})
                  .exitCode,
              2);
}

// Two PCs import overlapping downloads of one recorder at the same moment.
TEST_P(ArchiveCli, TwoProgramsImportingAtOnceStoreEverySampleOnceInOneChain) {
    QStringList firstFiles;
    QStringList secondFiles;
    // Each file holds 3000 samples and the ranges interlock. For part 0 the first program gets 0
    // .. 2999 and the second 1000 .. 3999; for part 3 they get 6000 .. 8999 and 7000 .. 9999.
    // Files overlap both within one program and between the two, and together they cover 0 .. 9999
    // without a gap.
    for (int part = 0; part < 4; ++part) {
        firstFiles << writeDownloadFile(backend->folder(), QStringLiteral("a%1.vrd").arg(part),
                                        part * 2000, part * 2000 + 2999);
        secondFiles << writeDownloadFile(backend->folder(), QStringLiteral("b%1.vrd").arg(part),
                                         part * 2000 + 1000, part * 2000 + 3999);
    }
    QProcess first;
    QProcess second;
    // start() does not wait for the program to end, so the two run side by side. runCli hands back
    // a finished run, which would put the imports one after the other.
    first.start(cliProgram(),
                QStringList{"archive", "import"} + firstFiles + QStringList{"--archive", archive});
    second.start(cliProgram(), QStringList{"archive", "import"} + secondFiles +
                                   QStringList{"--archive", archive});
    // Both programs must have ended before the archive is opened below, or the counts would be
    // taken in the middle of an import.
    ASSERT_TRUE(first.waitForFinished(60000));
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();

    Archive archiveNow(backend->target());
    ASSERT_TRUE(archiveNow.open());
    // 10000 distinct times x 2 channels. The eight files carry 48000 records in total, so a race
    // that stored an overlap twice would show up here.
    EXPECT_EQ(scalar(archiveNow, QStringLiteral("SELECT COUNT(*) FROM samples")), 2 * 10000);
    // Overlapping files hold the same value for the same time, so meeting a sample that the other
    // program has just stored must not count as a conflict.
    EXPECT_EQ(scalar(archiveNow, QStringLiteral("SELECT COUNT(*) FROM sample_conflicts")), 0);
    // One entry for each of the eight files, whichever program got there first.
    EXPECT_EQ(archiveNow.auditEntries()->size(), 8U);
    // Counting entries cannot show that their chain held together when two writers appended to it
    // in turn; verify goes through it and must have checked all eight.
    const VerifyReport report = archiveNow.verify();
    EXPECT_TRUE(report.ok) << report.firstProblem.toStdString();
    EXPECT_EQ(report.auditEntriesChecked, 8);
    // Empty bounds load the whole range. SampleCount counts times, not values, so it is 10000 here
    // and not the 20000 rows counted above.
    EXPECT_EQ(archiveNow.loadRange(1, {}, {})->content.SampleCount, 10000);
}

// A TEST_P body does not run until its suite is given parameters, so a new test in this fixture
// needs no list of backends of its own.
KORVALO_ON_EVERY_ARCHIVE_BACKEND(ArchiveCli);

TEST(ArchiveCliConfiguration, APasswordInArchiveConfIsRefused) {
    if (!cliBuilt())
        GTEST_SKIP() << "korvalo-cli is not built";
    QTemporaryDir folder;
    const QString conf = folder.filePath("archive.conf");
    QFile file(conf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[archive]\ndriver=postgresql\ndatabase=k\npassword=secret\n");
    // Closing writes out the buffered text. The copy made below could otherwise be empty.
    file.close();
    // The program's configuration search finds archive.conf in the user's folder.
    const QString userFolder = QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath("korvalo");
    QDir().mkpath(userFolder);
    // QFile::copy does not overwrite, so a file left by an earlier run would make the copy fail.
    QFile::remove(QDir(userFolder).filePath("archive.conf"));
    ASSERT_TRUE(QFile::copy(conf, QDir(userFolder).filePath("archive.conf")));
    const CliRun run = runCli({"archive", "list"});
    // Removed before the checks, so that a failed check cannot leave a refused configuration
    // behind for the tests that follow.
    QFile::remove(QDir(userFolder).filePath("archive.conf"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.err.toStdString(), HasSubstr("password= is not accepted"));
}

TEST(ArchiveCliDownload, ADownloadIsArchivedUnlessTold) {
    SimProcess sim;
    // The order matters: the simulator is not started when the program is not built.
    if (!cliBuilt() || !sim.start({"--words", "640", "--start", "2006-05-07 08:00:00"}))
        GTEST_SKIP() << "korvalo-cli or korvalo-sim is not built";
    QTemporaryDir folder;
    const QString archivePath = folder.filePath("downloads.sqlite");
    // The archive is named through the environment that the child process inherits, as neither
    // download passes --archive.
    qputenv("KORVALO_ARCHIVE", archivePath.toUtf8());
    const QString type = QStringLiteral("KV-TH2 Temp/Humidity");
    const CliRun kept = runCli({"download", "--port", sim.path(), "--type", type, "--from", "2",
                                "--to", "3", "-o", folder.filePath("a.vrd")});
    // The variable is still set for this run, so --no-archive is the one thing that keeps it out.
    // It reads segment 0, which the first download did not touch, so storing it would show as a
    // second series.
    const CliRun notKept = runCli({"download", "--port", sim.path(), "--type", type, "--from", "0",
                                   "--to", "0", "-o", folder.filePath("b.vrd"), "--no-archive"});
    // Unset before the first ASSERT, which would leave the test early and pass the variable on to
    // later tests.
    qunsetenv("KORVALO_ARCHIVE");
    ASSERT_EQ(kept.exitCode, 0) << kept.err.toStdString();
    ASSERT_EQ(notKept.exitCode, 0) << notKept.err.toStdString();
    EXPECT_THAT(kept.err.toStdString(), HasSubstr("archived in"));

    ArchiveTarget target;
    target.path = archivePath;
    Archive archive(target);
    ASSERT_TRUE(archive.open());
    const auto recorders = archive.recorders();
    ASSERT_EQ(recorders.size(), 1U);
    EXPECT_EQ(recorders[0].typeName, type);
    const auto series = archive.series(recorders[0].id);
    ASSERT_EQ(series.size(), 1U);
    EXPECT_EQ(series[0].source, QStringLiteral("download"));
    // The recording starts at 08:00 and the download at segment 2. The first time is 128 minutes
    // later, so each of the two skipped segments covers 64 minutes.
    EXPECT_EQ(series[0].firstTime, QStringLiteral("2006-05-07 10:08:00"));
    // --to is inclusive: segments 2 and 3 are two segments of 128, which makes 256.
    EXPECT_EQ(series[0].sampleCount, 2 * 128);
    const auto entries = archive.auditEntries();
    ASSERT_EQ(entries->size(), 2U);
    // The download is the second of the two entries; the first is not looked at here.
    EXPECT_EQ((*entries)[1].kind, QStringLiteral("download"));
    EXPECT_EQ((*entries)[1].details.value("segments").toString(), QStringLiteral("2 .. 3"));
    EXPECT_TRUE(archive.verify().ok);
}

// A data file that cannot be written does not cost the download: it is archived all the same.
// Exit 1 when the file failed (whatever the archive did), 3 when only the archive did.
TEST(ArchiveCliDownload, AFailedFileOrArchiveIsNamedAndNothingDownloadedIsLost) {
    SimProcess sim;
    if (!cliBuilt() || !sim.start({"--words", "640", "--start", "2006-05-07 08:00:00"}))
        GTEST_SKIP() << "korvalo-cli or korvalo-sim is not built";
    QTemporaryDir folder;
    const QString notADatabase = folder.filePath("not_a_database.sqlite");
    QFile junk(notADatabase);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // An SQLite file begins with a fixed header text. A file full of x has none, so it exists and
    // can be read but cannot be opened as a database.
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    // The four rows cover each mix of a working and a failing target. When both fail, the exit
    // code is that of the file, 1, while the message checked is that of the archive. A %1 in says
    // stands for the output path.
    const struct {
        const char* name;
        bool fileWritable;
        bool archiveWorks;
        int exitCode;
        const char* says;
    } cases[] = {
        {"both", true, true, 0, "0 already stored, 0 conflicts"},
        {"file_fails", false, true, 1, "korvalo-cli download: %1: "},
        {"archive_fails", true, false, 3, "korvalo-cli download: archive: "},
        {"both_fail", false, false, 1, "korvalo-cli download: archive: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has an archive of its own. With a shared one the second download would meet
        // stored samples, and the counts would depend on the order of the cases.
        const QString archivePath = folder.filePath(QStringLiteral("%1.sqlite").arg(c.name));
        // The failure comes from a folder that does not exist. Unlike a read-only file, this also
        // fails when the tests run as root.
        const QString out = c.fileWritable
                                ? folder.filePath(QStringLiteral("%1.vrd").arg(c.name))
                                : folder.filePath(QStringLiteral("missing/%1.vrd").arg(c.name));
        qputenv("KORVALO_ARCHIVE", (c.archiveWorks ? archivePath : notADatabase).toUtf8());
        const CliRun run = runCli({"download", "--port", sim.path(), "--type",
                                   "KV-TH2 Temp/Humidity", "--from", "2", "--to", "3", "-o", out});
        qunsetenv("KORVALO_ARCHIVE");
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        EXPECT_THAT(run.err.toStdString(),
                    HasSubstr(QString::fromLatin1(c.says).replace("%1", out).toStdString()));
        EXPECT_EQ(QFileInfo::exists(out), c.fileWritable);
        // Applies to both_fail too, whose row names just the archive message: the reason for the
        // file must be printed beside it.
        if (!c.fileWritable) {
            EXPECT_THAT(run.err.toStdString(),
                        HasSubstr(QStringLiteral("korvalo-cli download: %1: No such file or "
                                                 "directory")
                                      .arg(out)
                                      .toStdString()));
        }
        // There is no archive to look into in these cases. For file_fails the checks below do run,
        // and they show that the download was stored although its file was not written.
        if (!c.archiveWorks)
            continue;
        ArchiveTarget target;
        target.path = archivePath;
        Archive archive(target);
        ASSERT_TRUE(archive.open());
        const auto recorders = archive.recorders();
        ASSERT_EQ(recorders.size(), 1U);
        const auto series = archive.series(recorders[0].id);
        ASSERT_EQ(series.size(), 1U);
        EXPECT_EQ(series[0].sampleCount, 2 * 128);
        EXPECT_THAT(run.err.toStdString(), HasSubstr("archived in"));
    }
}

// convert to an export and print write the audit entries the window writes for them.
TEST(ArchiveCliOutputs, AnExportAndAPrintoutAreAuditEntriesUnlessTold) {
    if (!cliBuilt())
        GTEST_SKIP() << "korvalo-cli is not built";
    QTemporaryDir folder;
    const QString archivePath = folder.filePath("outputs.sqlite");
    const QString input = writeDownloadFile(folder.path(), "in.vrd", 0, 9);
    const QString csv = folder.filePath("out.csv");
    const QString pdf = folder.filePath("out.pdf");
    qputenv("KORVALO_ARCHIVE", archivePath.toUtf8());
    // The elements of a braced list are evaluated from left to right, so the programs run in this
    // order and the audit entries can be compared by index below.
    const CliRun runs[] = {
        runCli({"convert", input, csv}),
        runCli({"convert", input, folder.filePath("copy.vrd")}), // a save, not an export
        runCli({"convert", input, folder.filePath("quiet.txt"), "--no-archive"}),
        runCli({"print", input, "--graph", "-o", pdf}),
        runCli({"print", input, "--sheet", "-o", folder.filePath("quiet.pdf"), "--no-archive"}),
    };
    qunsetenv("KORVALO_ARCHIVE");
    for (const CliRun& run : runs) {
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        // Writing an audit entry is silent when it works, so any mention of the archive on the
        // error stream means that something went wrong.
        EXPECT_THAT(run.err.toStdString(), ::testing::Not(HasSubstr("archive")));
    }

    ArchiveTarget target;
    target.path = archivePath;
    Archive archive(target);
    ASSERT_TRUE(archive.open());
    const auto entries = archive.auditEntries();
    ASSERT_TRUE(entries);
    // Five runs but two entries: the copy to .vrd is a save, and the two quiet runs pass
    // --no-archive.
    ASSERT_EQ(entries->size(), 2U);
    const struct {
        const char* kind;
        QString file;
        const char* form;
    } expected[] = {{"export", csv, "csv"}, {"print", pdf, "graph"}};
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].kind);
        const AuditEntry& entry = (*entries)[i];
        EXPECT_EQ(entry.kind, QLatin1String(expected[i].kind));
        // The entry holds the absolute path, so it still says where the file went when the program
        // was started in another folder.
        EXPECT_EQ(entry.details.value("file").toString(),
                  QFileInfo(expected[i].file).absoluteFilePath());
        EXPECT_EQ(entry.details.value("form").toString(), QLatin1String(expected[i].form));
        EXPECT_EQ(entry.details.value("recorder").toString(), QStringLiteral("Cold room 3"));
        // This counts sample times: the ten samples of two channels are 10 here, not 20.
        EXPECT_EQ(entry.details.value("samples").toInt(), 10);
    }
    EXPECT_TRUE(archive.verify().ok);
}

} // namespace
} // namespace korvalo::testing
