// korvalo-print: the helper program behind "korvalo-cli print". Drawing a PDF needs QtGui (fonts
// and painting); keeping it in a program of its own spares korvalo-cli's other commands the
// cost of loading it. It takes the print command's arguments; korvalo-cli has checked them.
#include "PrintJob.h"
#include "PrintOptions.h"
#include "ReleaseJob.h"

#include <QCommandLineParser>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    // No window is ever shown, so the offscreen platform serves on every machine.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("korvalo-print"));

    if (QCoreApplication::arguments().contains(QLatin1String(korvalo::print_cli::kReleaseFlag))) {
        QCommandLineParser release;
        korvalo::print_cli::declareReleaseOptions(release);
        if (!release.parse(QCoreApplication::arguments())) {
            std::fprintf(stderr, "korvalo-print: %s\n", qPrintable(release.errorText()));
            return korvalo::print_cli::kExitUsage;
        }
        return korvalo::print_cli::runReleaseJob(korvalo::print_cli::readReleaseOptions(release));
    }

    QCommandLineParser parser;
    korvalo::print_cli::declarePrintOptions(parser);
    korvalo::print_cli::declareStampOptions(parser);
    korvalo::print_cli::PrintOptions options;
    QString error;
    if (!parser.parse(QCoreApplication::arguments()))
        error = parser.errorText();
    else
        error = korvalo::print_cli::readPrintOptions(parser, options);
    korvalo::print_cli::readStampOptions(parser, options);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "korvalo-print: %s\n", qPrintable(error));
        return korvalo::print_cli::kExitUsage;
    }
    return korvalo::print_cli::runPrintJob(options);
}
