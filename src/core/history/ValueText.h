#pragma once

#include <QString>

#include <cstdint>

namespace korvalo::history {

// A value in the "0.00" form: two decimals, at least one integer digit, halves rounded away
// from zero. A value that rounds to zero is shown without a sign.
QString fixed2Text(double value);

// The same text as bytes (ASCII) written to out, for writers that build bytes directly; the
// number of bytes written.
inline constexpr int kFixed2MaxChars = 64;
qsizetype fixed2Chars(double value, char (&out)[kFixed2MaxChars]);

// A value as plain number text: the shortest decimal that reads back as the same 32-bit float
// (21.5, 7, -0.25).
QString plainNumberText(float value);

// Whole-number conversion of the application: nearest integer, halves to the even one.
int64_t roundHalfEven(double value);

} // namespace korvalo::history
