#pragma once

#include <QLoggingCategory>

namespace korvalo {

// The windows' category: each window as it opens and closes. Off below warnings unless
// QT_LOGGING_RULES turns it on ("korvalo.ui.debug=true").
Q_DECLARE_LOGGING_CATEGORY(uiLog)

} // namespace korvalo
