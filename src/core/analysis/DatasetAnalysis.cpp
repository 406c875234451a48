/*
 * Works out the figures of a whole dataset, channel by channel, and then those that need more than
 * one channel. analyzeDataset first derives one set of sample durations, which the limit, MKT,
 * band, daily and dew point steps all share as their weights. When the durations are unknown,
 * counts, extremes and excursions are still produced, but figures measured in time stay empty
 * instead of reading as zero. The first temperature and the first humidity channel met on the way
 * are paired for the dew point at the end.
 */
#include "core/analysis/DatasetAnalysis.h"

#include "core/analysis/ClockTime.h"
#include "core/analysis/SampleDurations.h"
#include "core/state/Statistics.h"

#include <cmath>

namespace korvalo::analysis {

namespace {

enum class Position { Inside, Above, Below };

// Compares as floats, like the band and day figures, so a sample exactly at a limit is inside here
// as well. Above is returned only with a high limit set and Below only with a low one, which lets
// callers dereference that limit.
Position positionOf(float value, const ChannelLimits& limits) {
    if (limits.high && value > static_cast<float>(*limits.high))
        return Position::Above;
    if (limits.low && value < static_cast<float>(*limits.low))
        return Position::Below;
    return Position::Inside;
}

// The end of an excursion whose last sample is last: the next sample's time text, or for a run
// that reaches the end of the dataset the last time plus its duration.
std::optional<QString> excursionEnd(const DatasetView& dataset, const SampleDurations& durations,
                                    int last) {
    if (last + 1 < dataset.SampleCount)
        return dataset.SampleTime[last + 1];
    if (!durations.known)
        return std::nullopt;
    const double seconds = durations.seconds[last];
    // Clock readings are whole seconds, so the duration is rounded first: a last sample at
    // 10:00:00 lasting 300 s ends the run at 10:05:00.
    return clockText(durations.clock[last] + static_cast<int64_t>(std::llround(seconds)));
}

// Walks the samples once, with the outer loop finding the start of a run and the inner loop
// consuming it. Both advance the same index, so no sample is looked at for two excursions. Totals
// per side build up as runs close and are copied to the channel at the end.
void analyzeLimits(const DatasetView& dataset, const SampleDurations& durations, int slot,
                   ChannelAnalysis& channel) {
    const ChannelLimits& limits = channel.limits;
    double timeAbove = 0.0, timeBelow = 0.0, minutesAbove = 0.0, minutesBelow = 0.0;
    const int count = dataset.SampleCount;
    for (int i = 0; i < count;) {
        const float value = dataset.SampleValue[i][slot];
        const Position position = positionOf(value, limits);
        if (position == Position::Inside) {
            ++i;
            continue;
        }
        Excursion excursion;
        excursion.side = position == Position::Above ? Side::Above : Side::Below;
        excursion.firstSample = i;
        excursion.start = dataset.SampleTime[i];
        excursion.extreme = value;
        double seconds = 0.0;
        // The first pass always succeeds, because sample i was just found to have this position,
        // so the outer loop cannot stall. A jump straight from above to below ends this run and
        // opens a new one.
        for (; i < count && positionOf(dataset.SampleValue[i][slot], limits) == position; ++i) {
            const double v = dataset.SampleValue[i][slot];
            const double duration = durations.known ? durations.seconds[i] : 0.0;
            seconds += duration;
            if (position == Position::Above) {
                excursion.extreme = std::max(excursion.extreme, v);
                // The excess over the limit times the duration in minutes: 10 against a limit of 8
                // for 300 s adds 2 * 300 / 60 = 10 degree-minutes.
                minutesAbove += (v - *limits.high) * duration / 60.0;
            } else {
                excursion.extreme = std::min(excursion.extreme, v);
                minutesBelow += (*limits.low - v) * duration / 60.0;
            }
            ++excursion.sampleCount;
        }
        // i now stands one past the run, so its last sample is i - 1.
        excursion.end = excursionEnd(dataset, durations, i - 1);
        if (durations.known)
            excursion.durationSec = seconds;
        if (position == Position::Above) {
            timeAbove += seconds;
            channel.samplesAbove += excursion.sampleCount;
            ++channel.excursionsAbove;
        } else {
            timeBelow += seconds;
            channel.samplesBelow += excursion.sampleCount;
            ++channel.excursionsBelow;
        }
        channel.excursions.push_back(std::move(excursion));
    }

    for (int e = 0; e < static_cast<int>(channel.excursions.size()); ++e) {
        const Excursion& candidate = channel.excursions[e];
        if (channel.longestExcursion < 0) {
            channel.longestExcursion = e;
            continue;
        }
        const Excursion& longest = channel.excursions[channel.longestExcursion];
        // durationSec was set on all excursions if the durations are known, so both dereferences
        // hold. The strict comparison keeps the earliest of equally long runs.
        const bool longer = durations.known ? *candidate.durationSec > *longest.durationSec
                                            : candidate.sampleCount > longest.sampleCount;
        if (longer)
            channel.longestExcursion = e;
    }

    // The excursions and sample counts are already stored at this point; only the figures in time
    // are withheld.
    if (!durations.known)
        return;
    if (limits.high) {
        channel.timeAboveSec = timeAbove;
        channel.degreeMinutesAbove = minutesAbove;
        if (durations.totalSeconds > 0.0)
            channel.percentAbove = timeAbove / durations.totalSeconds * 100.0;
    }
    if (limits.low) {
        channel.timeBelowSec = timeBelow;
        channel.degreeMinutesBelow = minutesBelow;
        if (durations.totalSeconds > 0.0)
            channel.percentBelow = timeBelow / durations.totalSeconds * 100.0;
    }
}

std::optional<double> kineticTemperature(const DatasetView& dataset,
                                         const SampleDurations& durations, int slot,
                                         double activationEnergyKj) {
    std::vector<float> values(dataset.SampleCount);
    for (int i = 0; i < dataset.SampleCount; ++i)
        values[i] = dataset.SampleValue[i][slot];
    // Without durations the samples weigh alike, so a temperature channel can still get an MKT.
    const std::vector<double> equal(dataset.SampleCount, 1.0);
    return meanKineticTemperature(values, durations.known ? durations.seconds : equal,
                                  activationEnergyKj);
}

DewPointAnalysis analyzeDewPoint(const DatasetView& dataset, const SampleDurations& durations,
                                 int temperatureSlot, int humiditySlot) {
    DewPointAnalysis result;
    result.temperatureChannel = temperatureSlot + 1;
    result.humidityChannel = humiditySlot + 1;
    double dewSum = 0.0, absoluteSum = 0.0, nearSeconds = 0.0;
    for (int i = 0; i < dataset.SampleCount; ++i) {
        const double t = dataset.SampleValue[i][temperatureSlot];
        const double rh = dataset.SampleValue[i][humiditySlot];
        // The conditions are written as negated ranges so that a NaN, which fails every
        // comparison, is skipped too and cannot spoil the sums.
        if (!(rh > 0.0 && rh <= 100.0) || !(t >= kMagnusMinC && t <= kMagnusMaxC)) {
            ++result.skipped;
            continue;
        }
        const double dew = dewPoint(t, rh);
        const double absolute = absoluteHumidity(t, rh);
        if (result.used == 0) {
            result.max = result.min = dew;
            result.absoluteMax = result.absoluteMin = absolute;
        } else {
            result.max = std::max(*result.max, dew);
            result.min = std::min(*result.min, dew);
            result.absoluteMax = std::max(*result.absoluteMax, absolute);
            result.absoluteMin = std::min(*result.absoluteMin, absolute);
        }
        ++result.used;
        dewSum += dew;
        absoluteSum += absolute;
        // Air at 20 °C with a dew point of 18.5 °C is 1.5 °C from condensing and counts; at
        // exactly the margin it counts as well. Skipped samples add no time here.
        if (durations.known && t - dew <= kCondensationMarginC)
            nearSeconds += durations.seconds[i];
    }
    // When all samples were skipped the average stays empty, which also avoids dividing by zero.
    if (result.used > 0) {
        result.average = dewSum / result.used;
        result.absoluteAverage = absoluteSum / result.used;
    }
    if (durations.known)
        result.nearCondensationSec = nearSeconds;
    return result;
}

// The first sample at the channel's max and min, as its time text.
void setExtremeTimes(const DatasetView& dataset, int slot, ChannelAnalysis& channel) {
    // Stops as soon as both times are found. The match is by exact equality, so it depends on the
    // stored max and min being unrounded sample values; a value that matches no sample leaves its
    // time empty.
    for (int i = 0; i < dataset.SampleCount && !(channel.maxTime && channel.minTime); ++i) {
        const double value = dataset.SampleValue[i][slot];
        if (!channel.maxTime && value == channel.max)
            channel.maxTime = dataset.SampleTime[i];
        if (!channel.minTime && value == channel.min)
            channel.minTime = dataset.SampleTime[i];
    }
}

} // namespace

bool isTemperatureUnit(const QString& unit) {
    const QString trimmed = unit.trimmed();
    // The unit may be spelled as a degree sign followed by C or as the single character U+2103.
    return trimmed == QStringLiteral("\u00B0C") || trimmed == QStringLiteral("\u2103");
}

bool isHumidityUnit(const QString& unit) {
    return unit.trimmed() == QStringLiteral("%RH");
}

DatasetAnalysis analyzeDataset(const DatasetView& dataset, const AnalysisOptions& options) {
    DatasetAnalysis result;
    // A negative count is treated as empty, since first() below needs a valid length.
    const int count = std::max(0, dataset.SampleCount);
    result.sampleCount = count;
    result.activationEnergyKj = options.activationEnergyKj;
    const SampleDurations durations = sampleDurations(dataset.SampleTime.first(count));
    result.durationsKnown = durations.known;
    result.nonIncreasingSteps = durations.nonIncreasingSteps;
    result.totalSeconds = durations.totalSeconds;

    // The limits in the options are arrays of kUsedChannels entries, so a larger channel count
    // must not reach the indexing by slot.
    const int channels = std::clamp(dataset.ChannelCount, 0, kUsedChannels);
    int temperatureSlot = -1, humiditySlot = -1;
    for (int slot = 0; slot < channels; ++slot) {
        ChannelAnalysis channel;
        channel.index = slot + 1;
        channel.number = dataset.ChannelInfo[slot].Number;
        channel.name = dataset.ChannelInfo[slot].Name;
        channel.unit = dataset.ChannelInfo[slot].Unit;
        channel.temperature = isTemperatureUnit(channel.unit);
        channel.humidity = isHumidityUnit(channel.unit);
        channel.samples = count;
        channel.limits = options.limits[slot];
        // A channel of an empty dataset is still listed with its name, unit and limits, but its
        // optional figures stay empty.
        if (count > 0) {
            const ChannelStatistics stats = channelStatistics(dataset.SampleValue, count, slot);
            channel.max = stats.max;
            channel.min = stats.min;
            channel.average = stats.average;
            setExtremeTimes(dataset, slot, channel);
            analyzeLimits(dataset, durations, slot, channel);
            if (options.daily)
                channel.bands =
                    bandFigures(dataset, durations, slot,
                                {options.high2[static_cast<size_t>(slot)], channel.limits.high,
                                 channel.limits.low, options.low2[static_cast<size_t>(slot)]});
            if (channel.temperature) {
                channel.mktCelsius =
                    kineticTemperature(dataset, durations, slot, options.activationEnergyKj);
                // No conversion happens here, so both fields start out equal in °C.
                channel.mkt = channel.mktCelsius;
            }
        }
        if (channel.temperature && temperatureSlot < 0)
            temperatureSlot = slot;
        if (channel.humidity && humiditySlot < 0)
            humiditySlot = slot;
        result.channels.push_back(std::move(channel));
    }
    if (options.daily) {
        // One flag per analysed channel in slot order; the length of this list also tells
        // dailyFigures how many channels to go through.
        std::vector<bool> temperature;
        for (const ChannelAnalysis& channel : result.channels)
            temperature.push_back(channel.temperature);
        result.days = dailyFigures(dataset, durations, options.limits, temperature,
                                   options.activationEnergyKj);
    }
    if (temperatureSlot >= 0 && humiditySlot >= 0)
        result.dewPoint = analyzeDewPoint(dataset, durations, temperatureSlot, humiditySlot);
    return result;
}

} // namespace korvalo::analysis
