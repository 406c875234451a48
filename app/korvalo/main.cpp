#include "shell/frmmdi.h"
#include "shell/ToolbarIcons.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvalo"));
    QApplication::setApplicationVersion(QStringLiteral(KORVALO_VERSION_TEXT));
    QApplication::setWindowIcon(korvalo::applicationIcon());

    korvalo::frmmdi window;
    window.show();
    return app.exec();
}
