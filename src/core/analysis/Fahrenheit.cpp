#include "core/analysis/Fahrenheit.h"

namespace korvalo::analysis {

namespace {

void convert(double& value) {
    value = celsiusToFahrenheit(value);
}
void convert(std::optional<double>& value) {
    if (value)
        value = celsiusToFahrenheit(*value);
}
void convertDifference(std::optional<double>& value) {
    if (value)
        value = celsiusDifferenceToFahrenheit(*value);
}

} // namespace

QString fahrenheitUnit() {
    return QStringLiteral("\u00B0F");
}

void toFahrenheit(DatasetAnalysis& analysis) {
    if (analysis.fahrenheit)
        return;
    analysis.fahrenheit = true;
    for (ChannelAnalysis& channel : analysis.channels) {
        if (!channel.temperature)
            continue;
        channel.unit = fahrenheitUnit();
        convert(channel.max);
        convert(channel.min);
        convert(channel.average);
        convert(channel.limits.high);
        convert(channel.limits.low);
        convert(channel.mkt);
        convertDifference(channel.degreeMinutesAbove);
        convertDifference(channel.degreeMinutesBelow);
        for (Excursion& excursion : channel.excursions)
            convert(excursion.extreme);
    }
    if (analysis.dewPoint) {
        convert(analysis.dewPoint->max);
        convert(analysis.dewPoint->min);
        convert(analysis.dewPoint->average);
    }
}

void statisticsToFahrenheit(UserRecord& record) {
    const int channels = std::clamp<int>(record.ChannelCount, 0, kUsedChannels);
    for (int slot = 0; slot < channels; ++slot) {
        if (!isTemperatureUnit(record.ChannelInfo[slot].Unit))
            continue;
        record.ChannelInfo[slot].Unit = fahrenheitUnit();
        for (int row : {StatMax, StatMin, StatAverage})
            record.ChannelStats[row][slot] = celsiusToFahrenheit(record.ChannelStats[row][slot]);
    }
}

LimitSet limitsToCelsius(const LimitSet& limits, const DatasetView& dataset) {
    LimitSet converted = limits;
    const int channels = std::min(dataset.ChannelCount, kUsedChannels);
    for (int slot = 0; slot < channels; ++slot) {
        if (!isTemperatureUnit(dataset.ChannelInfo[slot].Unit))
            continue;
        if (converted[slot].high)
            converted[slot].high = fahrenheitToCelsius(*converted[slot].high);
        if (converted[slot].low)
            converted[slot].low = fahrenheitToCelsius(*converted[slot].low);
    }
    return converted;
}

} // namespace korvalo::analysis
