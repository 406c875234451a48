/*
 * Builds and formats recorder times as UTC-labelled wall-clock readings, so that the rest of the
 * download can add seconds to them without time zone conversions.
 */
#include "core/link/DownloadClock.h"

#include "core/state/DateTimeText.h"

#include <cmath>

namespace korvalo {

QDateTime recorderClock(int year, int month, int day, int hour, int minute, int second) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC);
}

QDateTime recorderClockFromLocal(const QDateTime& local) {
    const QDateTime wall = local.toLocalTime();
    // The local digits are relabelled as UTC, not converted, and milliseconds are dropped:
    // 14:05:09.700 becomes 14:05:09.
    return QDateTime(wall.date(),
                     QTime(wall.time().hour(), wall.time().minute(), wall.time().second()),
                     Qt::UTC);
}

QDateTime recorderClockNow() {
    return recorderClockFromLocal(QDateTime::currentDateTime());
}

QDateTime addRecorderSeconds(const QDateTime& base, double seconds) {
    return base.addSecs(static_cast<qint64>(std::nearbyint(seconds)));
}

QString recorderTimeText(const QDateTime& value) {
    return value.isValid() ? dateTimeText(value) : QString();
}

} // namespace korvalo
