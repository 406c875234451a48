/*
 * Appends values to a caller's buffer as SQL literals or as elements of a PostgreSQL array's text
 * form. Finite floats go through std::to_chars, which ignores the locale and gives the shortest
 * text that reads back exactly; NaN and the infinities are spelled out first, since each database
 * wants its own form. The functions share no state, so they can be called in any order.
 */
#include "core/archive/ArchiveLiterals.h"

#include "core/state/DateTimeText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>

namespace korvalo {

void appendRealLiteral(QByteArray& out, float value, ArchiveDriver driver) {
    const bool sqlite = driver == ArchiveDriver::Sqlite;
    if (std::isnan(value)) {
        out += sqlite ? "NULL" : "CAST('NaN' AS REAL)";
        return;
    }
    if (std::isinf(value)) {
        // 9e999 lies beyond the range of a double, so SQLite reads it as infinity.
        if (sqlite)
            out += value > 0 ? "9e999" : "-9e999";
        else
            out += value > 0 ? "CAST('Infinity' AS REAL)" : "CAST('-Infinity' AS REAL)";
        return;
    }
    std::array<char, 32> digits{};
    // Widening comes before formatting: 0.1f is written as 0.10000000149011612 for SQLite and as
    // 0.1 for PostgreSQL. Either fits in 32 characters.
    const std::to_chars_result written =
        sqlite ? std::to_chars(digits.data(), digits.data() + digits.size(),
                               static_cast<double>(value))
               : std::to_chars(digits.data(), digits.data() + digits.size(), value);
    out.append(digits.data(), written.ptr - digits.data());
}

void appendArrayTextElement(QByteArray& out, const QString& text) {
    out += '"';
    for (const char c : text.toUtf8()) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    out += '"';
}

void appendArrayRealElement(QByteArray& out, float value) {
    if (std::isnan(value)) {
        out += "NaN";
        return;
    }
    if (std::isinf(value)) {
        out += value > 0 ? "Infinity" : "-Infinity";
        return;
    }
    std::array<char, 32> digits{};
    const std::to_chars_result written =
        std::to_chars(digits.data(), digits.data() + digits.size(), value);
    out.append(digits.data(), written.ptr - digits.data());
}

bool appendTimeLiteral(QByteArray& out, const QString& time) {
    const std::optional<DateTimeFields> fields = parseDateTimeText(time);
    if (!fields)
        return false;
    // Written back from the numbers, each to its width, between the same separators.
    const std::array<int, 6> numbers = {fields->year, fields->month,  fields->day,
                                        fields->hour, fields->minute, fields->second};
    static constexpr std::array<int, 6> kWidths = {4, 2, 2, 2, 2, 2};
    // The last entry is the closing quote, so the loop needs no special case for the seconds.
    static constexpr std::array<char, 6> kAfter = {'-', '-', ' ', ':', ':', '\''};
    out += '\'';
    for (size_t f = 0; f < numbers.size(); ++f) {
        int divisor = 1;
        for (int w = 1; w < kWidths[f]; ++w)
            divisor *= 10;
        // Digits come out from the highest place, zeros included: month 7 has width 2, so divisor
        // 10 gives '0' and divisor 1 gives '7'.
        for (; divisor > 0; divisor /= 10)
            out += static_cast<char>('0' + numbers[f] / divisor % 10);
        out += kAfter[f];
    }
    return true;
}

} // namespace korvalo
