/*
 * Defines the one logging category that port search and packet exchange share.
 */
#include "core/link/LinkLogging.h"

namespace korvalo {

Q_LOGGING_CATEGORY(linkLog, "korvalo.link", QtWarningMsg)

} // namespace korvalo
