#pragma once

#include <QLoggingCategory>

namespace korvalo {

// The delivery's category: each message sent, retried or given up, with its channel and target
// (never a password). Off below warnings unless QT_LOGGING_RULES turns it on.
Q_DECLARE_LOGGING_CATEGORY(notifyLog)

} // namespace korvalo
