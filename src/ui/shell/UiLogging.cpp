/*
 * Defines the windows' logging category, which passes warnings and above by default.
 */
#include "ui/shell/UiLogging.h"

namespace korvalo {

Q_LOGGING_CATEGORY(uiLog, "korvalo.ui", QtWarningMsg)

} // namespace korvalo
