/*
 * Parses the typed text by C locale rules, so the copy count does not depend on the user's
 * language settings, and narrows it to 16 bits.
 */
#include "core/print/CopyCount.h"

#include "core/history/ValueText.h"

#include <QLocale>

#include <cmath>

namespace korvalo::print {

std::optional<int16_t> copyCountFromText(const QString& text) {
    bool numeric = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &numeric);
    if (!numeric || !std::isfinite(value))
        return int16_t{1};
    if (value < -32768.5 || value > 32767.5)
        return std::nullopt;
    const int64_t rounded = history::roundHalfEven(value);
    // 32767.5 passes the test above but rounds to the even 32768, so the range is tested again
    // after rounding.
    if (rounded < INT16_MIN || rounded > INT16_MAX)
        return std::nullopt;
    return static_cast<int16_t>(rounded);
}

} // namespace korvalo::print
