// korvalo-cli convert, run as the program it is.
#include "core/files/DataFile.h"
#include "core/files/export/TextReport.h"
#include "core/state/Statistics.h"
#include "core/state/UserTypes.h"
#include "support/core/CliRun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace korvalo;

namespace {

// Runs korvalo-cli convert as a child process and judges it by its exit code, its standard error
// and the files it leaves in a temporary folder. Successful conversions are checked against what
// the core library, called in the test process, makes of the same fixture, or by the first bytes
// of the output. Failing ones come from a table, through a parameterized class that inherits the
// skip check, the runner and the folder. GoogleTest builds a new fixture object for each test, so
// output names may repeat between tests.
const QString kFixtures = QStringLiteral(KORVALO_TEST_DATA_DIR "/export/");

using korvalo::testing::CliRun;

class ConvertCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, and the parameterized failures inherit
        // it.
        if (!korvalo::testing::cliBuilt())
            GTEST_SKIP() << "korvalo-cli is not built";
    }

    static CliRun convert(const QStringList& args) {
        return korvalo::testing::runCli(QStringList{QStringLiteral("convert")} + args);
    }

    QString out(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    // A file that cannot be opened gives the same empty array as an empty file, so check the exit
    // code first or compare with something known not to be empty.
    static QByteArray contents(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Holds nothing but outputs: the failure cases expect it to be empty after the run, so inputs
    // belong elsewhere.
    QTemporaryDir m_dir;
};

TEST_F(ConvertCommandTest, TextReportCarriesTheStatisticsTheHistoricalWindowComputes) {
    const CliRun run = convert({kFixtures + QStringLiteral("two_channels.vrd"), out("r.txt")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    // The expected report is built from the record behind user(), which belongs to this process
    // and outlives a test. The order matters: clear it, copy the file in, compute the statistics,
    // and only then build the report.
    resetUser();
    const DataFileReadResult read = readDataFile(kFixtures + QStringLiteral("two_channels.vrd"));
    ASSERT_TRUE(read.ok());
    copyIntoRecord(read.content, user());
    ComputeStatistics();
    EXPECT_EQ(contents(out("r.txt")), buildTextReport(user()));
    // Fixed figures catch an error that the command and the library calls above would share.
    EXPECT_TRUE(contents(out("r.txt")).contains(",Max.:21.50,Min.:-3.13,Average:12.83"));
}

TEST_F(ConvertCommandTest, DataFileToDataFileKeepsEveryField) {
    const QString input = kFixtures + QStringLiteral("two_channels.vrd");
    const CliRun run = convert({input, out("copy.vrd")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const DataFileReadResult original = readDataFile(input);
    const DataFileReadResult copy = readDataFile(out("copy.vrd"));
    ASSERT_TRUE(copy.ok());
    // Both files are decoded and encoded again by the same code, so the comparison is of the
    // fields read, not of the fixture's raw bytes.
    EXPECT_EQ(encodeDataFile(viewOf(copy.content)), encodeDataFile(viewOf(original.content)));
}

TEST_F(ConvertCommandTest, EachFormComesFromTheOutputsExtension) {
    const struct {
        const char* name;
        QByteArray start;
    } forms[] = {{"r.doc", "{\\rtf1"},
                 {"r.XLS", QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)},
                 {"r.csv", "\xEF\xBB\xBFNumber,Date,Time,"}};
    // The upper-case r.XLS shows that the extension's case does not matter.
    for (const auto& form : forms) {
        const QString target = out(QString::fromLatin1(form.name));
        const CliRun run = convert({kFixtures + QStringLiteral("two_channels.vrd"), target});
        EXPECT_EQ(run.exitCode, 0) << form.name << run.err.toStdString();
        EXPECT_TRUE(contents(target).startsWith(form.start)) << form.name;
    }
}

TEST_F(ConvertCommandTest, OutputOptionWritesWhatOutDoes) {
    const QString input = kFixtures + QStringLiteral("two_channels.vrd");
    ASSERT_EQ(convert({input, out("bare.csv")}).exitCode, 0);
    // A second file name, so that the output of the first run cannot satisfy the checks on this
    // one.
    const CliRun run = convert({input, QStringLiteral("-o"), out("option.csv")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(contents(out("option.csv")).size(), contents(out("bare.csv")).size());
    EXPECT_TRUE(contents(out("option.csv")).startsWith("\xEF\xBB\xBFNumber,Date,Time,"));
}

struct FailureCase {
    // Becomes the end of the test's name: letters, digits and underscores only, and unique in the
    // table.
    const char* name;
    QStringList args; // "@" stands for the fixture folder, "%" for the output folder
    int exitCode;
    const char* errorStart; // what standard error begins with
};

class ConvertFailureTest : public ConvertCommandTest,
                           public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ConvertFailureTest, ExitsWithTheStatusAndMessage) {
    QStringList args = GetParam().args;
    for (QString& arg : args) {
        // kFixtures ends in a slash and the temporary path does not, so one is added below:
        // "%r.txt" becomes the folder, a slash and r.txt.
        arg.replace(QLatin1Char('@'), kFixtures);
        arg.replace(QLatin1Char('%'), m_dir.path() + QLatin1Char('/'));
    }
    const CliRun run = convert(args);
    EXPECT_EQ(run.exitCode, GetParam().exitCode) << run.err.toStdString();
    // Qt may print its own warnings first; the command's message starts a line of its own.
    const QStringList lines = run.err.split(QLatin1Char('\n'));
    EXPECT_TRUE(std::any_of(lines.cbegin(), lines.cend(), [](const QString& line) {
        return line.startsWith(QString::fromLatin1(GetParam().errorStart));
    })) << run.err.toStdString();
    // Subfolders count too, so the unwritable_output case also shows that the folder "missing" is
    // not created.
    EXPECT_TRUE(QDir(m_dir.path()).isEmpty()) << "no output is left behind";
}

// Exit code 1 goes with files that cannot be read or written, 2 with a wrong command line.
// "%missing/r.txt" fails because its folder does not exist, which holds whatever rights the user
// running the tests has.
INSTANTIATE_TEST_SUITE_P(
    Failures, ConvertFailureTest,
    ::testing::Values(
        FailureCase{"missing_input", {"@nothing.vrd", "%r.txt"}, 1, "File Lose"},
        FailureCase{"truncated_input", {"@truncated_sample.vrd", "%r.xls"}, 1, "File Read Error"},
        FailureCase{
            "unwritable_output", {"@two_channels.vrd", "%missing/r.txt"}, 1, "Save File Error"},
        FailureCase{
            "unknown_extension", {"@two_channels.vrd", "%r.pdf"}, 2, "korvalo-cli convert: "},
        FailureCase{"one_argument", {"@two_channels.vrd"}, 2, "usage:"},
        FailureCase{"output_twice", {"@two_channels.vrd", "%a.txt", "-o", "%b.txt"}, 2, "usage:"}),
    [](const auto& instance) { return std::string(instance.param.name); });

} // namespace
