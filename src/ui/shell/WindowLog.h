#pragma once

class QCoreApplication;

namespace korvalo {

// Logs each window, dialog and child window as it opens and closes (korvalo.ui at debug). The
// watch is only set up when that is on, so that otherwise no event passes an extra filter.
void logWindowsOf(QCoreApplication& app);

} // namespace korvalo
