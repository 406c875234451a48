#pragma once

#include "core/analysis/DatasetAnalysis.h"

#include <optional>

namespace korvalo::analysis {

inline double celsiusToFahrenheit(double celsius) {
    return celsius * 9.0 / 5.0 + 32.0;
}
inline double fahrenheitToCelsius(double fahrenheit) {
    return (fahrenheit - 32.0) * 5.0 / 9.0;
}
// A temperature difference (degree-minutes, a margin): scaled, with no offset.
inline double celsiusDifferenceToFahrenheit(double difference) {
    return difference * 9.0 / 5.0;
}

// The unit text a temperature channel shows when °F is on.
QString fahrenheitUnit();

// Every figure of the temperature channels of analysis (values, limits, extremes, MKT,
// degree-minutes) and the dew point block in °F, with the unit "°F". The analysis itself is
// always computed in °C; this only converts what it shows. Does nothing when already converted.
void toFahrenheit(DatasetAnalysis& analysis);

// The record's statistics (ChannelStats) and unit texts of its temperature channels in °F, for
// a view that shows the record in °F and keeps nothing (korvalo-cli info --fahrenheit).
void statisticsToFahrenheit(UserRecord& record);

// Limits typed in °F for the temperature channels of dataset converted to °C (as doubles,
// before any rounding); other channels' limits are kept.
LimitSet limitsToCelsius(const LimitSet& limits, const DatasetView& dataset);

} // namespace korvalo::analysis
