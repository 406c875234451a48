/*
 * Converts each channel's set limits into heights on the plot, using the same scale formula and
 * offset as the curves so that a line meets the samples of equal value.
 */
#include "core/history/LimitLines.h"

namespace korvalo::history {

std::vector<LimitLine> limitLines(const analysis::LimitSet& limits,
                                  const std::vector<ChannelScale>& scales, double plotHeight) {
    std::vector<LimitLine> lines;
    const int channels = std::min<int>(static_cast<int>(scales.size()), analysis::kLimitChannels);
    for (int c = 0; c < channels; ++c) {
        const double lo = scales[c].lo;
        const double span = static_cast<double>(scales[c].hi) - lo;
        if (span == 0)
            continue;
        for (const std::optional<double>& limit : {limits[c].high, limits[c].low}) {
            if (!limit)
                continue;
            // Narrowed to float first, since the scale ends and samples are floats: a limit of 0.1
            // then equals a sample stored as 0.1f.
            const double value = static_cast<float>(*limit); // compared as stored floats
            const double y = plotHeight - (value - lo) / span * plotHeight + kCurveOffsetTwips * c;
            if (y >= 0 && y <= plotHeight)
                lines.push_back({c, y});
        }
    }
    return lines;
}

} // namespace korvalo::history
