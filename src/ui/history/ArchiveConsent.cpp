/*
 * Opens an archive for a window and finds a dataset in it, or adds the dataset with consent.
 * openWindowArchive yields the archive that archivedWithConsent takes by reference, so a null
 * result must be ruled out before the second call. Both report failures through the dialogs
 * service and hand back an empty result, so the caller needs no message of its own.
 */
#include "ui/history/ArchiveConsent.h"

#include "core/archive/Archive.h"
#include "platform/Dialogs.h"

#include <QCoreApplication>

namespace korvalo {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("ArchiveConsent", text);
}

} // namespace

std::unique_ptr<Archive> openWindowArchive(const AppServices& services, QWidget* parent,
                                           const QString& title) {
    // Settling runs before the target is asked for and opened, so the new connection starts from
    // what the settled writer left.
    if (services.settleArchive)
        services.settleArchive();
    const ArchiveTargetChoice choice =
        services.archiveTarget ? services.archiveTarget() : ArchiveTargetChoice{};
    if (!choice.target) {
        services.dialogs->message(parent, tr("There is no archive: %1").arg(choice.error), title);
        return nullptr;
    }
    auto archive = std::make_unique<Archive>(*choice.target);
    // A successful open is not enough, the state must be Ready as well. On either failure the
    // local archive object is destroyed on return.
    if (!archive->open() || archive->state() != ArchiveState::Ready) {
        services.dialogs->message(
            parent, tr("The archive cannot be opened: %1").arg(archive->errorText()), title);
        return nullptr;
    }
    return archive;
}

std::optional<ArchivedDataset> archivedWithConsent(const AppServices& services, Archive& archive,
                                                   const DataFileContent& dataset, QWidget* parent,
                                                   const QString& title) {
    ArchivedDataset found = findArchivedDataset(archive, dataset);
    // Not ok with an empty error means the dataset is just absent, and only then is the question
    // asked. A lookup that failed with an error text goes straight to the message below, which
    // also covers a failed archiveDataset because found is overwritten.
    if (!found.ok && found.error.isEmpty()) {
        if (!services.dialogs->question(parent,
                                        tr("This data is not in the archive, and only archived "
                                           "data can be signed or noted. Archive it now?"),
                                        title))
            return std::nullopt;
        found = archiveDataset(archive, dataset, dataset.DataTitle);
    }
    if (!found.ok) {
        services.dialogs->message(
            parent, tr("The archive cannot take the data: %1").arg(found.error), title);
        return std::nullopt;
    }
    return found;
}

} // namespace korvalo
