// korvalo-cli archive and the SQLite file itself: a damaged file is told apart from a changed
// one and never written; reading commands verify a copy on read-only media; a path in a folder
// that is not there is refused.
#include "support/archive/ArchiveTestData.h"
#include "support/archive/DamagedFile.h"
#include "support/core/CliRun.h"

#include "core/archive/Archive.h"
#include "core/files/DataFile.h"

#include <gmock/gmock.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace korvalo::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Works on one SQLite file in a temporary folder that is new for each test. SetUp chooses the path
// but creates no file: fill() does that through a real import, and the test for missing files
// relies on its absence. archiveCli and the in-process Archive address the same path, so a test
// can alter the file between two commands and see what the program makes of it.
class ArchiveFileCli : public ::testing::Test {
protected:
    void SetUp() override {
        if (!cliBuilt())
            GTEST_SKIP() << "korvalo-cli is not built";
        ASSERT_TRUE(folder.isValid());
        archive = folder.filePath(QStringLiteral("archive.sqlite"));
    }

    // Files with adjoining ranges extend one another: 0 .. 2999 followed by 3000 .. 3099 brings
    // samples that the archive does not have yet.
    QString dataFile(const QString& name, int first, int last) const {
        const QString path = folder.filePath(name);
        EXPECT_TRUE(writeDataFile(path, viewOf(memoryDownload(first, last))));
        return path;
    }

    // An archive of a few hundred pages: one download of 3000 samples x 2 channels.
    void fill() {
        const CliRun imported =
            runCli({"archive", "import", dataFile("a.vrd", 0, 2999), "--archive", archive});
        ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    }

    CliRun archiveCli(const QStringList& args) const {
        return runCli(QStringList{QStringLiteral("archive")} + args +
                      QStringList{QStringLiteral("--archive"), archive});
    }

    QTemporaryDir folder;
    QString archive;
};

