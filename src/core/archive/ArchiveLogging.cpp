/*
 * Defines the archive's logging category with warnings as its default threshold.
 */
#include "core/archive/ArchiveLogging.h"

namespace korvalo {

Q_LOGGING_CATEGORY(archiveLog, "korvalo.archive", QtWarningMsg)

} // namespace korvalo
