#pragma once

#include <QDateTime>

namespace korvalo {

// The computer's clock now, in local time: what the windows stamp live samples and the status
// bar with, unless a test hands them a clock of its own.
QDateTime localWallClockNow();

} // namespace korvalo
