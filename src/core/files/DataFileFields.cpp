#include "core/files/DataFileFields.h"

#include "core/files/DataFile.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace korvalo::datafile {

namespace {

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Longest measurement text the parser examines: shortest round-trip forms need at most a
// dozen characters, and hand-written files rarely more than a few dozen digits.
constexpr qsizetype kMaxNumberChars = 128;

} // namespace

std::optional<int64_t> parseWholeNumber(QStringView field, int64_t minimum, int64_t maximum) {
    const QStringView text = field.trimmed();
    qsizetype pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == QLatin1Char('-') || text[pos] == QLatin1Char('+'))) {
        negative = text[pos] == QLatin1Char('-');
        ++pos;
    }
    if (pos == text.size())
        return std::nullopt;
    // Accumulated as a negative number so that the most negative value still fits.
    int64_t value = 0;
    constexpr int64_t kFloor = std::numeric_limits<int64_t>::min() / 10;
    for (; pos < text.size(); ++pos) {
        if (!isDigit(text[pos]))
            return std::nullopt;
        const int digit = text[pos].unicode() - u'0';
        if (value < kFloor || value * 10 < std::numeric_limits<int64_t>::min() + digit)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        if (value == std::numeric_limits<int64_t>::min())
            return std::nullopt;
        value = -value;
    }
    if (value < minimum || value > maximum)
        return std::nullopt;
    return value;
}

std::optional<float> parseMeasurement(QStringView field) {
    const QStringView text = field.trimmed();
    if (text.isEmpty() || text.size() > kMaxNumberChars)
        return std::nullopt;

    char buffer[kMaxNumberChars + 1];
    qsizetype length = 0;
    qsizetype pos = 0;
    bool negative = false;
    if (text[pos] == QLatin1Char('-') || text[pos] == QLatin1Char('+')) {
        negative = text[pos] == QLatin1Char('-');
        ++pos;
    }
    if (negative)
        buffer[length++] = '-';

    const QStringView rest = text.mid(pos);
    if (rest.compare(u"inf", Qt::CaseInsensitive) == 0 ||
        rest.compare(u"infinity", Qt::CaseInsensitive) == 0)
        return negative ? -std::numeric_limits<float>::infinity()
                        : std::numeric_limits<float>::infinity();
    if (rest.compare(u"nan", Qt::CaseInsensitive) == 0)
        return negative ? -std::numeric_limits<float>::quiet_NaN()
                        : std::numeric_limits<float>::quiet_NaN();

    // Checked here rather than left to from_chars, which would stop early and accept "1x" or
    // "1e" as 1.
    int mantissaDigits = 0;
    bool nonZeroDigit = false;
    for (; pos < text.size() && isDigit(text[pos]); ++pos, ++mantissaDigits) {
        nonZeroDigit = nonZeroDigit || text[pos] != QLatin1Char('0');
        buffer[length++] = static_cast<char>(text[pos].unicode());
    }
    if (pos < text.size() && text[pos] == QLatin1Char('.')) {
        buffer[length++] = '.';
        for (++pos; pos < text.size() && isDigit(text[pos]); ++pos, ++mantissaDigits) {
            nonZeroDigit = nonZeroDigit || text[pos] != QLatin1Char('0');
            buffer[length++] = static_cast<char>(text[pos].unicode());
        }
    }
    if (mantissaDigits == 0)
        return std::nullopt;
    bool negativeExponent = false;
    if (pos < text.size() && (text[pos] == QLatin1Char('e') || text[pos] == QLatin1Char('E'))) {
        buffer[length++] = 'e';
        ++pos;
        if (pos < text.size() && (text[pos] == QLatin1Char('-') || text[pos] == QLatin1Char('+'))) {
            negativeExponent = text[pos] == QLatin1Char('-');
            buffer[length++] = static_cast<char>(text[pos].unicode());
            ++pos;
        }
        const qsizetype exponentStart = pos;
        for (; pos < text.size() && isDigit(text[pos]); ++pos)
            buffer[length++] = static_cast<char>(text[pos].unicode());
        if (pos == exponentStart)
            return std::nullopt;
    }
    if (pos != text.size())
        return std::nullopt;

    float value = 0.0f;
    const auto [end, error] = std::from_chars(buffer, buffer + length, value);
    if (error == std::errc::result_out_of_range) {
        // Out of range is either an underflow (tiny magnitude, read as a signed zero) or an
        // overflow. With a non-zero mantissa, only a negative exponent can underflow; a large
        // negative exponent with many leading digits is still tiny, so ask double as well.
        double wide = 0.0;
        const auto [wideEnd, wideError] = std::from_chars(buffer, buffer + length, wide);
        const bool tiny = (wideError == std::errc() && std::fabs(wide) < 1.0) ||
                          (wideError == std::errc::result_out_of_range && negativeExponent);
        if (!tiny || !nonZeroDigit)
            return std::nullopt;
        return negative ? -0.0f : 0.0f;
    }
    if (error != std::errc() || end != buffer + length)
        return std::nullopt;
    return value;
}

QStringView textOfField(QStringView field) {
    qsizetype start = 0;
    while (start < field.size() &&
           (field[start] == QLatin1Char(' ') || field[start] == QLatin1Char('\t')))
        ++start;
    if (start < field.size() && field[start] == QLatin1Char('"')) {
        const qsizetype close = field.indexOf(QLatin1Char('"'), start + 1);
        return close < 0 ? field.mid(start + 1) : field.mid(start + 1, close - start - 1);
    }
    return field.trimmed();
}

} // namespace korvalo::datafile
