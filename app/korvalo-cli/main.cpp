#include "CliCommand.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <memory>
#include <vector>

namespace korvalo::cli {

namespace {
std::vector<CliCommand>& registry() {
    static std::vector<CliCommand> commands;
    return commands;
}
} // namespace

CliRegistration::CliRegistration(CliCommand command) {
    registry().push_back(std::move(command));
}

const std::vector<CliCommand>& registeredCommands() {
    return registry();
}

void printUsage() {
    std::fprintf(stderr, "usage:\n");
    for (const CliCommand& command : registry()) {
        const QStringList lines = QString::fromUtf8(command.usage).split(QLatin1Char('\n'));
        for (const QString& line : lines)
            std::fprintf(stderr, "  korvalo-cli %s\n", qPrintable(line));
    }
}

} // namespace korvalo::cli

int main(int argc, char* argv[]) {
    // Printing to PDF draws text, and fonts need a GUI application; no window is ever shown,
    // so the offscreen platform serves on every machine. The other subcommands need neither.
    const bool drawsText = argc > 1 && qstrcmp(argv[1], "print") == 0;
    if (drawsText && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::unique_ptr<QCoreApplication> app =
        drawsText ? std::make_unique<QGuiApplication>(argc, argv)
                  : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("korvalo-cli"));
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    if (args.isEmpty() || args.first() == QLatin1String("--help") ||
        args.first() == QLatin1String("-h")) {
        korvalo::cli::printUsage();
        return args.isEmpty() ? korvalo::cli::kExitUsage : korvalo::cli::kExitOk;
    }
    const QString name = args.takeFirst();
    for (const auto& command : korvalo::cli::registeredCommands()) {
        if (name == QLatin1String(command.name))
            return command.run(args);
    }
    std::fprintf(stderr, "korvalo-cli: unknown command '%s'\n", qPrintable(name));
    korvalo::cli::printUsage();
    return korvalo::cli::kExitUsage;
}
