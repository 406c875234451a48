/*
 * Holds the single definition behind the category that the header declares.
 */
#include "core/monitor/MonitorLogging.h"

namespace korvalo {

Q_LOGGING_CATEGORY(monitorLog, "korvalo.monitor", QtWarningMsg)

} // namespace korvalo
