// korvalo-cli archive anchor and verify --anchor/--anchors, and the stamp that closes the
// outputs of archived data when archive.conf says stamp_outputs=true, on SQLite and PostgreSQL.
#include "support/archive/ArchiveCliTarget.h"
#include "support/archive/ArchiveFixture.h"
#include "support/archive/ArchiveTestData.h"
#include "support/core/CliRun.h"
#include "support/core/PdfText.h"

#include "core/archive/ArchiveStamp.h"
#include "core/archive/DatasetDigest.h"
#include "core/print/ReportLayout.h"

#include <gmock/gmock.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlError>

namespace korvalo::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// A file that can't be opened reads as empty, and two of those would compare equal. The tests
// therefore make sure that the command writing a file succeeded before they read it.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Trimming also takes off carriage returns and the form feed that ends a PDF page's text, so the
// last element is the last line that shows something.
QStringList nonEmptyLines(const QString& text) {
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    return lines;
}

// The text of a PDF, lines in page order (pdftotext).
QString pdfText(const QString& path) {
    // The path is passed as an argument of its own and not through a shell, so spaces in it need
    // no quoting. The text comes back on standard output because of the "-".
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Column A of the summary sheet's last two rows, as xlrd reads the workbook.
QStringList workbookClosingRows(const QString& path) {
    QProcess process;
    // The script is given on the command line and gets the workbook's path as argv[1]. It prints
    // the last row but one first, so the two lines come out in the order of the sheet.
    process.start(QFileInfo::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3",
                  {"-c",
                   "import sys,xlrd\ns=xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                   "print(s.cell_value(s.nrows-2,0));print(s.cell_value(s.nrows-1,0))\n",
                   path});
    process.waitForFinished(60000);
    return nonEmptyLines(QString::fromUtf8(process.readAllStandardOutput()));
}

// Each test runs once per archive backend. The commands get no --archive option; they find the
// archive through the default archive.conf, which SetUp writes and TearDown removes.
class ArchiveAnchorCli : public ArchiveOnBackend {
protected:
    // The configuration has to be written before the migration, since that command finds its
    // archive through it. For SQLite no migration is run here.
    void SetUp() override {
        ArchiveOnBackend::SetUp();
        // A skip in the base class ends just the base's SetUp and returns here, so it has to be
        // checked before anything uses the backend.
        if (IsSkipped())
            return;
        if (!cliBuilt())
            GTEST_SKIP() << "korvalo-cli is not built";
        writeConf(false);
        if (!sqlite()) {
            const CliRun migrated = runCli({"archive", "migrate"});
            ASSERT_EQ(migrated.exitCode, 0) << migrated.err.toStdString();
        }
    }
    // The file lies at the default path, where later tests' commands would find it too.
    void TearDown() override { QFile::remove(defaultArchiveConfPath()); }

    // The test's archive as archive.conf's [archive]: the commands find it without --archive,
    // as print and convert do.
    void writeConf(bool stamp) const {
        writeDefaultArchiveConf(*backend,
                                stamp ? QStringLiteral("stamp_outputs=true\n") : QString());
    }
    // The same range gives the same data at every call, which lets the stamp test work out the
    // expected digest without reading the file.
    QString dataFile(const QString& name, int first, int last) const {
        const QString path = QDir(backend->folder()).filePath(name);
        EXPECT_TRUE(writeDataFile(path, viewOf(memoryDownload(first, last))));
        return path;
    }
    QString out(const QString& name) const { return QDir(backend->folder()).filePath(name); }
    // Gives the anchor as one line without its newline, the form that --anchor takes. Taking an
    // anchor adds no audit entry: in the test below the two exports after the first anchor are
    // entries 2 and 3.
    QString anchor() const {
        const CliRun run = runCli({"archive", "anchor"});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return run.out.trimmed();
    }
    // Runs a statement on the archive's database directly, past the commands, to bring about a
    // state they wouldn't leave.
    void byHand(const QString& statement) const {
        backend->withConnection([&statement](QSqlDatabase& db) {
            QSqlQuery query(db);
            EXPECT_TRUE(query.exec(statement)) << query.lastError().text().toStdString();
        });
    }
};

TEST_P(ArchiveAnchorCli, AnAnchorFindsTheNewestEntriesDeleted) {
    openMigrated(); // reading commands take an existing file only
    // An archive without entries has nothing to anchor. That is a failure with exit code 1 and not
    // a usage error, since the command itself is written correctly.
    const CliRun empty = runCli({"archive", "anchor"});
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_THAT(empty.err.toStdString(), HasSubstr("the audit log is empty"));

    ASSERT_EQ(runCli({"archive", "import", dataFile("a.vrd", 0, 19)}).exitCode, 0);
    const QString early = anchor();
    // Two exports: entries 2 and 3, tied to no data, so only an anchor shows them gone.
    for (const char* name : {"one.csv", "two.csv"})
        ASSERT_EQ(
            runCli({"archive", "export", "--recorder", "Cold room 3", "-o", out(name)}).exitCode,
            0);
    // The anchor line begins with the number of the newest entry: the import is 1 and the exports
    // are 2 and 3.
    const QString head = anchor();
    EXPECT_THAT(head.toStdString(), ::testing::StartsWith("3 "));
    EXPECT_TRUE(parseAnchorLine(head).anchor);

    // An older anchor stays valid as the log grows, so both can be checked in one run.
    const CliRun untouched = runCli({"archive", "verify", "--anchor", early, "--anchor", head});
    EXPECT_EQ(untouched.exitCode, 0) << untouched.out.toStdString();
    EXPECT_THAT(untouched.out.toStdString(), HasSubstr("3 audit entries, 0 conflicts, 2 anchors"));

    byHand(QStringLiteral("DELETE FROM audit_log WHERE id >= 2"));
    // Entry 1 alone is a consistent log, so without an anchor nothing shows that entries 2 and 3
    // ever existed.
    EXPECT_EQ(runCli({"archive", "verify"}).exitCode, 0);
    const QString anchors = out("anchors.txt");
    QFile file(anchors);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The empty line between the anchors must be passed over, not reported as a malformed one.
    file.write((early + "\n\n" + head + "\n").toUtf8());
    // Closed before the command starts, so that the buffered lines are in the file it reads.
    file.close();
    const CliRun deleted = runCli({"archive", "verify", "--anchors", anchors});
    EXPECT_EQ(deleted.exitCode, 1);
    EXPECT_THAT(deleted.out.toStdString(),
                HasSubstr("changed: anchor of audit entry 3: the entry is missing"));
    // The first anchor names entry 1, which is still there, so just the second one is a problem.
    EXPECT_THAT(deleted.out.toStdString(), Not(HasSubstr("audit entry 1:")));
    EXPECT_THAT(deleted.out.toStdString(), HasSubstr("1 problem"));
}

// An anchor that can't be read gives 2, apart from the 1 of an anchor that doesn't match the
// archive. A script can so tell a typing error from a changed archive.
TEST_P(ArchiveAnchorCli, AMalformedAnchorIsAUsageErrorNamingIt) {
    ASSERT_EQ(runCli({"archive", "import", dataFile("a.vrd", 0, 9)}).exitCode, 0);
    const QString good = anchor();
    const QString anchors = out("anchors.txt");
    QFile file(anchors);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write((good + "\n1 abc 2026-03-01T00:00:00.000Z\n").toUtf8());
    file.close();
    const QString emptyFile = out("empty.txt");
    // Opening for writing creates the file, and the temporary object closes it at the end of the
    // statement, so it stays empty.
    QFile(emptyFile).open(QIODevice::WriteOnly);
    // A file without any anchor is refused, as a verification against it would check nothing. The
    // row with none.txt asks just for the option's name in the message.
    const struct {
        QStringList args;
        const char* error;
    } cases[] = {
        {{"verify", "--anchor", "12 nothing"}, "--anchor \"12 nothing\": an anchor is"},
        {{"verify", "--anchors", anchors}, "anchors.txt line 2: \"1 abc"},
        {{"verify", "--anchors", out("none.txt")}, "--anchors "},
        {{"verify", "--anchors", emptyFile}, "the file holds no anchor"},
        {{"list", "--anchor", good}, "--anchor and --anchors are for verify"},
        {{"anchor", "extra"}, "anchor takes no arguments"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun run = runCli(QStringList{"archive"} + c.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_THAT(run.err.toStdString(), HasSubstr(c.error));
        EXPECT_EQ(run.out, QString());
    }
}

// The steps build on each other: the import comes first, the outputs without a stamp next, and
// after writeConf(true) the stamped ones.
TEST_P(ArchiveAnchorCli, OutputsOfArchivedDataCloseWithTheStamp) {
    const QString input = dataFile("a.vrd", 0, 29);
    // A shorter range than the imported one, so its digest isn't in the archive.
    const QString notArchived = dataFile("b.vrd", 0, 28);
    ASSERT_EQ(runCli({"archive", "import", input}).exitCode, 0);
    // Worked out from the data in memory and not from the file, so the line on the outputs must
    // agree with the data as it was before it was written.
    const QString digest = datasetSha256(viewOf(memoryDownload(0, 29)));
    const QString dataLine = QStringLiteral("Data SHA-256: ") + digest;

    // Off (the default): each output is the one written without any archive.
    for (const char* form : {"txt", "csv", "xls", "doc"}) {
        SCOPED_TRACE(form);
        const QString stamped = out(QStringLiteral("off.") + form);
        const QString plain = out(QStringLiteral("plain.") + form);
        // Both runs convert the same input; the second is told to leave the archive aside. Equal
        // bytes show that an archive with stamping off leaves no trace in the output.
        ASSERT_EQ(runCli({"convert", input, stamped}).exitCode, 0);
        ASSERT_EQ(runCli({"convert", input, plain, "--no-archive"}).exitCode, 0);
        EXPECT_EQ(readAll(stamped), readAll(plain));
    }
    ASSERT_EQ(runCli({"print", input, "--sheet", "-o", out("off.pdf")}).exitCode, 0);
    EXPECT_THAT(pdfText(out("off.pdf")).toStdString(), Not(HasSubstr("SHA-256")));

    // Replaces the configuration for all the commands that follow.
    writeConf(true);
    for (const char* form : {"txt", "csv"}) {
        SCOPED_TRACE(form);
        const QString path = out(QStringLiteral("on.") + form);
        const CliRun run = runCli({"convert", input, path});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        // The export's own entry follows the anchor it carries.
        const QString head = anchor();
        // The stamp is the last thing in the file, data line first and anchor line second.
        const QStringList lines = nonEmptyLines(QString::fromUtf8(readAll(path)));
        ASSERT_GE(lines.size(), 2);
        QString data = lines[lines.size() - 2];
        QString anchorText = lines.back();
        // Removes the quotes that may enclose a CSV field, so the same checks serve for both
        // forms.
        data.remove(QLatin1Char('"'));
        anchorText.remove(QLatin1Char('"'));
        EXPECT_EQ(data, dataLine);
        ASSERT_TRUE(anchorText.startsWith(QStringLiteral("Archive anchor: ")));
        // 16 is the length of "Archive anchor: " with its space; the rest is the anchor line
        // itself.
        const AnchorParse written = parseAnchorLine(anchorText.mid(16));
        ASSERT_TRUE(written.anchor) << written.error.toStdString();
        // If the output carries entry n, the conversion was recorded afterwards as n + 1. The
        // newest anchor is taken right after the conversion, before another command can add an
        // entry.
        EXPECT_EQ(written.anchor->entryId + 1, parseAnchorLine(head).anchor->entryId);
        // The anchor on the output checks out against the archive.
        EXPECT_EQ(runCli({"archive", "verify", "--anchor", anchorText.mid(16)}).exitCode, 0);
    }
    ASSERT_EQ(runCli({"convert", input, out("on.xls")}).exitCode, 0);
    // Read with an independent reader, so the check covers the workbook as another program sees
    // it.
    const QStringList rows = workbookClosingRows(out("on.xls"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], dataLine);
    EXPECT_THAT(rows[1].toStdString(), ::testing::StartsWith("Archive anchor: "));

    const CliRun printed = runCli({"print", input, "--sheet", "-o", out("on.pdf")});
    ASSERT_EQ(printed.exitCode, 0) << printed.err.toStdString();
    // The lines come in page order, so the last two are the closing lines of the last page.
    const QStringList pdfLines = nonEmptyLines(pdfText(out("on.pdf")));
    ASSERT_GE(pdfLines.size(), 2);
    EXPECT_EQ(pdfLines[pdfLines.size() - 2], dataLine);
    EXPECT_THAT(pdfLines.back().toStdString(), ::testing::StartsWith("Archive anchor: "));
    // Below the page number, inside the paper.
    const test::PdfText pdf = test::readPdfText(out("on.pdf"));
    const auto pageNumber = pdf.row(1, print::kPageNumberY);
    const auto label = pdf.find(1, QStringLiteral("anchor:"));
    ASSERT_FALSE(pageNumber.empty());
    // Exactly one match, so label[0] below is the stamp's line and not another text.
    ASSERT_EQ(label.size(), 1U);
    // The positions grow down the page: the top of the stamp must lie below the bottom of the page
    // number.
    EXPECT_GT(label[0].yMin, pageNumber[0].yMax);
    // The stamp's lower edge must stay more than 5 mm above the lower edge of the paper.
    EXPECT_LT(label[0].yMax, pdf.pageHeightMm - 5.0);

    // Data the archive does not hold is written as it always was.
    ASSERT_EQ(runCli({"convert", notArchived, out("other.csv")}).exitCode, 0);
    ASSERT_EQ(runCli({"convert", notArchived, out("other-plain.csv"), "--no-archive"}).exitCode, 0);
    // Stamping is still on here, so equal bytes show that it depends on the data being in the
    // archive and not on the setting alone.
    EXPECT_EQ(readAll(out("other.csv")), readAll(out("other-plain.csv")));
}

// Creates the tests for the backends; a TEST_P by itself only defines the pattern and runs
// nothing.
KORVALO_ON_EVERY_ARCHIVE_BACKEND(ArchiveAnchorCli);

} // namespace
} // namespace korvalo::testing
