#pragma once

#include <QLoggingCategory>

namespace korvalo {

// The archive's category: each writing transaction and each import. Off below warnings unless
// QT_LOGGING_RULES turns it on ("korvalo.archive.debug=true").
Q_DECLARE_LOGGING_CATEGORY(archiveLog)

} // namespace korvalo
