#include "ui/realtime/OnlineRecordRecovery.h"

#include "core/realtime/LiveJournal.h"
#include "core/realtime/LiveRecordFiles.h"
#include "platform/Dialogs.h"
#include "ui/shell/AppServices.h"
#include "ui/shell/frmmdi.h"

#include <QDir>

namespace korvalo {

void recoverOnlineRecords(frmmdi& main) {
    const auto recovery = recoverLiveJournal(onlineRecordFolder(main.appFolder()));
    if (!recovery)
        return;
    QStringList files;
    for (const QString& path : recovery->files)
        files << QDir::toNativeSeparators(path);
    QString text =
        QStringLiteral("An online recording was interrupted. Its %1 samples were saved to:\n%2")
            .arg(recovery->samples)
            .arg(files.join(QLatin1Char('\n')));
    if (!recovery->error.isEmpty())
        text = QStringLiteral("An online recording was interrupted, but its samples could not all "
                              "be saved: %1 They are kept and tried again at the next start.")
                   .arg(recovery->error);
    main.setStatusPanel(1, files.isEmpty() ? recovery->error : files.join(QStringLiteral("; ")));
    main.services().dialogs->message(&main, text, applicationTitle());
}

} // namespace korvalo
