#pragma once

namespace korvalo::print {

// Printouts are laid out in millimetres and drawn in twips at this rate (not quite the exact
// 1440 / 25.4, but every position of the layout is defined through it).
inline constexpr double kTwipsPerMm = 56.7;
inline constexpr double kTwipsPerInch = 1440.0;

// Point sizes of the printout texts.
inline constexpr double kBodyPointSize = 10.5;
inline constexpr double kScalePointSize = 9.0;

} // namespace korvalo::print
