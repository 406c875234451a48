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
    if (rest < 0) {
        rest += kSecondsPerDay;
        --days;
    }
    const QDate date = QDate::fromJulianDay(days);
    return dateTimeText(
        DateTimeFields{date.year(), date.month(), date.day(), static_cast<int>(rest / 3600),
                       static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60)});
}

} // namespace korvalo::analysis
