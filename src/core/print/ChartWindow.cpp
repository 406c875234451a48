/*
 * Gathers what the printouts need of the historical chart: a window of samples, scale limits and
 * label texts. One function takes the window and limits as the record holds them, the other covers
 * the whole dataset and works the scales out afresh.
 */
#include "core/print/ChartWindow.h"

#include "core/history/ChartScale.h"
#include "core/state/User.h"

#include <algorithm>

namespace korvalo::print {

ChartWindow chartWindowOf(const UserRecord& data, int32_t start) {
    ChartWindow chart;
    chart.start = start;
    chart.viewCount = data.ViewCount;
    chart.chartMax = data.ChartMax;
    chart.chartMin = data.ChartMin;
    return chart;
}

ChartWindow wholeDatasetChart(const UserRecord& data) {
    ChartWindow chart;
    chart.start = 0;
    chart.viewCount = data.SampleCount;
    // The clamp keeps each slot inside scaleLabels, which has nine texts for each of kUsedChannels
    // slots. Slots past the count keep zero limits and empty labels.
    const int channels = std::clamp<int>(data.ChannelCount, 0, kUsedChannels);
    if (data.SampleCount < 1)
        return chart;
    for (int slot = 0; slot < channels; ++slot) {
        const history::ChannelWindow window =
            history::datasetWindow(data, slot, 0, data.SampleCount);
        const history::ChannelScale scale =
            history::channelScale(history::windowRange(window), true, 0.0f, 0.0f);
        chart.chartMax[size_t(slot)] = scale.hi;
        chart.chartMin[size_t(slot)] = scale.lo;
        for (int position = 0; position < 9; ++position)
            chart.scaleLabels[size_t(history::scaleLabelIndex(slot, position))] =
                scale.labels[size_t(position)];
    }
    return chart;
}

} // namespace korvalo::print
