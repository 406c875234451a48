#pragma once

// The analysis limits drawn on the historical chart and the graph printout: one dashed
// horizontal line per limit set, in its channel's colour, at the height the limit's value has
// on the channel's scale. Nothing when no limit is set, so the charts look as before.

#include "core/history/ChartScale.h"
#include "core/state/ChannelLimits.h"

#include <vector>

namespace korvalo::history {

struct LimitLine {
    int slot = 0;
    double y = 0.0; // twips of the plot, top at 0
};

// Lines of the limits of the first scales.size() slots on a plot of plotHeight twips: y as the
// curves have it (including the slot's 3-twip offset); lines outside the plot and slots whose
// scale has no height are left out.
std::vector<LimitLine> limitLines(const analysis::LimitSet& limits,
                                  const std::vector<ChannelScale>& scales, double plotHeight);

} // namespace korvalo::history
