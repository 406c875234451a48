#include "ui/realtime/OnlineRecordRecovery.h"

#include "core/realtime/LiveJournal.h"
#include "core/realtime/LiveRecordFiles.h"
#include "platform/Dialogs.h"
#include "ui/archive/ArchiveService.h"
#include "ui/shell/AppServices.h"
#include "ui/shell/frmmdi.h"

#include <QDir>

namespace korvalo {

void recoverOnlineRecords(frmmdi& main) {
    const QString folder = onlineRecordFolder(main.appFolder());
    // The archive's journals first: their samples go in on the writer's thread meanwhile.
    main.archive().recoverOnlineRecordings(folder);
    const auto recovery = recoverLiveJournal(folder, main.services().localNow());
    if (!recovery)
        return;
    QStringList files;
    for (const QString& path : recovery->files)
        files << QDir::toNativeSeparators(path);
    QString text =
        QStringLiteral("An online recording was interrupted. Its %1 samples were saved to:\n%2")
            .arg(recovery->samples)
            .arg(files.join(QLatin1Char('\n')));
    if (recovery->unreadable) {
        // Named once: set aside under another name, it is not found at the next start. One that
        // cannot be renamed is named at every start, once each.
        text = recovery->setAsidePath.isEmpty()
                   ? QStringLiteral("An online recording was interrupted, but its journal could "
                                    "not be read: %1 It could not be set aside either.")
                         .arg(recovery->error)
                   : QStringLiteral("An online recording was interrupted, but its journal could "
                                    "not be read: %1 It was set aside as:\n%2")
                         .arg(recovery->error, QDir::toNativeSeparators(recovery->setAsidePath));
    } else if (!recovery->error.isEmpty())
        text = QStringLiteral("An online recording was interrupted, but its samples could not all "
                              "be saved: %1 They are kept and tried again at the next start.")
                   .arg(recovery->error);
    main.setStatusPanel(1, files.isEmpty() ? recovery->error : files.join(QStringLiteral("; ")));
    main.services().dialogs->message(&main, text, applicationTitle());
}

} // namespace korvalo
