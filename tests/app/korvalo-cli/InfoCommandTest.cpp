// korvalo-cli info: the list of facts of a data file on standard output, errors as exit 1.
#include "support/core/CliRun.h"

#include <gtest/gtest.h>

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

} // namespace
