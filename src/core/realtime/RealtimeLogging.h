#pragma once

#include <QLoggingCategory>

namespace korvalo {

// The real-time category: the online recording's journal and its failures. Off below warnings
// unless QT_LOGGING_RULES turns it on ("korvalo.realtime.debug=true").
Q_DECLARE_LOGGING_CATEGORY(realtimeLog)

} // namespace korvalo
