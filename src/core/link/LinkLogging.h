#pragma once

#include <QLoggingCategory>

namespace korvalo {

// The link's category: each request/reply exchange with the recorder, its outcome and timing. Off
// below warnings unless QT_LOGGING_RULES turns it on ("korvalo.link.debug=true").
Q_DECLARE_LOGGING_CATEGORY(linkLog)

} // namespace korvalo
