/*
 * Finds how wide each placed text may be before it meets the next one in its row. Each text is
 * compared with the whole list, so the input order does not matter.
 */
#include "core/print/TextBoxes.h"

#include <algorithm>
#include <cmath>

namespace korvalo::print {

std::vector<double> rowBoxWidths(const std::vector<PlacedText>& texts, double rightEdgeMm) {
    std::vector<double> widths(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        double right = rightEdgeMm;
        for (const PlacedText& other : texts)
            if (std::abs(other.yMm - texts[i].yMm) <= kSameRowMm && other.xMm > texts[i].xMm)
                right = std::min(right, other.xMm - kNeighbourGapMm);
        // A neighbour closer than the gap would give a negative width, so the width stops at zero.
        widths[i] = std::max(0.0, right - texts[i].xMm);
    }
    return widths;
}

} // namespace korvalo::print
