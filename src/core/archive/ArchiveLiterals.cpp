/*
 * Formats numbers, times and array elements as SQL text, appending to a buffer that the caller
 * owns and has already begun. Real literals follow the database driver's syntax, while the array
 * elements use PostgreSQL's array form only. The time literal checks its whole input before it
 * appends, so a refusal leaves the buffer as it was and the caller can bind the value instead.
 */
#include "core/archive/ArchiveLiterals.h"

#include <array>
#include <charconv>
#include <cmath>
#include <iterator>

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
    // The shortest form of a double needs at most 24 characters, so 32 are enough. The float 0.1
    // becomes 0.10000000149011612 for SQLite and 0.1 for PostgreSQL.
    std::array<char, 32> digits{};
    const std::to_chars_result written =
        sqlite ? std::to_chars(digits.data(), digits.data() + digits.size(),
                               static_cast<double>(value))
               : std::to_chars(digits.data(), digits.data() + digits.size(), value);
    out.append(digits.data(), written.ptr - digits.data());
}

void appendArrayTextElement(QByteArray& out, const QString& text) {
    out += '"';
    for (const char c : text.toUtf8()) {
        // Going byte by byte is sound in UTF-8, because no byte of a multi-byte character equals a
        // quote or a backslash.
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
    // "yyyy-MM-dd HH:mm:ss": the separators at their places, a digit everywhere else.
    static constexpr char kForm[] = "0000-00-00 00:00:00";
    constexpr qsizetype kLength = static_cast<qsizetype>(std::size(kForm)) - 1;
    if (time.size() != kLength)
        return false;
    std::array<int, 6> numbers{};
    size_t field = 0;
    for (qsizetype i = 0; i < kLength; ++i) {
        const QChar c = time[i];
        if (kForm[i] != '0') {
            if (c != QLatin1Char(kForm[i]))
                return false;
            ++field;
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        numbers[field] = numbers[field] * 10 + (c.unicode() - '0');
    }
    // Written back from the numbers, each to its width, between the same separators.
    static constexpr std::array<int, 6> kWidths = {4, 2, 2, 2, 2, 2};
    // The last entry is the literal's closing quote.
    static constexpr std::array<char, 6> kAfter = {'-', '-', ' ', ':', ':', '\''};
    out += '\'';
    for (size_t f = 0; f < numbers.size(); ++f) {
        // The divisor starts at the field's highest digit, which keeps leading zeros: 7 in width 2
        // gives 7 / 10 % 10 = 0, then 7, so "07".
        int divisor = 1;
        for (int w = 1; w < kWidths[f]; ++w)
            divisor *= 10;
        for (; divisor > 0; divisor /= 10)
            out += static_cast<char>('0' + numbers[f] / divisor % 10);
        out += kAfter[f];
    }
    return true;
}

} // namespace korvalo
