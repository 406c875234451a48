/*
 * Formats a date-time as fixed-width text; an invalid value gives an empty string.
 */
#include "core/state/DateTimeText.h"

namespace korvalo {

QString dateTimeText(const QDateTime& value) {
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace korvalo