TEST_F(ArchiveFileCli, ADamagedFileIsReportedAsDamagedAndNeverWritten) {
    const struct {
        const char* name;
        std::function<std::vector<int>(int pages)> pages;
    } cases[] = {
        {"random pages overwritten",
         [](int pages) {
             // The pages are picked by the page count, not drawn at random: a file of 300 pages
             // loses pages 3, 150 and 300. Pages count from 1, and page 1 with the header is left
             // to the second case.
             return std::vector<int>{3, pages / 2, pages};
         }},
        {"the header page overwritten", [](int) { return std::vector<int>{1}; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file of the previous round is damaged, and an import into it would be refused, so
        // each case starts from a new one.
        QFile::remove(archive);
        fill();
        const int pages = sqlitePageCount(archive);
        // Keeps the three page numbers apart: with 11 pages they are 3, 5 and 11, while a file of
        // 6 pages would give 3 twice.
        ASSERT_GT(pages, 10);
        overwriteSqlitePages(archive, c.pages(pages));
        // Taken after the damage and before any command, so a single byte written by verify or
        // import changes the digest.
        const QByteArray damaged = fileDigest(archive);

        const CliRun verified = archiveCli({"verify"});
        // Exit 3 stands for a damaged file and exit 1 for changed content, so a script can tell a
        // failing disk from an edited archive.
        EXPECT_EQ(verified.exitCode, 3) << verified.out.toStdString();
        EXPECT_THAT(verified.out.toStdString(), HasSubstr("damaged: " + archive.toStdString()));
        EXPECT_THAT(verified.out.toStdString(), Not(HasSubstr("changed: ")));
        EXPECT_THAT(verified.out.toStdString(), HasSubstr(" problem"));
        // Kept for the import below, which must give the same finding as its reason for refusing.
        const QString firstLine = verified.out.section(QLatin1Char('\n'), 0, 0);

        // These samples follow the stored ones, so the import really has something to write and
        // cannot pass by finding nothing new.
        const CliRun imported = archiveCli({"import", dataFile("b.vrd", 3000, 3099)});
        EXPECT_EQ(imported.exitCode, 1);
        EXPECT_THAT(imported.err.toStdString(), HasSubstr(firstLine.toStdString()));
        EXPECT_EQ(fileDigest(archive), damaged);
        // SQLite keeps its rollback journal beside the database under this name. One left here
        // would mean that a write had been started.
        EXPECT_FALSE(QFile::exists(archive + QStringLiteral("-journal")));
    }
}

TEST_F(ArchiveFileCli, ACleanFileVerifiesAndAChangedOneIsTampering) {
    fill();
    const CliRun clean = archiveCli({"verify"});
    EXPECT_EQ(clean.exitCode, 0) << clean.out.toStdString();
    EXPECT_THAT(clean.out.toStdString(), HasSubstr("ok: 1 series, 6000 samples"));
    {
        // The block ends the query and the connection before the program runs, so verify reads a
        // file that nobody else holds open.
        ArchiveTarget target;
        target.path = archive;
        Archive byHand(target);
        ASSERT_TRUE(byHand.open()) << byHand.errorText().toStdString();
        QSqlQuery query(byHand.database());
        // The edit goes through SQLite, so the file stays sound as a database and one value
        // differs. This is the opposite of the overwritten pages above, and it must give
        // "changed", never "damaged".
        ASSERT_TRUE(query.exec(QStringLiteral("UPDATE samples SET value = 0 WHERE channel = 1 "
                                              "AND time = '2026-03-01 00:03:00'")));
    }
    const CliRun changed = archiveCli({"verify"});
    EXPECT_EQ(changed.exitCode, 1) << changed.out.toStdString();
    EXPECT_THAT(changed.out.toStdString(),
                HasSubstr("changed: recorder 1 (TH-42 \"Cold room 3\"), channel 1 at"));
    EXPECT_THAT(changed.out.toStdString(), Not(HasSubstr("damaged: ")));
}

// Root ignores file modes, so the copy is put on a read-only bind mount in a mount namespace
// of the test's own.
TEST_F(ArchiveFileCli, ReadingCommandsWorkOnReadOnlyMedia) {
    fill();
    const QByteArray before = fileDigest(archive);
    // The folder is mounted onto itself and then made read-only; exit 97 means that this was not
    // permitted. The touch must fail, or exit 98 reports that the folder can still be written.
    // After shift, exec replaces the shell with the program, so the exit code seen by the test is
    // the program's own.
    const QString script =
        QStringLiteral("mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" || exit 97; "
                       "touch \"$1/probe\" 2>/dev/null && exit 98; shift; exec \"$@\"");
    const auto onReadOnlyFolder = [&](const QStringList& args) {
        QProcess process;
        // With sh -c, the word after the script becomes $0, so the second "sh" is a filler that
        // makes the folder $1. The mount belongs to the namespace of this one process: each call
        // sets up its own, and the test itself can still write to the folder.
        process.start(QStringLiteral("unshare"),
                      QStringList{QStringLiteral("--mount"), QStringLiteral("sh"),
                                  QStringLiteral("-c"), script, QStringLiteral("sh"), folder.path(),
                                  cliProgram(), QStringLiteral("archive")} +
                          args + QStringList{QStringLiteral("--archive"), archive});
        process.waitForFinished(60000);
        CliRun run;
        // A program that was killed has no exit code of its own, so it is reported as -1.
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.out = QString::fromUtf8(process.readAllStandardOutput());
        run.err = QString::fromUtf8(process.readAllStandardError());
        return run;
    };
    const CliRun verified = onReadOnlyFolder({"verify"});
    // Separates a machine that forbids the mount from a failing program: 97 comes from the script,
    // and a message naming unshare comes from that tool before the script has run.
    if (verified.exitCode == 97 || verified.exitCode == -1 ||
        verified.err.contains(QStringLiteral("unshare")))
        GTEST_SKIP() << "a mount namespace with a read-only bind mount is not permitted here: "
                     << verified.err.toStdString();
    // Checked before the results, since a verify that succeeds in a writable folder would prove
    // nothing.
    ASSERT_NE(verified.exitCode, 98) << "the bind mount is not read-only";
    EXPECT_EQ(verified.exitCode, 0) << verified.out.toStdString() << verified.err.toStdString();
    EXPECT_THAT(verified.out.toStdString(), HasSubstr("ok: 1 series, 6000 samples"));

    const CliRun listed = onReadOnlyFolder({"list"});
    EXPECT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    EXPECT_THAT(listed.out.toStdString(), HasSubstr("Cold room 3\tTH-42"));
    const CliRun audit = onReadOnlyFolder({"audit"});
    EXPECT_EQ(audit.exitCode, 0) << audit.err.toStdString();
    EXPECT_THAT(audit.out.toStdString(), HasSubstr("\timport\t"));
    // A write is refused with the reason, and the file stays as it was.
    const CliRun imported = onReadOnlyFolder({"import", dataFile("b.vrd", 3000, 3099)});
    EXPECT_EQ(imported.exitCode, 1);
    EXPECT_THAT(imported.err.toStdString(), HasSubstr(archive.toStdString()));
    EXPECT_EQ(fileDigest(archive), before);
}

TEST_F(ArchiveFileCli, AFolderThatIsNotThereIsRefusedButTheDataFolderIsMade) {
    const QString missing = folder.filePath(QStringLiteral("no/such/folder"));
    for (const char* action : {"import", "list", "verify"}) {
        SCOPED_TRACE(action);
        QStringList args{QStringLiteral("archive"), QString::fromUtf8(action)};
        // import needs an existing file to read; without one it could fail for that reason and not
        // for the missing folder.
        if (QLatin1String(action) == QLatin1String("import"))
            args << dataFile("a.vrd", 0, 9);
        const CliRun run = runCli(
            args + QStringList{QStringLiteral("--archive"), missing + QStringLiteral("/a.sqlite")});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_THAT(run.err.toStdString(),
                    HasSubstr("the folder " + missing.toStdString() + " does not exist"));
    }
    // Looks for the topmost missing folder, so it also catches a command that created part of the
    // path before giving up.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("no"))));

    // A file that is not there is not made by a command that only reads it.
    const CliRun absent = archiveCli({"verify"});
    EXPECT_EQ(absent.exitCode, 1);
    EXPECT_THAT(absent.err.toStdString(), HasSubstr(archive.toStdString() + " does not exist"));
    EXPECT_FALSE(QFileInfo::exists(archive));

    // The user's own data folder is made on first use.
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    const QString fresh = folder.filePath(QStringLiteral("fresh-data-home"));
    // The next command has no --archive and inherits this variable, so it looks for its default
    // archive below a folder that does not exist yet.
    qputenv("XDG_DATA_HOME", fresh.toUtf8());
    const CliRun listed = runCli({"archive", "list"});
    // Put back before the checks, so that a failure does not leave later tests with this folder as
    // their data home.
    qputenv("XDG_DATA_HOME", dataHome);
    EXPECT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    // Here even list creates the folder and the file, while the same kind of reading command
    // refuses a missing path given with --archive.
    EXPECT_TRUE(QFileInfo::exists(fresh + QStringLiteral("/korvalo/korvalo-archive.sqlite")));
}

} // namespace
} // namespace korvalo::testing
