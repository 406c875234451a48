#pragma once

// Where a printout's stamp goes: two lines below the page number, on every page, set smaller
// than the body so the anchor line fits the page's width whole.

#include "core/archive/OutputStamp.h"
#include "core/print/ReportLayout.h"

#include <vector>

namespace korvalo::print {

inline constexpr double kStampX = kReportLeftX;
inline constexpr double kStampFirstY = kPageNumberY + kReportRowStep;
inline constexpr double kStampPointSize = 7.0;
// The lines stay this far from the paper's right edge, inside any printer's printable area.
inline constexpr double kStampRightMarginMm = 10.0;

// The stamp's lines placed on a reference A4 portrait page (none for an empty stamp).
std::vector<PlacedText> stampTexts(const OutputStamp& stamp);

} // namespace korvalo::print
