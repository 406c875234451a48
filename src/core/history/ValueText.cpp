#include "core/history/ValueText.h"

#include <QByteArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace korvalo::history {

qsizetype fixed2Chars(double value, char (&out)[kFixed2MaxChars]) {
    if (!std::isfinite(value)) {
        const QByteArray text = QByteArray::number(value);
        std::memcpy(out, text.constData(), static_cast<size_t>(text.size()));
        return text.size();
    }
    // to_chars with a precision rounds exact ties to even, as printf does; a tie at the third
    // decimal can only be an odd multiple of 1/8 (x.125, x.375, ...), so those are rounded away
    // from zero here.
    const double magnitude = std::fabs(value);
    const double eighths = magnitude * 8.0;
    double rounded = 0.0;
    if (eighths == std::floor(eighths) && std::fmod(eighths, 2.0) == 1.0)
        rounded = (std::floor(magnitude * 100.0) + 1.0) / 100.0;
    else
        rounded = magnitude;
    // The widest double in this form has 309 integer digits.
    char digits[320];
    const auto written =
        std::to_chars(digits, digits + sizeof digits, rounded, std::chars_format::fixed, 2);
    qsizetype length = written.ptr - digits;
    const bool negative = value < 0 && !(length == 4 && std::memcmp(digits, "0.00", 4) == 0);
    qsizetype at = 0;
    if (negative)
        out[at++] = '-';
    // The form has always been cut at 63 characters (the buffer it was printed into).
    length = std::min<qsizetype>(length, 63);
    std::memcpy(out + at, digits, static_cast<size_t>(length));
    return at + length;
}

QString fixed2Text(double value) {
    char text[kFixed2MaxChars];
    return QString::fromLatin1(text, fixed2Chars(value, text));
}

QString plainNumberText(float value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, static_cast<int>(result.ptr - buffer));
}

int64_t roundHalfEven(double value) {
    // rint follows the default rounding mode, round-to-nearest-even.
    return static_cast<int64_t>(std::rint(value));
}

} // namespace korvalo::history
