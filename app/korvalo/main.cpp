#include "render/text/Fonts.h"
#include "ui/files/FileCommands.h"
#include "ui/realtime/OnlineRecordRecovery.h"
#include "ui/shell/ToolbarIcons.h"
#include "ui/shell/WindowLog.h"
#include "ui/shell/frmmdi.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvalo"));
    QApplication::setApplicationVersion(QStringLiteral(KORVALO_VERSION_TEXT));
    QApplication::setWindowIcon(korvalo::applicationIcon());
    QApplication::setFont(korvalo::text::screenFont(QApplication::font()));
    korvalo::logWindowsOf(app);

    // "korvalo [FILE.vrd]": what a file manager runs for a double-clicked data file.
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Temperature and humidity recorders: download, chart, files, printing."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FILE.vrd"),
                                 QStringLiteral("A data file to open at start-up."),
                                 QStringLiteral("[FILE.vrd]"));
    if (!parser.parse(QApplication::arguments()) || parser.positionalArguments().size() > 1) {
        std::fprintf(stderr, "korvalo: %s\n%s",
                     qPrintable(parser.errorText().isEmpty()
                                    ? QStringLiteral("at most one data file can be opened")
                                    : parser.errorText()),
                     qPrintable(parser.helpText()));
        return 2;
    }
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();
    const QString startupFile = parser.positionalArguments().value(0);

    korvalo::frmmdi window;
    window.show();
    // Samples an interrupted online recording left in its journal become files first; then the
    // file of the command line opens as Open would open it.
    QTimer::singleShot(0, &window, [&window, startupFile] {
        korvalo::recoverOnlineRecords(window);
        if (!startupFile.isEmpty())
            korvalo::openFileAtStartup(window, startupFile);
    });
    return app.exec();
}
