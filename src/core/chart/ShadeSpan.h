#pragma once

namespace korvalo::chart {

// A stretch of the plot shaded in a slot's colour behind the curves (an excursion), in twips of
// the plot from x0 to x1.
struct ShadeSpan {
    int slot = 0;
    double x0 = 0.0;
    double x1 = 0.0;
};

} // namespace korvalo::chart
