#include "render/text/Fonts.h"
#include "ui/files/FileCommands.h"
#include "ui/realtime/OnlineRecordRecovery.h"
#include "ui/shell/ToolbarIcons.h"
#include "ui/shell/WindowLog.h"
#include "ui/shell/frmmdi.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <string_view>

namespace {

// "korvalo [FILE.vrd]": what a file manager runs for a double-clicked data file.
void describeOptions(QCommandLineParser& parser) {
    parser.setApplicationDescription(
        QStringLiteral("Temperature and humidity recorders: download, chart, files, printing."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FILE.vrd"),
                                 QStringLiteral("A data file to open at start-up."),
                                 QStringLiteral("[FILE.vrd]"));
}

// --help and --version need no screen: asked for, they are answered by a core application
// before the GUI one would look for a display.
bool asksForHelpOrVersion(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--")
            return false;
        if (argument == "-h" || argument == "--help" || argument == "-?" ||
            argument == "--help-all" || argument == "-v" || argument == "--version")
            return true;
    }
    return false;
}

void nameApplication() {
    QCoreApplication::setApplicationName(QStringLiteral("Korvalo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KORVALO_VERSION_TEXT));
}

int answerHelpOrVersion(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    nameApplication();
    QCommandLineParser parser;
    describeOptions(parser);
    parser.process(app); // shows the help or the version and exits
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    if (asksForHelpOrVersion(argc, argv))
        return answerHelpOrVersion(argc, argv);

    QApplication app(argc, argv);
    nameApplication();
    // The window belongs to the installed launcher: docks group it with
    // org.korvalo.Korvalo.desktop.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.korvalo.Korvalo"));
    QApplication::setWindowIcon(korvalo::applicationIcon());
    QApplication::setFont(korvalo::text::screenFont(QApplication::font()));
    korvalo::logWindowsOf(app);

    QCommandLineParser parser;
    describeOptions(parser);
    if (!parser.parse(QApplication::arguments()) || parser.positionalArguments().size() > 1) {
        std::fprintf(stderr, "korvalo: %s\n%s",
                     qPrintable(parser.errorText().isEmpty()
                                    ? QStringLiteral("at most one data file can be opened")
                                    : parser.errorText()),
                     qPrintable(parser.helpText()));
        return 2;
    }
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
