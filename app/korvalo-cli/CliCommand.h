#pragma once

// The structure every korvalo-cli subcommand follows. A subcommand lives in its own source file:
// it declares its options and positional arguments on a QCommandLineParser, and its run
// function reads them back from the parsed parser. It registers itself with a static
// CliRegistration, so adding a subcommand touches no other file:
//
//     void declareInfo(QCommandLineParser& parser) {
//         parser.addPositionalArgument(QStringLiteral("FILE.vrd"), QStringLiteral("..."));
//     }
//     int runInfo(const QCommandLineParser& parser) { ... return kExitOk; }
//     const CliRegistration registration({"info", "FILE.vrd", "One line on what it does.",
//                                         declareInfo, runInfo});
//
// The dispatcher (main.cpp) adds -h/--help to every subcommand, answers "help COMMAND" and
// "COMMAND --help" with the usage on standard output, and turns a parse error (an unknown
// option, a missing value) into its message on standard error and exit status 2 before run is
// called. run reports its own usage errors through usageError().

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <vector>

namespace korvalo::cli {

// Exit statuses of every subcommand (the man page lists them).
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1; // the recorder or a file failed
inline constexpr int kExitUsage = 2;   // the command line does not fit the usage
// archive verify: the database itself is damaged; download: the file was written but the
// archive was not.
inline constexpr int kExitPartial = 3;
inline constexpr int kExitDamaged = kExitPartial;
// analyze --fail-on-alarm: the verdict is an alarm.
inline constexpr int kExitAlarm = 4;

struct CliCommand {
    const char* name;
    const char* synopsis; // the arguments after the name; "\n" separates alternative forms
    const char* summary;  // one sentence: what the command does
    std::function<void(QCommandLineParser& parser)> declare;
    std::function<int(const QCommandLineParser& parser)> run;
};

class CliRegistration {
public:
    explicit CliRegistration(CliCommand command);
};

// Every registered subcommand, sorted by name.
std::vector<const CliCommand*> registeredCommands();
const CliCommand* findCommand(const QString& name);

// The program's name and version line: "korvalo-cli 1.0.0".
QString versionLine();

// "usage: korvalo-cli NAME SYNOPSIS" (one line per form).
QString usageLines(const CliCommand& command);
// The list of commands with their summaries, for "korvalo-cli --help".
QString commandListText();
// One command's full help: usage, summary, options and arguments.
QString commandHelpText(const CliCommand& command, const QCommandLineParser& parser);

// "korvalo-cli NAME: text" and the command's usage on standard error; returns kExitUsage.
int usageError(const char* commandName, const QString& text);

// A line of text and "\n", UTF-8, to stdout or stderr.
void printLine(std::FILE* stream, const QString& line);

} // namespace korvalo::cli
