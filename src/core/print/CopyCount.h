#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace korvalo::print {

// The copy count typed into the print dialog: a number rounded to the nearest whole number
// (halves to even), 1 for a text that is not a number, nullopt for a number outside the 16-bit
// range of the setting (the dialog refuses it).
std::optional<int16_t> copyCountFromText(const QString& text);

} // namespace korvalo::print
