#include "ui/files/FileCommands.h"

#include "core/analysis/RecorderLimits.h"
#include "core/archive/ArchiveSeries.h"
#include "core/files/AtomicFileWriter.h"
#include "core/files/DataFile.h"
#include "core/files/StripExtension.h"
#include "core/state/UserTypes.h"
#include "platform/Dialogs.h"
#include "ui/archive/ArchiveService.h"
#include "ui/history/frmdisplay.h"
#include "ui/shell/AppServices.h"
#include "ui/shell/frmmdi.h"

#include <QFileInfo>

namespace korvalo {

namespace {

const QStringList& dataFileFilters() {
    static const QStringList filters{QStringLiteral("*.vrd")};
    return filters;
}

QString dataFileTarget(const QString& chosen) {
    return StripExtension(chosen) + QStringLiteral(".vrd");
}

} // namespace

namespace {

// The Open command after its file dialog and existence test: reads path, and only when the
// whole file is good replaces the dataset and reloads the historical window.
void loadDataFile(frmmdi& main, const QString& path) {
    main.setStatusPanel(1, QStringLiteral("Open File"));

    // Read aside and replace the dataset only when the whole file is good, so a bad file never
    // costs the dataset on screen (which may be a download not saved yet).
    const DataFileReadResult read = readDataFile(path);
    if (!read.ok()) {
        main.setStatusPanel(1, QString());
        main.services().dialogs->message(&main, QStringLiteral("File Read Error"),
                                         applicationTitle());
        return;
    }
    copyIntoRecord(read.content, user());
    analysis::limitsAfterOpen(user());
    main.archive().archiveFile(viewOf(user()), path, audit::kOpened);

    main.unloadHistoryWindow();
    main.loadHistoryWindow(); // loading the window fills it from the new dataset, maximized
    main.applyCommandEvent(CommandEvent::OpenSucceeded);
    main.setStatusPanel(1, QString());
}

} // namespace

void openCommand(frmmdi& main) {
    const QString chosen =
        main.services()
            .dialogs->openFile(&main, QStringLiteral("Open File"), dataFileFilters(), 1)
            .path;
    if (chosen.isEmpty())
        return;
    if (!QFileInfo::exists(chosen)) {
        main.services().dialogs->message(&main, QStringLiteral("File Lose"), applicationTitle());
        return;
    }
    loadDataFile(main, dataFileTarget(chosen));
}

void openFileAtStartup(frmmdi& main, const QString& path) {
    if (!QFileInfo::exists(path)) {
        main.services().dialogs->message(&main, QStringLiteral("File Lose"), applicationTitle());
        return;
    }
    loadDataFile(main, path);
}

void saveCommand(frmmdi& main) {
    QString target;
    for (;;) {
        const QString chosen =
            main.services()
                .dialogs->saveFile(&main, QStringLiteral("Save File"), dataFileFilters(), 1)
                .path;
        if (chosen.isEmpty())
            return;
        target = dataFileTarget(chosen);
        // A FIFO or a device under the name is never replaced, so there is nothing to ask.
        if (!checkReplaceableTarget(target)) {
            main.services().dialogs->message(&main, QStringLiteral("Save File Error"),
                                             applicationTitle());
            return;
        }
        if (!QFileInfo::exists(target))
            break;
        if (main.services().dialogs->question(&main, QStringLiteral("File Exists \uFF0COverwrite?"),
                                              applicationTitle()))
            break;
    }
    main.setStatusPanel(1, QStringLiteral("Save File"));
    if (!writeDataFile(target, viewOf(user()))) {
        main.services().dialogs->message(&main, QStringLiteral("Save File Error"),
                                         applicationTitle());
        return;
    }
    main.setStatusPanel(1, QString());
    main.archive().archiveFile(viewOf(user()), target, audit::kSaved);
}

} // namespace korvalo
