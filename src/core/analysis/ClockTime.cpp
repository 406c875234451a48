/*
 * Converts between fixed-form time texts and a count of seconds, going through the Julian day
 * number. Parsing checks the layout, then the digits, then the calendar and clock ranges, so what
 * it accepts can be turned back into the same text by clockText.
 */
#include "core/analysis/ClockTime.h"

#include <QDate>

namespace korvalo::analysis {

namespace {

constexpr int64_t kSecondsPerDay = 86400;

// The digits of text[from, from + length) as a number, or -1 when any is not a digit.
int digitsAt(const QString& text, int from, int length) {
    int value = 0;
    for (int i = from; i < from + length; ++i) {
        const QChar c = text.at(i);
        // Only ASCII digits count, because the subtraction below is wrong for digits of other
        // scripts.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

} // namespace

// The length is tested first, which keeps every later at() inside the text.
std::optional<int64_t> clockSeconds(const QString& text) {
    // 0123456789012345678
    // YYYY-MM-DD HH:MM:SS
    if (text.size() != 19 || text.at(4) != QLatin1Char('-') || text.at(7) != QLatin1Char('-') ||
        text.at(10) != QLatin1Char(' ') || text.at(13) != QLatin1Char(':') ||
        text.at(16) != QLatin1Char(':'))
        return std::nullopt;
    const int year = digitsAt(text, 0, 4);
    const int month = digitsAt(text, 5, 2);
    const int day = digitsAt(text, 8, 2);
    const int hour = digitsAt(text, 11, 2);
    const int minute = digitsAt(text, 14, 2);
    const int second = digitsAt(text, 17, 2);
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0)
        return std::nullopt;
    const QDate date(year, month, day);
    // QDate rejects days that do not exist, such as 2023-02-29.
    if (!date.isValid() || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    return date.toJulianDay() * kSecondsPerDay + hour * 3600 + minute * 60 + second;
}

QString clockText(int64_t seconds) {
    int64_t days = seconds / kSecondsPerDay;
    int64_t rest = seconds % kSecondsPerDay;
    // Division truncates toward zero, so negative readings need a step back: -1 becomes day -1
    // with 86399 s left, or 23:59:59.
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
