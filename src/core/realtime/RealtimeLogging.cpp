/*
 * Defines the real-time logging category, with warnings and above enabled by default.
 */
#include "core/realtime/RealtimeLogging.h"

namespace korvalo {

Q_LOGGING_CATEGORY(realtimeLog, "korvalo.realtime", QtWarningMsg)

} // namespace korvalo
