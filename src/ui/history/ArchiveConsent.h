#pragma once

// What Sign and Note share: the window's archive opened on a connection of their own once its
// writer has caught up, and the dataset as the archive holds it, archived first with the
// operator's consent when it is not.

#include "core/archive/SignedData.h"
#include "ui/shell/AppServices.h"

#include <memory>
#include <optional>

class QWidget;

namespace korvalo {

// Null, with the reason shown, when there is no archive or it cannot be opened.
std::unique_ptr<Archive> openWindowArchive(const AppServices& services, QWidget* parent,
                                           const QString& title);

// Nothing when the operator declines or the archive fails (the reason shown).
std::optional<ArchivedDataset> archivedWithConsent(const AppServices& services, Archive& archive,
                                                   const DataFileContent& dataset, QWidget* parent,
                                                   const QString& title);

} // namespace korvalo
