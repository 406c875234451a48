/*
 * Defines the printing log category with warnings as its default threshold.
 */
#include "core/print/PrintLogging.h"

namespace korvalo {

Q_LOGGING_CATEGORY(printLog, "korvalo.print", QtWarningMsg)

} // namespace korvalo
