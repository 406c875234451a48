// korvalo-cli's own conventions: --version, help, COMMAND --help, usage errors and exit statuses.
#include "support/core/CliRun.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using korvalo::testing::CliRun;
using korvalo::testing::runCli;

// Two tests loop over this list: one looks for each name in the general help, the other compares
// the two ways of asking for a command's usage. It is kept by hand, so a command added to the
// program goes untested here until its name is added.
const QStringList kCommands = {"convert", "download", "info",   "live",
                               "ports",   "print",    "status", "types"};

// The folder macro is joined to "/" at compile time, so it has to be a plain string literal. The
// argument is relative to the test data folder and is read as Latin-1.
QString fixture(const char* relative) {
    return QStringLiteral(KORVALO_TEST_DATA_DIR "/") + QString::fromLatin1(relative);
}

TEST(CliConventions, VersionNamesTheProgramAndTheProjectVersion) {
    const CliRun run = runCli({"--version"});
    EXPECT_EQ(run.exitCode, 0);
    // The whole output is compared, newline included, so extra text on standard output fails the
    // test.
    EXPECT_EQ(run.out, QStringLiteral("korvalo-cli " KORVALO_VERSION_TEXT "\n"));
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
}

TEST(CliConventions, HelpListsEveryCommandOnStandardOutput) {
    for (const QStringList& args :
         {QStringList{"--help"}, QStringList{"-h"}, QStringList{"help"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const CliRun run = runCli(args);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
        // The newline and two spaces before the name tie the match to the start of a line in the
        // command list, so "info" inside a sentence does not count. The space after it keeps a
        // longer word with the same beginning from passing.
        for (const QString& command : kCommands)
            EXPECT_TRUE(run.out.contains(QStringLiteral("\n  ") + command + QLatin1Char(' ')))
                << command.toStdString() << " missing from\n"
                << run.out.toStdString();
    }
}

// The command list appears here too, but on standard error and with status 2, unlike a request for
// help, which prints it on standard output and exits with 0.
TEST(CliConventions, NoCommandIsAUsageError) {
    const CliRun run = runCli({});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(run.err.contains(QStringLiteral("Commands:"))) << run.err.toStdString();
}

TEST(CliConventions, HelpCommandAndCommandHelpPrintTheSameUsage) {
    for (const QString& command : kCommands) {
        SCOPED_TRACE(command.toStdString());
        const CliRun help = runCli({"help", command});
        EXPECT_EQ(help.exitCode, 0) << help.err.toStdString();
        EXPECT_TRUE(help.out.startsWith(QStringLiteral("usage: korvalo-cli ") + command))
            << help.out.toStdString();
        EXPECT_TRUE(help.out.contains(QStringLiteral("--help"))) << help.out.toStdString();
        const CliRun own = runCli({command, "--help"});
        EXPECT_EQ(own.exitCode, 0);
        // The output of "help COMMAND" has been checked just above, so equality is enough to hold
        // "COMMAND --help" to the same usage text.
        EXPECT_EQ(own.out, help.out);
        EXPECT_TRUE(own.err.isEmpty()) << own.err.toStdString();
    }
}

TEST(CliConventions, CommandHelpListsTheCommandsOptions) {
    const CliRun run = runCli({"download", "-h"});
    EXPECT_EQ(run.exitCode, 0);
    for (const char* option : {"--port", "--type", "--device-table", "--from", "--to", "--output"})
        EXPECT_TRUE(run.out.contains(QLatin1String(option))) << option;
}

// The port does not exist and --type is missing, so running the command could not end in 0.
// Putting --help last shows that the arguments before it do not matter.
TEST(CliConventions, HelpWinsOverTheRestOfTheCommandLine) {
    // Nothing is linked or read: the usage is printed and the command does not run.
    const CliRun run = runCli({"status", "--port", "/dev/korvalo-no-such-port", "--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("usage: korvalo-cli status")));
}

TEST(CliConventions, UsageErrorsExitTwoAndSayWhatIsWrong) {
    // Each errorPart need only occur somewhere in standard error, so the rest of the wording can
    // change freely. The rows cover unknown options before and after the command, an option
    // without its value, too few and too many file arguments, and unknown commands.
    const struct {
        QStringList args;
        const char* errorPart;
    } cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"info", "--bogus", "x.vrd"}, "unknown option --bogus"},
        {{"info", "-z", "x.vrd"}, "unknown option -z"},
        {{"convert", "--colour=red", "a.vrd", "b.txt"}, "unknown option --colour"},
        {{"download", "--port"}, "--port"},
        {{"info"}, "usage: korvalo-cli info FILE.vrd"},
        {{"info", "a.vrd", "b.vrd"}, "usage: korvalo-cli info"},
        {{"ports", "extra"}, "usage: korvalo-cli ports"},
        {{"nosuch"}, "unknown command 'nosuch'"},
        {{"help", "nosuch"}, "unknown command 'nosuch'"},
        {{"help", "info", "convert"}, "usage: korvalo-cli help"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun run = runCli(c.args);
        EXPECT_EQ(run.exitCode, 2);
        // Standard output must stay empty on a usage error, so a script that captures it does not
        // take a message for data.
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1String(c.errorPart))) << run.err.toStdString();
    }
}

TEST(CliConventions, TypesListsTheTableNamesOneALine) {
    const CliRun run =
        runCli({"types", "--device-table", fixture("devicetable/quoted_commas.txt")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The first name contains a comma inside quotes in the table, and it must come out as one name
    // on one line. Splitting the row at each comma would cut it after "Alpha". The exact
    // comparison also fixes the order of the names.
    EXPECT_EQ(run.out, QStringLiteral("Alpha, Model A\nBeta\n"));
}

TEST(CliConventions, TypesWithoutATableFails) {
    const CliRun run = runCli({"types", "--device-table", fixture("devicetable/absent.txt")});
    // A missing table gives 1, not 2: the command line itself is well formed and the failure is in
    // reading the file.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(run.err.contains(QStringLiteral("absent.txt"))) << run.err.toStdString();
}

TEST(CliConventions, TypesReadsTheShippedTableBesideTheProgram) {
    const CliRun run = runCli({"types"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Splitting first makes contains() compare whole lines, so the name has to stand alone on its
    // line and not merely occur in the text.
    EXPECT_TRUE(run.out.split(QLatin1Char('\n')).contains(QStringLiteral("KV-TH2 Temp/Humidity")))
        << run.out.toStdString();
}

} // namespace
