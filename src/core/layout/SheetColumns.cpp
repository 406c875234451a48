/*
 * Splits a view's width among its columns in two passes: the first adds up the fixed widths and
 * counts the columns to share, the second fills those in.
 */
#include "core/layout/SheetColumns.h"

#include <algorithm>

namespace korvalo::layout {

std::vector<int> shareColumns(int available, const std::vector<int>& fixed, int shareMinimum) {
    std::vector<int> widths = fixed;
    int used = 0;
    int shared = 0;
    for (const int width : fixed) {
        if (width > 0)
            used += width;
        else
            ++shared;
    }
    if (shared == 0)
        return widths;
    const int rest = std::max(0, available - used);
    const int each = rest / shared;
    // With 400 pixels left for three columns, each gets 133 and the first one 134. When the
    // minimum applies there are no spare pixels to hand out.
    int odd = each >= shareMinimum ? rest % shared : 0;
    for (int& width : widths) {
        if (width > 0)
            continue;
        width = std::max(each, shareMinimum);
        if (odd > 0) {
            ++width;
            --odd;
        }
    }
    return widths;
}

} // namespace korvalo::layout
