#pragma once

#include <QLoggingCategory>

namespace korvalo {

// The printing category: each document made for a printer or a PDF file. Off below warnings unless
// QT_LOGGING_RULES turns it on ("korvalo.print.debug=true").
Q_DECLARE_LOGGING_CATEGORY(printLog)

} // namespace korvalo
