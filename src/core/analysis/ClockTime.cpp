/*
 * Turns a sample's time text into whole seconds and back by way of Julian day numbers, so the gap
 * between two readings is a plain subtraction and midnight is a multiple of 86400.
 */
#include "core/analysis/ClockTime.h"

#include "core/state/DateTimeText.h"

namespace korvalo::analysis {

namespace {

constexpr int64_t kSecondsPerDay = 86400;

} // namespace

std::optional<int64_t> clockSeconds(const QString& text) {
    const std::optional<DateTimeFields> fields = parseDateTimeText(text);
    if (!fields)
        return std::nullopt;
    return fields->date().toJulianDay() * kSecondsPerDay + fields->hour * 3600 +
           fields->minute * 60 + fields->second;
}

QString clockText(int64_t seconds) {
    int64_t days = seconds / kSecondsPerDay;
    int64_t rest = seconds % kSecondsPerDay;
    // Division truncates toward zero, so a negative reading must move down a day: -1 gives day 0
    // and rest -1, corrected to day -1 and 23:59:59.
    if (rest < 0) {
        rest += kSecondsPerDay;
        --days;
    }
    const QDate date = QDate::fromJulianDay(days);
    return QStringLiteral("%1-%2-%3 %4:%5:%6")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(rest / 3600, 2, 10, QLatin1Char('0'))
        .arg(rest / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(rest % 60, 2, 10, QLatin1Char('0'));
}

} // namespace korvalo::analysis
