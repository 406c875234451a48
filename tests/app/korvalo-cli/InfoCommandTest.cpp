// korvalo-cli info: the list of facts of a data file on standard output, errors as exit 1.
#include "support/core/ChildPeakMemory.h"
#include "support/core/CliRun.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

using korvalo::testing::CliRun;

// The subcommand goes first and the file path is its one argument, so both tests below run the
// same command line and differ in the file alone.
CliRun runInfo(const QString& file) {
    return korvalo::testing::runCli({QStringLiteral("info"), file});
}

// KORVALO_TEST_DATA_DIR has to be a string literal, because it is joined to the folder name at
// compile time.
QString fixture(const char* name) {
    return QStringLiteral(KORVALO_TEST_DATA_DIR "/datafiles/") + QString::fromLatin1(name);
}

TEST(InfoCommand, PrintsTheListOfFactsInWindowOrder) {
    const CliRun run = runInfo(fixture("legacy_cp1252.vrd"));
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The whole output is compared at once, so a changed order, an extra line or a lost final
    // newline fails the test. With two samples the average is the midpoint of the extremes: (21.50
    // - 0.25) / 2 = 10.625, printed as 10.63.
    EXPECT_EQ(run.out, QStringLiteral("Title: Cold room, north\n"
                                      "Recorder Name: VR-2\n"
                                      "Channels: 2\n"
                                      "Length: 2\n"
                                      "Start Time: 2026-12-01 08:00:00\n"
                                      "End Time: 2026-12-01 08:01:00\n"
                                      "Interval Time: 00-01-00\n"
                                      "Channel No.: 1\n"
                                      "Channel Name: Temperature\n"
                                      "Unit: \u00B0C\n"
                                      "Max.: 21.50\n"
                                      "Min.: -0.25\n"
                                      "Average: 10.63\n"
                                      "Channel No.: 2\n"
                                      "Channel Name: Humidity\n"
                                      "Unit: %RH\n"
                                      "Max.: 46.13\n"
                                      "Min.: 45.00\n"
                                      "Average: 45.56\n"));
}

TEST(InfoCommand, BadOrMissingFileFails) {
    const struct {
        const char* file;
        const char* message;
    } cases[] = {
        {"five_channels.vrd", "File Read Error"},
        {"truncated_sample.vrd", "File Read Error"},
        {"absent.vrd", "File Lose"},
    };
    for (const auto& c : cases) {
        // Names the file in the failure message, since all three cases share the checks below.
        SCOPED_TRACE(c.file);
        const CliRun run = runInfo(fixture(c.file));
        EXPECT_EQ(run.exitCode, 1);
        // A failed run must leave standard output empty, so that a caller reading the facts from
        // it never takes an error text for one.
        EXPECT_TRUE(run.out.isEmpty());
        // Qt may add warnings of its own; the message must stand on a line of its own.
        EXPECT_TRUE(run.err.split(QLatin1Char('\n')).contains(QString::fromLatin1(c.message)))
            << run.err.toStdString();
    }
}

constexpr int kLongFileLines = 2'000'000;
constexpr int kCountLine = 16; // after the title, the recorder, the channel count and 4 x 3 texts

// kLongFileLines lines: a four-channel header with count as its sample count, then samples of
// five lines each as far as they go, then empty lines. With the count of the samples written,
// beyond the limit, the file is refused at the count; with 30001 the lines after them are
// only read past.
QString writeLongFile(const QString& path, int count) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray chunk = "\"Long\"\r\n\"VR-4\"\r\n4\r\n";
    for (int channel = 1; channel <= 4; ++channel)
        chunk += "\"" + QByteArray::number(channel) +
                 "\"\r\n\"T\"\r\n\"\xC2\xB0"
                 "C\"\r\n";
    chunk += QByteArray::number(count) + "\r\n";
    const QByteArray sample = "\"2026-12-01 08:00:00\"\r\n21.5\r\n-0.25\r\n46.125\r\n7\r\n";
    int lines = kCountLine;
    for (; lines + 5 <= kLongFileLines; lines += 5) {
        chunk += sample;
        if (chunk.size() > (1 << 20)) {
            file.write(chunk);
            chunk.clear();
        }
    }
    for (; lines < kLongFileLines; ++lines)
        chunk += "\r\n";
    file.write(chunk);
    return path;
}

// Peak memory of the program is a limit here, not a speed figure: a reader that took the
// whole file into memory first would need well over 60 MiB for these.
TEST(InfoCommand, ALongFileIsReadWithoutHoldingIt) {
    if (!korvalo::testing::cliBuilt())
        GTEST_SKIP() << "korvalo-cli is not built";
    if (!korvalo::testing::peakMemoryMeasurable())
        GTEST_SKIP() << "/usr/bin/time is missing (scripts/install-deps.sh installs it)";
    QTemporaryDir folder;
    constexpr int kSamplesWritten = (kLongFileLines - kCountLine) / 5;
    const struct {
        const char* name;
        int count;
        int exitCode;
    } cases[] = {
        {"count_beyond_the_limit.vrd", kSamplesWritten, 1},
        {"lines_after_the_last_sample.vrd", 30001, 0},
    };
    const korvalo::testing::MeasuredRun small = korvalo::testing::runMeasured(
        korvalo::testing::cliProgram(), {"info", fixture("two_channels_lf.vrd")});
    ASSERT_EQ(small.exitCode, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeLongFile(folder.filePath(c.name), c.count);
        const korvalo::testing::MeasuredRun run =
            korvalo::testing::runMeasured(korvalo::testing::cliProgram(), {"info", path});
        EXPECT_EQ(run.exitCode, c.exitCode);
        constexpr long kMiB = 1024;
        EXPECT_LT(run.peakKib - small.peakKib, 16 * kMiB) << "peak " << run.peakKib << " KiB";
#if !defined(__SANITIZE_ADDRESS__)
        EXPECT_LT(run.peakKib, 30 * kMiB);
#endif
    }
    const CliRun refused = runInfo(folder.filePath("count_beyond_the_limit.vrd"));
    EXPECT_TRUE(refused.err.contains("the sample count is not 0 .. 30001 (line 16)"))
        << refused.err.toStdString();
}

} // namespace
