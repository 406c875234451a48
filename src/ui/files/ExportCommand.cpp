/*
 * Exports a dataset to a file the user picks and reports the outcome in the main window. The save
 * dialog yields a path and a format together, and nothing is touched until both are settled. The
 * export then runs with a stamp from the archive while the status panel and the progress display
 * follow it. A written file is entered in the audit trail, a failed one brings up a message, and
 * both ways end with the status and progress cleared.
 */
#include "ui/files/ExportCommand.h"

#include "core/archive/ArchiveEvents.h"
#include "core/archive/AuditChain.h"
#include "core/files/AtomicFileWriter.h"
#include "core/files/DataFile.h"
#include "ui/archive/ArchiveService.h"

#include <QFileInfo>

#include "core/files/StripExtension.h"
#include "core/files/export/ExportFormat.h"
#include "core/state/UserTypes.h"
#include "platform/Dialogs.h"
#include "ui/shell/AppServices.h"
#include "ui/shell/frmmdi.h"

namespace korvalo {

namespace {

QString statusText(ExportFormat format) {
    switch (format) {
    case ExportFormat::TextReport:
        return QStringLiteral("Save As .TXT");
    case ExportFormat::Document:
        return QStringLiteral("Save As .Word");
    case ExportFormat::Workbook:
        return QStringLiteral("Save As .EXCEL");
    case ExportFormat::Csv:
        return QStringLiteral("Save As .CSV");
    }
    // Reached only by a value outside the four cases; the empty text then leaves the panel blank.
    return QString();
}

struct ExportTarget {
    QString path;
    ExportFormat format;
};

// Shows the dialog until a name is chosen whose file may be written; nothing when cancelled.
std::optional<ExportTarget> chooseTarget(frmmdi& main, QWidget* parent) {
    Dialogs& ask = *main.services().dialogs;
    for (;;) {
        const Dialogs::FileChoice choice =
            ask.saveFile(parent, QStringLiteral("Save As..."), exportFilters(), 1);
        if (choice.path.isEmpty())
            return std::nullopt;
        const auto format = exportFormatForFilterIndex(choice.filterIndex);
        // A filter index without a format ends the command silently, just like a cancelled dialog.
        if (!format)
            return std::nullopt;
        // The path is final from here on, so the checks below ask about the very file that the
        // export will write.
        const QString path = StripExtension(choice.path) + exportExtension(*format);
        // A FIFO or a device under the name is never replaced, so there is nothing to ask.
        if (!checkReplaceableTarget(path)) {
            ask.message(parent, QStringLiteral("Save File Error"), applicationTitle());
            return std::nullopt;
        }
        // Declining the overwrite is the one answer that reopens the dialog; every other outcome
        // leaves the loop.
        if (QFileInfo::exists(path) &&
            !ask.question(parent, QStringLiteral("File Exists \uFF0COverwrite?"),
                          applicationTitle()))
            continue;
        return ExportTarget{path, *format};
    }
}

} // namespace

bool exportRecordCommand(frmmdi& main, QWidget* parent, const UserRecord& data) {
    const std::optional<ExportTarget> target = chooseTarget(main, parent);
    if (!target)
        return false;

    main.setStatusPanel(1, statusText(target->format));
    // Rows report far more often than the percentage changes; show each value once.
    int shown = -1;
    // Starting from -1 lets a first report of 0 through: reports of 0, 0, 1 set the progress
    // twice. The lambda refers to locals, so it must not be kept beyond this call.
    const ExportProgress progress = [&main, &shown](int percent) {
        if (percent == shown)
            return;
        shown = percent;
        main.setProgress(percent);
    };
    const OutputStamp stamp = main.archive().outputStamp(viewOf(data));
    const bool saved = exportDataset(target->format, data, target->path, progress, stamp).ok();
    if (!saved)
        main.services().dialogs->message(parent, QStringLiteral("Save File Error"),
                                         applicationTitle());
    main.setStatusPanel(1, QString());
    // Only a successful export is audited, with its suffix in lower case whatever the path's
    // spelling.
    if (saved)
        main.archive().audit(audit::kExport,
                             outputAuditDetails(viewOf(data), target->path,
                                                QFileInfo(target->path).suffix().toLower()));
    main.clearProgress();
    return saved;
}

void outputsCommand(frmmdi& main) {
    // The result can be dropped because a failure has already been shown to the user.
    exportRecordCommand(main, &main, user());
}

} // namespace korvalo
