/*
 * Runs korvalo-cli against a simulated recorder and checks the exit code, what is printed and the
 * data file, read back with readDataFile. Each fixture starts its own simulator, whose port path
 * is passed to every command, and keeps output in a temporary folder. The first uses a small
 * memory for downloads, live rows and linking after a killed run; the second a memory that wraps
 * around, where the oldest records are lost. The exit status test needs no simulator.
 */
#include "support/core/CliRun.h"
#include "support/serial/SimProcess.h"

#include "core/files/DataFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>

namespace korvalo {
namespace {

using testing::CliRun;
using testing::runCli;

const QString kType = QStringLiteral("KV-TH2 Temp/Humidity"); // two channels in device.txt

class CliAgainstSim : public ::testing::Test {
protected:
    void SetUp() override {
        // The simulator is started only if the program was built, as || stops at the first true
        // operand.
        if (!testing::cliBuilt() ||
            !m_sim.start({"--words", "640", "--start", "2006-05-07 08:00:00"}))
            GTEST_SKIP() << "korvalo-cli or korvalo-sim is not built";
    }
    testing::SimProcess m_sim;
    QTemporaryDir m_dir;
};

TEST_F(CliAgainstSim, DownloadWritesTheChosenSegments) {
    const QString out = m_dir.filePath("out.vrd");
    const CliRun run = runCli({"download", "--port", m_sim.path(), "--type", kType, "--from", "2",
                               "--to", "3", "-o", out});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Either form of progress is accepted. "block 2 of 2" counts the chosen segments, both ends
    // included.
    EXPECT_TRUE(run.err.contains("100%") || run.err.contains("block 2 of 2"))
        << run.err.toStdString();
    const auto file = readDataFile(out);
    ASSERT_TRUE(file.ok());
    // Two segments of 64 records. Segments 0 and 1 hold the 128 before them, one a minute, so the
    // first time is 08:00 plus 128 minutes, 10:08.
    EXPECT_EQ(file.content.SampleCount, 128);
    EXPECT_EQ(file.content.SampleTime[0], "2006-05-07 10:08:00");
    EXPECT_EQ(file.content.RecorderName, kType);
}

TEST_F(CliAgainstSim, LivePrintsTheSheetRows) {
    const CliRun run = runCli(
        {"live", "--port", m_sim.path(), "--type", kType, "--count", "2", "--interval", "0"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    // The heading and the two rows asked for; the split drops the empty part after the last line
    // end.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("Number\tTime\t"));
    EXPECT_TRUE(lines[2].startsWith("2\t"));
}

// A live run killed where it stands leaves its line state on the terminal; the next run links.
TEST_F(CliAgainstSim, LinksAfterALiveRunWasKilled) {
    QProcess live;
    // A hundred rows at this interval keep the run going well past the two read below, so it is
    // still polling when killed.
    live.start(testing::cliProgram(), {"live", "--port", m_sim.path(), "--type", kType, "--count",
                                       "100", "--interval", "1"});
    ASSERT_TRUE(live.waitForStarted());
    // The heading, then the first polled row: the link is up and in its frame settings.
    for (int row = 0; row < 2; ++row) {
        // A readyRead may bring only part of a line, so the wait is repeated until a whole one is
        // there.
        while (!live.canReadLine())
            ASSERT_TRUE(live.waitForReadyRead(10000)) << "live printed no row";
        live.readLine();
    }
    ::kill(pid_t(live.processId()), SIGKILL);
    // SIGKILL can't be caught, so the run restores nothing. It must be gone before the next one
    // opens the same port.
    ASSERT_TRUE(live.waitForFinished());

    const CliRun status = runCli({"status", "--port", m_sim.path(), "--type", kType});
    EXPECT_EQ(status.exitCode, 0) << status.err.toStdString();
    EXPECT_TRUE(status.out.contains("Name: " + kType)) << status.out.toStdString();
}

TEST(CliExitStatus, UsageAndFailure) {
    if (!testing::cliBuilt())
        GTEST_SKIP() << "korvalo-cli is not built";
    // Type and output file are missing, so this is a usage error. The third command is complete
    // and fails at the port instead, with exit code 1.
    EXPECT_EQ(runCli({"download", "--port", "/dev/null"}).exitCode, 2);
    EXPECT_EQ(runCli({"live", "--bogus", "1"}).exitCode, 2);
    const CliRun missing =
        runCli({"download", "--port", "/nonexistent/tty", "--type", kType, "-o", "/tmp/x.vrd"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains("Link Timeout!")) << missing.err.toStdString();
}

} // namespace
} // namespace korvalo

namespace korvalo {
namespace {

// A wrap-around memory above 27500 words (W = 27600, two channels): the oldest segments' records
// fall before the span, in the words the recorder is overwriting.
class CliAgainstOverwrittenMemory : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testing::cliBuilt() || !m_sim.start({"--words", "27600", "--wrap", "--interval", "1"}))
            GTEST_SKIP() << "korvalo-cli or korvalo-sim is not built";
    }
    CliRun download(const char* from, const char* to, const QString& out) {
        return testing::runCli({"download", "--port", m_sim.path(), "--type", kType, "--from", from,
                                "--to", to, "-o", out});
    }
    testing::SimProcess m_sim;
    QTemporaryDir m_dir;
};

TEST_F(CliAgainstOverwrittenMemory, NoKeptRecordIsNoDataAndWritesNothing) {
    const QString out = m_dir.filePath("out.vrd");
    const CliRun run = download("0", "1", out);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("No Data")) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(out));
}

TEST_F(CliAgainstOverwrittenMemory, SkippedRecordsAreCountedOnStandardError) {
    const QString out = m_dir.filePath("out.vrd");
    const CliRun run = download("0", "5", out);
    // Some records lost is still a success as long as others are kept: 256 are skipped and 104
    // written. Only a download with none left fails.
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(
        run.err.contains("korvalo-cli download: 256 records skipped (overwritten by the recorder)"))
        << run.err.toStdString();
    const auto file = readDataFile(out);
    ASSERT_TRUE(file.ok());
    EXPECT_EQ(file.content.SampleCount, 104);
}

TEST_F(CliAgainstOverwrittenMemory, NewestSegmentsSkipNothing) {
    // 27600 words for two channels are 13800 records, or 215.6 segments of 64, so the numbers run
    // from 0 to 215 and these are the last two.
    const CliRun run = download("214", "215", m_dir.filePath("out.vrd"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("skipped")) << run.err.toStdString();
}

} // namespace
} // namespace korvalo
