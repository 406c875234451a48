#include "realtime/NumberText.h"

#include "link/LimitWord.h"

#include <cmath>

namespace korvalo {

std::optional<double> parseNumberText(const QString& text) { return parseDecimalNumber(text); }

int64_t roundHalfEven(double value) {
    const double floor = std::floor(value);
    const double diff = value - floor;
    const auto f = static_cast<int64_t>(floor);
    if (diff > 0.5)
        return f + 1;
    if (diff < 0.5)
        return f;
    return f % 2 == 0 ? f : f + 1;
}

QString formatTwoDecimals(double value) {
    // std::round takes halves away from zero, as the text format does.
    double result = std::round(value * 100.0) / 100.0;
    if (result == 0.0)
        result = 0.0; // no "-0.00"
    return QString::number(result, 'f', 2);
}

} // namespace korvalo
