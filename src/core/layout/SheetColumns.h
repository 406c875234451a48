#pragma once

#include <vector>

namespace korvalo::layout {

// The widths of a sheet's columns in a view `available` pixels wide. A column with a width in
// `fixed` keeps it (the number, the time); the columns given 0 share what is left evenly, the
// first ones taking the odd pixels, so the columns end at the view's right edge. No shared
// column is narrower than `shareMinimum`: a view too narrow for that scrolls instead.
std::vector<int> shareColumns(int available, const std::vector<int>& fixed, int shareMinimum);

} // namespace korvalo::layout
