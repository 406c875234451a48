/*
 * Spreads samples and their durations over calendar days, and separately over the bands between
 * limits. For the days, a sample counts towards min, max and average on the day it is timed, while
 * its duration is cut at midnight and feeds the out-of-limit times and the MKT weights of each day
 * it reaches. The sums gather in a map keyed by day number, which finish turns into figures once
 * the samples are through. The band figures need no split by day and use the same float comparison
 * with the limits.
 */
#include "core/analysis/DailyFigures.h"

#include "core/analysis/Climate.h"

#include <QDate>

#include <algorithm>
#include <cmath>
#include <map>

namespace korvalo::analysis {

namespace {

constexpr int64_t kSecondsPerDay = 86400;

int64_t dayOf(double clock) {
    return static_cast<int64_t>(std::floor(clock / static_cast<double>(kSecondsPerDay)));
}

bool beyondHigh(float value, const std::optional<double>& limit) {
    // The limit is narrowed to float because the samples are floats: 0.1F is slightly more than
    // the double 0.1, so without the cast a sample exactly at a limit of 0.1 would count as beyond
    // it.
    return limit && value > static_cast<float>(*limit);
}
bool beyondLow(float value, const std::optional<double>& limit) {
    return limit && value < static_cast<float>(*limit);
}

struct ChannelDay {
    int samples = 0;
    double sum = 0.0;
    float min = 0.0F, max = 0.0F;
    int minSample = -1, maxSample = -1;
    double above = 0.0, below = 0.0;
    std::vector<float> values; // each piece of a duration that falls on the day
    std::vector<double> weights;
};

using Days = std::map<int64_t, std::vector<ChannelDay>>;

std::vector<ChannelDay>& dayAt(Days& days, int64_t day, int channels) {
    // A day's entry gets its channel slots on first use, so the caller can index by slot at once.
    auto [it, added] = days.try_emplace(day);
    if (added)
        it->second.resize(static_cast<size_t>(channels));
    return it->second;
}

DayChannelFigures finish(const ChannelDay& day, int slot, const DatasetView& dataset,
                         const ChannelLimits& limits, bool temperature, double activationEnergyKj) {
    DayChannelFigures figures;
    figures.index = slot + 1;
    figures.samples = day.samples;
    // A day reached only by the tail of an earlier sample has no samples of its own: min, max,
    // their times and the average stay empty, while the times and the MKT below are still filled.
    if (day.samples > 0) {
        figures.min = day.min;
        figures.max = day.max;
        figures.minTime = dataset.SampleTime[day.minSample];
        figures.maxTime = dataset.SampleTime[day.maxSample];
        figures.average = day.sum / day.samples;
    }
    // An empty time means that no limit is set; 0.0 means that a limit is set and was not exceeded
    // that day.
    if (limits.high)
        figures.timeAboveSec = day.above;
    if (limits.low)
        figures.timeBelowSec = day.below;
    if (temperature)
        figures.mktCelsius = meanKineticTemperature(day.values, day.weights, activationEnergyKj);
    return figures;
}

} // namespace

std::vector<DayFigures> dailyFigures(const DatasetView& dataset, const SampleDurations& durations,
                                     const LimitSet& limits, const std::vector<bool>& temperature,
                                     double activationEnergyKj) {
    std::vector<DayFigures> result;
    if (!durations.known)
        return result;
    const int channels = static_cast<int>(temperature.size());
    Days days;
    for (int i = 0; i < dataset.SampleCount; ++i) {
        const auto clock = static_cast<double>(durations.clock[i]);
        std::vector<ChannelDay>& own = dayAt(days, dayOf(clock), channels);
        for (int slot = 0; slot < channels; ++slot) {
            const float value = dataset.SampleValue[i][slot];
            ChannelDay& day = own[slot];
            // The first sample of the day sets both extremes, since the initial 0.0 is no reading.
            // Strict comparisons keep the first occurrence of equal values, and the count may rise
            // only after both tests.
            if (day.samples == 0 || value < day.min) {
                day.min = value;
                day.minSample = i;
            }
            if (day.samples == 0 || value > day.max) {
                day.max = value;
                day.maxSample = i;
            }
            ++day.samples;
            day.sum += value;
        }
        // The duration, cut at each midnight it crosses; a zero duration still weighs the MKT.
        double start = clock;
        double left = durations.seconds[i];
        // A sample at 23:50:00 lasting 1200 s gives 600 s to its own day, then starts again at
        // 00:00:00 and gives 600 s to the next. Testing at the end lets a zero duration pass
        // through once.
        do {
            const int64_t day = dayOf(start);
            const double dayEnd = static_cast<double>((day + 1) * kSecondsPerDay);
            const double piece = std::min(left, dayEnd - start);
            std::vector<ChannelDay>& target = dayAt(days, day, channels);
            for (int slot = 0; slot < channels; ++slot) {
                const float value = dataset.SampleValue[i][slot];
                ChannelDay& channelDay = target[slot];
                if (beyondHigh(value, limits[slot].high))
                    channelDay.above += piece;
                else if (beyondLow(value, limits[slot].low))
                    channelDay.below += piece;
                if (temperature[slot]) {
                    channelDay.values.push_back(value);
                    channelDay.weights.push_back(piece);
                }
            }
            start += piece;
            left -= piece;
        } while (left > 0.0);
    }
    result.reserve(days.size());
    // The map iterates in ascending key order, so the days come out in date order without a sort.
    for (const auto& [day, perChannel] : days) {
        DayFigures figures;
        figures.date = QDate::fromJulianDay(day).toString(Qt::ISODate);
        for (int slot = 0; slot < channels; ++slot)
            figures.channels.push_back(finish(perChannel[slot], slot, dataset, limits[slot],
                                              temperature[slot], activationEnergyKj));
        result.push_back(std::move(figures));
    }
    return result;
}

std::vector<BandFigure> bandFigures(const DatasetView& dataset, const SampleDurations& durations,
                                    int slot, const BandLimits& limits) {
    std::array<double, 5> seconds{};
    for (int i = 0; i < dataset.SampleCount && durations.known; ++i) {
        const float value = dataset.SampleValue[i][slot];
        Band band = Band::Within;
        // The outer limit is tested before the inner one, so each duration lands in one band: with
        // high1 8 and high2 25, a value of 30 counts as above high2 and not also between the two.
        if (beyondHigh(value, limits.high2))
            band = Band::AboveHigh2;
        else if (beyondHigh(value, limits.high1))
            band = Band::High1High2;
        else if (beyondLow(value, limits.low2))
            band = Band::BelowLow2;
        else if (beyondLow(value, limits.low1))
            band = Band::Low2Low1;
        seconds[static_cast<size_t>(band)] += durations.seconds[i];
    }
    const std::array<std::pair<Band, bool>, 5> defined = {{
        {Band::BelowLow2, limits.low2.has_value()},
        {Band::Low2Low1, limits.low1.has_value()},
        {Band::Within, true},
        {Band::High1High2, limits.high1.has_value()},
        {Band::AboveHigh2, limits.high2.has_value()},
    }};
    std::vector<BandFigure> result;
    for (const auto& [band, present] : defined) {
        if (!present)
            continue;
        BandFigure figure;
        figure.band = band;
        // With unknown durations the sums are still zero because the loop above did not run;
        // leaving the figures empty keeps that from reading as no time spent. A total of 0 leaves
        // just the percentage empty, while 900 s of 3600 s gives 25.
        if (durations.known) {
            figure.durationSec = seconds[static_cast<size_t>(band)];
            if (durations.totalSeconds > 0.0)
                figure.percent = *figure.durationSec / durations.totalSeconds * 100.0;
        }
        result.push_back(figure);
    }
    return result;
}

QString bandKey(Band band) {
    switch (band) {
    case Band::BelowLow2:
        return QStringLiteral("below_low2");
    case Band::Low2Low1:
        return QStringLiteral("low2_low1");
    case Band::Within:
        return QStringLiteral("within");
    case Band::High1High2:
        return QStringLiteral("high1_high2");
    case Band::AboveHigh2:
        return QStringLiteral("above_high2");
    }
    return QString();
}

} // namespace korvalo::analysis
