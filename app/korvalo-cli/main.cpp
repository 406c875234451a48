// korvalo-cli: the application's core for scripts, without windows. Each subcommand is one
// source file beside this one (see CliCommand.h).
#include "CliDispatch.h"

#include <QCoreApplication>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("korvalo-cli"));
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    return korvalo::cli::dispatch(args);
}
