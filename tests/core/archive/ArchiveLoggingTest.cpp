// The archive's debug log: each transaction named with what it writes and how long it took,
// and each import's summary, when the rules turn korvalo.archive on.
#include "support/archive/ArchiveFixture.h"
#include "support/archive/ArchiveTestData.h"
#include "support/core/LogCapture.h"

namespace korvalo::testing {
namespace {

// Captures what the korvalo.archive logging category prints while an archive works, and checks
// which lines appear and in what order. Each test migrates its archive before it creates the
// LogCapture, so only the operation under test is looked at. Lines are matched by prefix through
// inOrder, because the times at their ends differ from run to run. The tests cover committed work,
// an import that is rolled back and the category under its default rules.
const QString kArchiveDebug = QStringLiteral("korvalo.archive.debug=true");

// Whether lines hold one starting with each prefix, in this order (other lines may lie between).
::testing::AssertionResult inOrder(const QStringList& lines, const QStringList& prefixes) {
    // The index only moves forward, through all prefixes. With lines a, b, c the prefixes a, c
    // match: next goes to 1, skips b and ends at 3. The prefixes c, a fail, because next is
    // already 3 when a is looked for.
    qsizetype next = 0;
    for (const QString& prefix : prefixes) {
        while (next < lines.size() && !lines[next].startsWith(prefix))
            ++next;
        if (next == lines.size())
            return ::testing::AssertionFailure()
                   << "no \"" << prefix.toStdString() << "\" in order in:\n"
                   << lines.join(QLatin1Char('\n')).toStdString();
        // Stepping past the matched line keeps one line from serving two prefixes; the same prefix
        // given twice needs two lines.
        ++next;
    }
    return ::testing::AssertionSuccess();
}

class ArchiveLogging : public ArchiveOnBackend {};

TEST_P(ArchiveLogging, TransactionsAndImportsAreNamedWithTheirTimes) {
    auto archive = openMigrated();
    LogCapture capture("korvalo.archive", kArchiveDebug);
    ASSERT_TRUE(archive->importSeries(downloadSeries(0, 9))) << archive->errorText().toStdString();
    // This has to follow the import: a poll of a recorder the archive does not know yet is not
    // stored.
    ASSERT_TRUE(archive->storeLatestPoll({QStringLiteral("TH-42"),
                                          QStringLiteral("Cold room 3"),
                                          QStringLiteral("2026-03-01 00:10:05"),
                                          {{1, 21.5F}, {2, 55.0F}}}))
        << archive->errorText().toStdString();
    ASSERT_TRUE(archive->appendAudit(QStringLiteral("export"), {}))
        << archive->errorText().toStdString();

    // The summary of the import is expected after its commit line, so it speaks of records that
    // are already stored.
    EXPECT_TRUE(
        inOrder(capture.lines(), {QStringLiteral("debug begin import: locked after "),
                                  QStringLiteral("debug commit import after "),
                                  QStringLiteral("debug import of download \"COM1\": series "),
                                  QStringLiteral("debug begin latest values: locked after "),
                                  QStringLiteral("debug commit latest values after "),
                                  QStringLiteral("debug begin audit entry: locked after "),
                                  QStringLiteral("debug commit audit entry after ")}));
    for (const QString& line : capture.lines()) {
        // Only these lines end in a time. The summary ends in counts and would not pass the check.
        if (line.contains(QLatin1String("begin")) || line.contains(QLatin1String("commit"))) {
            EXPECT_GE(LogCapture::endingMs(line), 0) << line.toStdString();
        }
    }
    // Ten times on two channels make the 20 records. If no line matches the filter, value(0) gives
    // an empty string, and the test fails here instead of reading past the list.
    EXPECT_TRUE(capture.lines()
                    .filter(QStringLiteral("import of download"))
                    .value(0)
                    .endsWith(QLatin1String("20 records, 20 stored, 0 duplicates, 0 conflicts")))
        << capture.text();
}

TEST_P(ArchiveLogging, AFailedImportLogsItsRollbackAndNoSummary) {
    auto archive = openMigrated();
    // The series cannot be written where its table has gone.
    execByHand(*archive, QStringLiteral("ALTER TABLE series RENAME TO series_aside"));
    // Created after the rename, so the statement run by hand is not part of the capture.
    LogCapture capture("korvalo.archive", kArchiveDebug);
    EXPECT_FALSE(archive->importSeries(downloadSeries(0, 9)));
    // What the operator is told stays where it was.
    EXPECT_FALSE(archive->errorText().isEmpty());
    EXPECT_TRUE(inOrder(capture.lines(), {QStringLiteral("debug begin import: locked after "),
                                          QStringLiteral("debug rollback import after ")}));
    // inOrder tolerates other lines in between, so the absence of a commit and of a summary needs
    // checks of its own.
    EXPECT_TRUE(capture.lines().filter(QStringLiteral("commit")).isEmpty()) << capture.text();
    EXPECT_TRUE(capture.lines().filter(QStringLiteral("import of")).isEmpty()) << capture.text();
}

TEST_P(ArchiveLogging, DefaultRulesLogNothing) {
    // The variable sets logging rules from outside the test, and the defaults could then not be
    // observed.
    if (qEnvironmentVariableIsSet("QT_LOGGING_RULES"))
        GTEST_SKIP() << "QT_LOGGING_RULES is set";
    auto archive = openMigrated();
    LogCapture capture("korvalo.archive", QString());
    // The import has to succeed, or an empty capture would only show that nothing was done.
    ASSERT_TRUE(archive->importSeries(downloadSeries(0, 9))) << archive->errorText().toStdString();
    EXPECT_TRUE(capture.lines().isEmpty()) << capture.text();
}

KORVALO_ON_EVERY_ARCHIVE_BACKEND(ArchiveLogging);

} // namespace
} // namespace korvalo::testing
