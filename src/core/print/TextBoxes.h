#pragma once

#include "core/print/ReportLayout.h"

#include <vector>

namespace korvalo::print {

// Texts of one row share a top (within this many millimetres).
inline constexpr double kSameRowMm = 0.01;

// A text keeps this far from the next text of its row, so that the two do not read as one.
inline constexpr double kNeighbourGapMm = 1.0;

// Every printed text's box ends at least this far inside the paper's edges: no printer's
// unprintable margin is wider in practice, and a wider one moves the edge further in.
inline constexpr double kPaperEdgeMm = 5.0;

// The room of each placed text, in millimetres: from its x to the next x of a text in its row
// (less the gap), else to the right edge (where the page's text boxes end). Texts placed at the
// same x share the room to the next.
std::vector<double> rowBoxWidths(const std::vector<PlacedText>& texts, double rightEdgeMm);

} // namespace korvalo::print
