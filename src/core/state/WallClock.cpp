/*
 * Asks Qt for the local date and time on every call.
 */
#include "core/state/WallClock.h"

namespace korvalo {

QDateTime localWallClockNow() {
    return QDateTime::currentDateTime();
}

} // namespace korvalo
