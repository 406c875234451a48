#pragma once

// Conversions of single data-file fields, shared by the reader and the writer.

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace korvalo::datafile {

// A whole number: optional sign, decimal digits, spaces around allowed; nothing when it does
// not fit in [minimum, maximum].
std::optional<int64_t> parseWholeNumber(QStringView field, int64_t minimum, int64_t maximum);

// A measurement: optional sign, digits with an optional "." (a leading or trailing digit may be
// missing: ".5", "5."), optional exponent, or inf / infinity / nan; spaces around allowed.
// Magnitudes too small for a float read as a zero of the same sign; too large ones fail.
std::optional<float> parseMeasurement(QStringView field);

// The characters of a text field: what lies between the opening double quote and the next one
// (or the end of the line when the closing quote is missing); a field without an opening quote
// is taken whole, without its surrounding spaces.
QStringView textOfField(QStringView field);

} // namespace korvalo::datafile
