// korvalo-cli: the application's core for scripts, without windows. Each subcommand is one
// source file beside this one (see CliCommand.h).
#include "CliDispatch.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <memory>

int main(int argc, char* argv[]) {
    // Printing to PDF draws text, and fonts need a GUI application; no window is ever shown,
    // so the offscreen platform serves on every machine. The other subcommands need neither.
    bool drawsText = argc > 1 && qstrcmp(argv[1], "print") == 0;
    for (int i = 2; i < argc && drawsText; ++i)
        drawsText = qstrcmp(argv[i], "--help") != 0 && qstrcmp(argv[i], "-h") != 0;
    if (drawsText && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::unique_ptr<QCoreApplication> app =
        drawsText ? std::make_unique<QGuiApplication>(argc, argv)
                  : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("korvalo-cli"));
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    return korvalo::cli::dispatch(args);
}
