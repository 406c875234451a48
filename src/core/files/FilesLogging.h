#pragma once

#include <QLoggingCategory>

namespace korvalo {

// The files' category: each whole file written and each data file read. Off below warnings unless
// QT_LOGGING_RULES turns it on ("korvalo.files.debug=true").
Q_DECLARE_LOGGING_CATEGORY(filesLog)

} // namespace korvalo
