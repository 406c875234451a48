#include "render/text/Fonts.h"
#include "ui/realtime/OnlineRecordRecovery.h"
#include "ui/shell/ToolbarIcons.h"
#include "ui/shell/frmmdi.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvalo"));
    QApplication::setApplicationVersion(QStringLiteral(KORVALO_VERSION_TEXT));
    QApplication::setWindowIcon(korvalo::applicationIcon());
    QApplication::setFont(korvalo::text::textFont(korvalo::text::kScreenPointSize));

    korvalo::frmmdi window;
    window.show();
    // Samples an interrupted online recording left in its journal become files first.
    QTimer::singleShot(0, &window, [&window] { korvalo::recoverOnlineRecords(window); });
    return app.exec();
}
