/*
 * Keeps the subcommands that static CliRegistration objects hand over at start-up, and builds
 * help, usage and error texts from them. Lookups and the sorted list give out pointers into the
 * registry's vector, so these hold only while no further command is registered. Help text combines
 * a command's own synopsis and summary with the option list that Qt makes from the parser, which
 * must therefore have its options declared already.
 */
#include "CliCommand.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace korvalo::cli {

namespace {

// A local static is created on first use, so a registration in another source file finds a live
// vector whatever order the files' statics are initialised in.
std::vector<CliCommand>& registry() {
    static std::vector<CliCommand> commands;
    return commands;
}

// QCommandLineParser's help without its own "Usage:" line and description: ours come first.
QString optionsAndArguments(const QCommandLineParser& parser) {
    const QString help = parser.helpText();
    const qsizetype options = help.indexOf(QStringLiteral("Options:"));
    // Without an "Options:" heading indexOf gives -1; the help then ends after the summary.
    // Otherwise the arguments, which Qt lists after the options, are kept too.
    return options < 0 ? QString() : help.mid(options);
}

} // namespace

CliRegistration::CliRegistration(CliCommand command) {
    registry().push_back(std::move(command));
}

std::vector<const CliCommand*> registeredCommands() {
    std::vector<const CliCommand*> commands;
    for (const CliCommand& command : registry())
        commands.push_back(&command);
    std::sort(commands.begin(), commands.end(), [](const CliCommand* a, const CliCommand* b) {
        return qstrcmp(a->name, b->name) < 0;
    });
    return commands;
}

const CliCommand* findCommand(const QString& name) {
    for (const CliCommand& command : registry()) {
        if (name == QLatin1String(command.name))
            return &command;
    }
    return nullptr;
}

QString versionLine() {
    return QStringLiteral("korvalo-cli " KORVALO_VERSION_TEXT);
}

QString usageLines(const CliCommand& command) {
    QStringList lines;
    // An empty synopsis still splits into one empty form, so the command gets a usage line with
    // its name alone.
    const QStringList forms = QString::fromUtf8(command.synopsis).split(QLatin1Char('\n'));
    for (const QString& form : forms) {
        const QString prefix =
            lines.isEmpty() ? QStringLiteral("usage: ") : QStringLiteral("   or: ");
        lines << (prefix + QStringLiteral("korvalo-cli ") + QLatin1String(command.name) +
                  (form.isEmpty() ? QString() : QLatin1Char(' ') + form))
                     .trimmed();
    }
    return lines.join(QLatin1Char('\n'));
}

QString commandListText() {
    QString text = QStringLiteral("usage: korvalo-cli COMMAND [OPTIONS] [ARGUMENTS]\n"
                                  "       korvalo-cli help COMMAND | --help | --version\n\n"
                                  "Commands:\n");
    // The summaries start in one column, past the longest name.
    int width = 10;
    for (const CliCommand* command : registeredCommands())
        width = std::max(width, static_cast<int>(std::strlen(command->name)));
    // A negative width pads on the right: at width 11, "convert" is followed by four spaces of
    // padding and the separating one.
    for (const CliCommand* command : registeredCommands())
        text += QStringLiteral("  %1 %2\n")
                    .arg(QLatin1String(command->name), -width)
                    .arg(QString::fromUtf8(command->summary));
    text += QStringLiteral("\n\"korvalo-cli help COMMAND\" shows a command's options.\n");
    return text;
}

QString commandHelpText(const CliCommand& command, const QCommandLineParser& parser) {
    QString text = usageLines(command) + QStringLiteral("\n\n") +
                   QString::fromUtf8(command.summary) + QStringLiteral("\n\n") +
                   optionsAndArguments(parser);
    if (!text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    return text;
}

int usageError(const char* commandName, const QString& text) {
    printLine(stderr, QStringLiteral("korvalo-cli %1: %2").arg(QLatin1String(commandName), text));
    // A name that is not registered gets the message without usage lines.
    if (const CliCommand* command = findCommand(QLatin1String(commandName)))
        printLine(stderr, usageLines(*command));
    return kExitUsage;
}

void printLine(std::FILE* stream, const QString& line) {
    // The text is written as bytes, not as a format, so a % in a title or path comes out
    // unchanged.
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
}

} // namespace korvalo::cli
