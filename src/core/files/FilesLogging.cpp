/*
 * Defines the logging category, with debug messages off by default.
 */
#include "core/files/FilesLogging.h"

namespace korvalo {

Q_LOGGING_CATEGORY(filesLog, "korvalo.files", QtWarningMsg)

} // namespace korvalo
