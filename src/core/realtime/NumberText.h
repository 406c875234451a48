#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace korvalo {

// The number a text box holds ("25.5", " -1"), or nothing when it is not a number.
std::optional<double> parseNumberText(const QString& text);

// Whole-number conversion: nearest integer, halves to even.
int64_t roundHalfEven(double value);

// The "0.00" text form: two decimals, halves away from zero.
QString formatTwoDecimals(double value);

} // namespace korvalo
