#pragma once

#include <QLoggingCategory>

namespace korvalo {

// The monitor's category: polls, alarms raised and cleared, the archive and the journals of
// korvalo-monitor. Warnings and above by default; "korvalo.monitor.debug=true" shows each poll.
Q_DECLARE_LOGGING_CATEGORY(monitorLog)

} // namespace korvalo
