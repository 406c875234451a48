/*
 * Turns the command line into one call of a subcommand and returns its exit status. dispatch()
 * answers the program's own requests (help, version, the command list) and looks up the command;
 * runCommand() then builds a new parser for it, parses the rest and calls run. Help that was asked
 * for goes to standard output with status 0, while a command line that does not fit goes to
 * standard error with status 2. The help option is added before the command's own options, so both
 * ways to ask for help show the same text.
 */
#include "CliDispatch.h"

#include "CliCommand.h"

#include <cstdio>

namespace korvalo::cli {

namespace {

bool isHelpOption(const QString& arg) {
    return arg == QLatin1String("--help") || arg == QLatin1String("-h");
}

// The option as it was written: QCommandLineParser reports names without their dashes.
QString optionAsWritten(const QString& name) {
    // One-letter names get one dash and longer ones two: "o" becomes "-o" and "json" becomes
    // "--json".
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

const QCommandLineOption& helpOption() {
    static const QCommandLineOption option(
        {QStringLiteral("h"), QStringLiteral("help")},
        QStringLiteral("Show this command's usage and options."));
    return option;
}

void declareWithHelp(const CliCommand& command, QCommandLineParser& parser) {
    parser.addOption(helpOption());
    // declare may be left empty for a command without options; calling an empty std::function
    // would throw.
    if (command.declare)
        command.declare(parser);
}

int showCommandHelp(const QString& name) {
    const CliCommand* command = findCommand(name);
    if (!command) {
        printLine(stderr, QStringLiteral("korvalo-cli: unknown command '%1'").arg(name));
        return kExitUsage;
    }
    // This parser never parses anything; it is filled only so that the help text can list the
    // options.
    QCommandLineParser parser;
    declareWithHelp(*command, parser);
    std::fputs(qPrintable(commandHelpText(*command, parser)), stdout);
    return kExitOk;
}

int runCommand(const CliCommand& command, const QStringList& args) {
    QCommandLineParser parser;
    declareWithHelp(command, parser);
    // parse() takes the program's name first, as argv does.
    const bool parsed = parser.parse(QStringList{QStringLiteral("korvalo-cli")} + args);
    // Tested before the parse result, so "analyze --bogus --help" shows the help and returns 0
    // instead of complaining about the unknown option.
    if (parser.isSet(helpOption())) {
        std::fputs(qPrintable(commandHelpText(command, parser)), stdout);
        return kExitOk;
    }
    if (!parsed) {
        // Unknown options get the program's own wording, naming the first one; other parse errors,
        // such as a missing value, use the parser's text.
        const QStringList unknown = parser.unknownOptionNames();
        return usageError(
            command.name,
            unknown.isEmpty()
                ? parser.errorText()
                : QStringLiteral("unknown option %1").arg(optionAsWritten(unknown.first())));
    }
    return command.run(parser);
}

} // namespace

// The order of the tests matters: --help and --version must be handled before the general test for
// a leading dash, which refuses whatever options are left. No arguments at all count as a usage
// error, so the command list goes to standard error.
int dispatch(const QStringList& args) {
    if (args.isEmpty()) {
        std::fputs(qPrintable(commandListText()), stderr);
        return kExitUsage;
    }
    const QString& first = args.first();
    if (isHelpOption(first) || (first == QLatin1String("help") && args.size() == 1)) {
        std::fputs(qPrintable(commandListText()), stdout);
        return kExitOk;
    }
    if (first == QLatin1String("--version") && args.size() == 1) {
        printLine(stdout, versionLine());
        return kExitOk;
    }
    if (first == QLatin1String("help")) {
        // "help" alone was answered above, so here a size other than 2 means too many words.
        if (args.size() != 2) {
            printLine(stderr, QStringLiteral("usage: korvalo-cli help [COMMAND]"));
            return kExitUsage;
        }
        return showCommandHelp(args[1]);
    }
    if (first.startsWith(QLatin1Char('-'))) {
        printLine(stderr, QStringLiteral("korvalo-cli: unknown option %1").arg(first));
        std::fputs(qPrintable(commandListText()), stderr);
        return kExitUsage;
    }
    const CliCommand* command = findCommand(first);
    if (!command) {
        printLine(stderr, QStringLiteral("korvalo-cli: unknown command '%1'").arg(first));
        std::fputs(qPrintable(commandListText()), stderr);
        return kExitUsage;
    }
    // Passes on what follows the command's name; runCommand() puts a program name in front again
    // for the parser.
    return runCommand(*command, args.mid(1));
}

} // namespace korvalo::cli
