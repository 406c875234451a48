#pragma once

// The chart of the release report: every sample of the analysed range, each drawn curve on a
// scale that holds its values and its profile's limits, the limits as lines and the
// excursions beyond High 1 and Low 1 shaded. The chart painter draws it.

#include "core/analysis/AlarmProfile.h"
#include "core/analysis/DatasetAnalysis.h"
#include "core/chart/PointTable.h"
#include "core/chart/ShadeSpan.h"
#include "core/history/ChartScale.h"
#include "core/history/LimitLines.h"

#include <QString>

#include <vector>

namespace korvalo::print {

struct ReleaseChart {
    chart::PointTable points;                  // slots not drawn hold NaN
    std::vector<history::ChannelScale> scales; // by slot
    std::vector<history::LimitLine> limits;
    std::vector<chart::ShadeSpan> shades;
    std::vector<int> curveSlots; // the drawn slots (none without samples)
    QString firstTime, middleTime, lastTime;
};

// The chart of `ranged` (the analysed range) on a plot of plotWidth x plotHeight twips;
// analysis is the range's analysis (its excursions are shaded). With fahrenheit the
// temperature channels' values, limits and scales are in °F.
ReleaseChart releaseChart(const DatasetView& ranged, const analysis::AlarmProfile& profile,
                          const analysis::DatasetAnalysis& analysis,
                          const std::vector<int>& curveSlots, double plotWidth, double plotHeight,
                          bool fahrenheit = false);

} // namespace korvalo::print
