#include "core/history/ValueText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace korvalo::history {

QString fixed2Text(double value) {
    if (!std::isfinite(value))
        return QString::number(value);
    // printf rounds exact ties to even; a tie at the third decimal can only be an odd multiple
    // of 1/8 (x.125, x.375, ...), so those are rounded away from zero here.
    const double magnitude = std::fabs(value);
    const double eighths = magnitude * 8.0;
    double rounded = 0.0;
    if (eighths == std::floor(eighths) && std::fmod(eighths, 2.0) == 1.0)
        rounded = (std::floor(magnitude * 100.0) + 1.0) / 100.0;
    else
        rounded = magnitude;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", rounded);
    QString text = QString::fromLatin1(buffer);
    if (value < 0 && text != QLatin1String("0.00"))
        text.prepend(QLatin1Char('-'));
    return text;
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
