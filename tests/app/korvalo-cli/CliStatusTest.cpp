// korvalo-cli status against korvalo-sim on a pseudo-terminal, through the real serial port code.
#include "support/core/CliRun.h"
#include "support/serial/SimProcess.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace korvalo::test {
namespace {

// Naming the table explicitly keeps these tests independent of the device.txt beside the program;
// the type TH-2 is looked up here.
const QString kDeviceTable = QStringLiteral(KORVALO_TEST_DATA_DIR "/linkui/device.txt");

using testing::CliRun;
using testing::runCli;

// There is no SetUp because the tests need different simulator arguments. Tests that use the
// simulator assert that the returned path is not empty, so one that did not start is a failure
// here and not a skip.
class CliStatus : public ::testing::Test {
protected:
    // Starts korvalo-sim and returns its terminal's path (empty when it failed).
    QString startSim(const QStringList& args) {
        return m_sim.start(args) ? m_sim.path() : QString();
    }

    testing::SimProcess m_sim;
};

TEST_F(CliStatus, PrintsOneLinePerControlInTheWindowsOrder) {
    const QString pty =
        startSim({QStringLiteral("--channels"), QStringLiteral("2"), QStringLiteral("--title"),
                  QStringLiteral("Lab 7"), QStringLiteral("--interval"), QStringLiteral("10"),
                  QStringLiteral("--all-data"), QStringLiteral("12")});
    ASSERT_FALSE(pty.isEmpty());
    const CliRun run =
        runCli({QStringLiteral("status"), QStringLiteral("--port"), pty, QStringLiteral("--type"),
                QStringLiteral("TH-2"), QStringLiteral("--device-table"), kDeviceTable});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList captions;
    // Takes the text before the first ": ", so colons inside a value do no harm: "Record
    // Interval(s): 00:00:10" gives "Record Interval(s)".
    for (const QString& line : lines)
        captions << line.section(QStringLiteral(": "), 0, 0);
    // Twelve captions for the recorder, then four for each of the two channels, 20 lines in all.
    // Order and spelling are compared exactly, including the two spaces in "Startup  Delay(s)". A
    // simulator started with another number of channels would need another list.
    EXPECT_EQ(captions, QStringList({"Title",
                                     "Name",
                                     "State",
                                     "Voltage",
                                     "Startup Time",
                                     "Startup Type",
                                     "Stop Type",
                                     "Startup  Delay(s)",
                                     "Record Interval(s)",
                                     "Historical Sampling",
                                     "All Data",
                                     "Recorder Description",
                                     "Channel 1",
                                     "Up Limit",
                                     "Down Limit",
                                     "Startup",
                                     "Channel 2",
                                     "Up Limit",
                                     "Down Limit",
                                     "Startup"}))
        << run.out.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Title: Lab 7")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Name: TH-2")));
    // The interval was given to the simulator as 10 seconds and is printed as hours, minutes and
    // seconds, while the 12 for all data comes back as a plain number. Searching the list compares
    // whole lines, so nothing may follow the value.
    EXPECT_TRUE(lines.contains(QStringLiteral("Record Interval(s): 00:00:10")));
    EXPECT_TRUE(lines.contains(QStringLiteral("All Data: 12")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Channel 2: Humidity %RH")));
}

TEST_F(CliStatus, RecorderThatStopsAnsweringPartwayIsAFailure) {
    // The probe, the status and the text block are answered; the cable goes during the voltage.
    const QString pty = startSim({QStringLiteral("--pull-after"), QStringLiteral("3"),
                                  QStringLiteral("--title"), QStringLiteral("Lab 7")});
    ASSERT_FALSE(pty.isEmpty());
    const CliRun run =
        runCli({QStringLiteral("status"), QStringLiteral("--port"), pty, QStringLiteral("--type"),
                QStringLiteral("TH-2"), QStringLiteral("--device-table"), kDeviceTable});
    // What was read before the break is still printed, so the exit status and standard error are
    // what tell a caller that the output is incomplete.
    EXPECT_EQ(run.exitCode, 1) << run.out.toStdString();
    EXPECT_TRUE(run.err.contains(QLatin1String("stopped answering"))) << run.err.toStdString();
    const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_TRUE(lines.contains(QStringLiteral("Title: Lab 7"))) << run.out.toStdString();
    // The caption stays with nothing after the space, because the voltage was never received. The
    // whole line is compared, so a made-up value such as 0 would fail.
    EXPECT_TRUE(lines.contains(QStringLiteral("Voltage: "))) << run.out.toStdString();
}

TEST_F(CliStatus, ExitStatusTellsNoAnswerFromUsageErrors) {
    // Status 1 means the command line was good but the recorder could not be reached; 2 means the
    // command line was wrong. The rows with COM1 expect 2, so a bad type or option decides the
    // status whatever the state of that port. The first row also fixes the layout of the message:
    // a blank line, then the port's name and a colon.
    const struct {
        QStringList args;
        int exitCode;
        const char* errorPart;
    } cases[] = {
        {{"status", "--port", "/dev/korvalo-no-such-port", "--type", "TH-2", "--device-table",
          kDeviceTable},
         1,
         "Link Timeout!\n\n/dev/korvalo-no-such-port: "},
        {{"status", "--port", "COM8", "--type", "TH-2", "--device-table", kDeviceTable},
         1,
         "Link Timeout!"},
        {{"status", "--type", "TH-2", "--device-table", kDeviceTable}, 2, "usage"},
        {{"status", "--port", "COM1", "--type", "No such type", "--device-table", kDeviceTable},
         2,
         "No such type"},
        {{"status", "--port", "COM1", "--type", "TH-2", "--colour", "red"}, 2, "--colour"},
        {{"status", "--port"}, 2, "usage"},
    };
    for (const auto& c : cases) {
        const CliRun run = runCli(c.args);
        // The arguments are added to the message because the loop has no trace of its own to tell
        // which row failed.
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1String(c.errorPart))) << run.err.toStdString();
    }
}

} // namespace
} // namespace korvalo::test
