/*
 * Turns figures held in °C into °F for showing, and limits typed in °F back into °C. Each
 * temperature passes through the small convert helpers or the header's formulas, after a test that
 * its channel measures temperature; other channels pass through unchanged. The functions taking a
 * reference to an analysis or a record work in place, while the limit functions return a converted
 * set. DisplayRecord ties the steps together: it copies the record when there is something to
 * change, calibrates the copy, then converts it.
 */
#include "core/analysis/Fahrenheit.h"

#include "core/calibration/CalibratedDataset.h"
#include "core/state/User.h"

#include <algorithm>

namespace korvalo::analysis {

namespace {

void convert(double& value) {
    value = celsiusToFahrenheit(value);
}
void convert(std::optional<double>& value) {
    if (value)
        value = celsiusToFahrenheit(*value);
}
// Scales without the offset: 10 degree-minutes in °C become 18 in °F, where the full formula would
// give 50.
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
    // Set before the figures change, so a second call returns at the test above. Converting twice
    // would turn 8 °C into 46.4 and then into 115.52.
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
    if (analysis.days) {
        for (DayFigures& day : *analysis.days) {
            for (DayChannelFigures& figures : day.channels) {
                // index counts from 1. An index of 0 gives -1, which wraps to the largest size_t,
                // so the single size test below rejects it as well as an index past the last
                // channel.
                const size_t slot = static_cast<size_t>(figures.index - 1);
                if (slot >= analysis.channels.size() || !analysis.channels[slot].temperature)
                    continue;
                convert(figures.min);
                convert(figures.max);
                convert(figures.average);
            }
        }
    }
    if (analysis.dewPoint) {
        convert(analysis.dewPoint->max);
        convert(analysis.dewPoint->min);
        convert(analysis.dewPoint->average);
    }
}

void statisticsToFahrenheit(UserRecord& record) {
    // Clamped so that a negative or too large ChannelCount cannot take slot outside the channel
    // arrays.
    const int channels = std::clamp<int>(record.ChannelCount, 0, kUsedChannels);
    for (int slot = 0; slot < channels; ++slot) {
        if (!isTemperatureUnit(record.ChannelInfo[slot].Unit))
            continue;
        record.ChannelInfo[slot].Unit = fahrenheitUnit();
        // Other rows of ChannelStats, if present, keep their values; these three hold temperatures
        // and need the offset.
        for (int row : {StatMax, StatMin, StatAverage})
            record.ChannelStats[row][slot] = celsiusToFahrenheit(record.ChannelStats[row][slot]);
    }
}

// Works on a copy, so the caller's limits stay as typed. An unset limit stays unset, and 46.4 °F
// becomes 8 °C. The channel's unit in dataset decides whether its limits are converted.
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

LimitSet limitsToFahrenheit(const LimitSet& limits, const DatasetView& dataset) {
    LimitSet converted = limits;
    const int channels = std::min(dataset.ChannelCount, kUsedChannels);
    for (int slot = 0; slot < channels; ++slot) {
        if (!isTemperatureUnit(dataset.ChannelInfo[slot].Unit))
            continue;
        convert(converted[slot].high);
        convert(converted[slot].low);
    }
    return converted;
}

// Computes in double and rounds once at the end, so the float result carries no rounding from the
// steps between.
float sampleToFahrenheit(float celsius) {
    return static_cast<float>(celsiusToFahrenheit(static_cast<double>(celsius)));
}

bool showsFahrenheit(const UserRecord& record, int slot) {
    return record.Fahrenheit != kFalse && slot >= 0 &&
           slot < std::clamp<int>(record.ChannelCount, 0, kUsedChannels) &&
           isTemperatureUnit(record.ChannelInfo[slot].Unit);
}

void recordToFahrenheit(UserRecord& copy) {
    const int channels = std::clamp<int>(copy.ChannelCount, 0, kUsedChannels);
    // A negative SampleCount becomes 0, and one larger than the rows held in SampleValue is cut to
    // their number, which keeps the sample loop inside the container.
    const auto samples = static_cast<size_t>(
        std::clamp<qint64>(copy.SampleCount, 0, static_cast<qint64>(copy.SampleValue.size())));
    for (int slot = 0; slot < channels; ++slot) {
        ChannelRecord& info = copy.ChannelInfo[slot];
        if (!isTemperatureUnit(info.Unit))
            continue;
        info.Unit = fahrenheitUnit();
        for (size_t sample = 0; sample < samples; ++sample) {
            float& value = copy.SampleValue[sample][slot];
            value = sampleToFahrenheit(value);
        }
        for (int row : {StatMax, StatMin, StatAverage})
            copy.ChannelStats[row][slot] = celsiusToFahrenheit(copy.ChannelStats[row][slot]);
        // DisplayLimit holds two entries per slot: slot 0 uses 0 and 1, slot 1 uses 2 and 3.
        for (int index : {2 * slot, 2 * slot + 1})
            copy.DisplayLimit[index] = sampleToFahrenheit(copy.DisplayLimit[index]);
        if (slot < kLimitChannels) {
            convert(copy.AnalysisLimits[slot].high);
            convert(copy.AnalysisLimits[slot].low);
        }
    }
}

// Keeps a reference to record, which must outlive this object. Without a copy, get() returns the
// live record; with one, later changes to the record do not reach the copy.
DisplayRecord::DisplayRecord(const UserRecord& record) : m_record(record) {
    if (record.Fahrenheit == kFalse && record.Calibration.empty())
        return;
    auto copy = std::make_unique<UserRecord>(record);
    // Corrected in the recorder's own unit first: the calibration's points are in °C.
    calibrateRecord(*copy, record.Calibration);
    if (record.Fahrenheit != kFalse)
        recordToFahrenheit(*copy);
    m_copy = std::move(copy);
}

// Defined here, where User.h is included, because unique_ptr needs the complete UserRecord to
// delete the copy.
DisplayRecord::~DisplayRecord() = default;

// The null test matters if the flag is switched on after construction without a copy: get() still
// returns the record in °C then.
bool DisplayRecord::fahrenheit() const {
    return m_copy != nullptr && m_record.Fahrenheit != kFalse;
}

} // namespace korvalo::analysis
