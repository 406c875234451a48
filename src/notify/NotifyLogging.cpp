/*
 * Defines the logging category that the notification code writes to.
 */
#include "notify/NotifyLogging.h"

namespace korvalo {

Q_LOGGING_CATEGORY(notifyLog, "korvalo.notify", QtWarningMsg)

} // namespace korvalo
