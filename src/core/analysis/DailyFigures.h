#pragma once

// Figures per calendar day of the time texts and the time spent in each band between limits.
// Days are those of the naive clock readings (clockSeconds): a sample's duration is split at
// 00:00:00, and no time zone moves a reading from one day to another.

#include "core/analysis/SampleDurations.h"
#include "core/files/DataFile.h"
#include "core/state/ChannelLimits.h"

#include <QString>

#include <optional>
#include <vector>

namespace korvalo::analysis {

struct DayChannelFigures {
    int index = 0; // position 1 .. ChannelCount
    int samples = 0;
    std::optional<double> min, max, average; // of the samples timed on the day
    std::optional<QString> minTime, maxTime; // first occurrence
    std::optional<double> timeAboveSec;      // of the day's share of the durations
    std::optional<double> timeBelowSec;
    std::optional<double> mktCelsius; // temperature channels only
};

struct DayFigures {
    QString date; // "YYYY-MM-DD"
    std::vector<DayChannelFigures> channels;
};

// A day's row exists when a sample is timed on it or a sample's duration reaches into it.
// Empty when the durations are unknown. temperature[slot] says which channels get an MKT.
std::vector<DayFigures> dailyFigures(const DatasetView& dataset, const SampleDurations& durations,
                                     const LimitSet& limits, const std::vector<bool>& temperature,
                                     double activationEnergyKj);

// Up to two limits per side; high1/low1 are a channel's ChannelLimits.
struct BandLimits {
    std::optional<double> high2, high1, low1, low2;
};

enum class Band { BelowLow2, Low2Low1, Within, High1High2, AboveHigh2 };

struct BandFigure {
    Band band = Band::Within;
    std::optional<double> durationSec; // unknown when the durations are
    std::optional<double> percent;     // of the range's total duration
};

// Only the bands the limits define, from the lowest up; "within" always. A sample exactly at a
// limit is in the inner band (outside means strictly beyond the limit as a 32-bit float).
std::vector<BandFigure> bandFigures(const DatasetView& dataset, const SampleDurations& durations,
                                    int slot, const BandLimits& limits);

QString bandKey(Band band); // "below_low2", "low2_low1", "within", "high1_high2", "above_high2"

} // namespace korvalo::analysis
