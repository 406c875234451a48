/*
 * Converts between alarm limit texts, numbers and the recorder's 16-bit words. A text passes a
 * strict syntax check, then becomes a double, then a word; a failure at one stage yields nullopt
 * for the whole conversion.
 */
#include "core/link/LimitWord.h"

#include <QLocale>

#include <cmath>

namespace korvalo {

namespace {

// The largest and smallest words whose value survives a write and a read unchanged.
constexpr int kHighestLimitWord = 32768;
constexpr int kLowestLimitWord = -32767;

} // namespace

double recorderWordValue(uint16_t word) {
    // 0xFE80 is 65152, which reads as -384 / 256 = -1.5.
    return word <= 32768 ? word / 256.0 : (int(word) - 65536) / 256.0;
}

std::optional<uint16_t> limitWordFromValue(double value) {
    // NaN would pass the range check below, since both of its comparisons are false for NaN.
    if (!std::isfinite(value))
        return std::nullopt;
    // 25.3 scales to 6476.8 and becomes word 6477, which reads back as about 25.301.
    const double scaled = std::nearbyint(value * 256.0); // halves to even
    // The check runs on the rounded number, before the cast: -128 scales to -32768 and is refused
    // here.
    if (scaled < kLowestLimitWord || scaled > kHighestLimitWord)
        return std::nullopt;
    int word = static_cast<int>(scaled);
    if (word < 0)
        word += 65536;
    return static_cast<uint16_t>(word);
}

bool isDecimalNumberText(QStringView text) {
    // One pass, never looking back: [+-]? (digits [.] digits* | . digits) ([eE] [+-]? digits)?
    const qsizetype end = text.size();
    qsizetype i = 0;
    const auto isDigit = [&text, end](qsizetype at) {
        return at < end && text[at] >= u'0' && text[at] <= u'9';
    };
    // Advances the shared position i and returns how many digits it passed, so the callers can
    // tell an empty run.
    const auto skipDigits = [&i, &isDigit] {
        const qsizetype first = i;
        while (isDigit(i))
            ++i;
        return i - first;
    };
    if (i < end && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    const qsizetype wholeDigits = skipDigits();
    qsizetype fractionDigits = 0;
    if (i < end && text[i] == u'.') {
        ++i;
        fractionDigits = skipDigits();
    }
    // Refuses an empty text, a lone sign and a lone point, while "5." and ".5" pass.
    if (wholeDigits == 0 && fractionDigits == 0)
        return false;
    if (i < end && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < end && (text[i] == u'+' || text[i] == u'-'))
            ++i;
        // An exponent mark needs digits after it, so "1e" and "1e+" fail.
        if (skipDigits() == 0)
            return false;
    }
    // Leftover characters, as in "12x", leave i short of the end.
    return i == end;
}

std::optional<double> parseDecimalNumber(const QString& text) {
    // Plain decimal notation only: no hex, no "inf"/"nan", no thousands separators.
    const QString trimmed = text.trimmed();
    if (!isDecimalNumberText(trimmed))
        return std::nullopt;
    bool ok = false;
    // The C locale keeps the point as decimal separator whatever the user's settings.
    const double value = QLocale::c().toDouble(trimmed, &ok);
    // Correct syntax can still exceed a double's range, as 1e999 does.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<uint16_t> limitWordFromText(const QString& text) {
    const std::optional<double> value = parseDecimalNumber(text);
    if (!value)
        return std::nullopt;
    return limitWordFromValue(*value);
}

QString limitErrorMessage(int channel, bool upLimit) {
    return QStringLiteral("Channel No.") + QString::number(channel) +
           (upLimit ? QStringLiteral("Up Limit Error") : QStringLiteral("Down Limit Error"));
}

} // namespace korvalo
