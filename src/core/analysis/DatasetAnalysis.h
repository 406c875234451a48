#pragma once

// The analysis of a dataset: time out of limits, excursions, degree-minutes, mean kinetic
// temperature, dew point and absolute humidity. The historical window, its printout and
// korvalo-cli all show these figures from analyzeDataset.

#include "core/analysis/AnalysedRange.h"
#include "core/analysis/Climate.h"
#include "core/analysis/DailyFigures.h"
#include "core/files/DataFile.h"
#include "core/state/ChannelLimits.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace korvalo::analysis {

static_assert(kLimitChannels == kUsedChannels);

struct AnalysisOptions {
    LimitSet limits{};
    double activationEnergyKj = kDefaultActivationEnergyKj;
    bool daily = false; // adds the days and each channel's bands
    // A profile's second levels, by channel position: they add the outer bands.
    std::array<std::optional<double>, kLimitChannels> high2{};
    std::array<std::optional<double>, kLimitChannels> low2{};
};

enum class Side { Above, Below };

// A maximal run of consecutive samples outside on the same side.
struct Excursion {
    Side side = Side::Above;
    int firstSample = 0; // index of its first sample
    int sampleCount = 0;
    QString start;                     // time text of its first sample
    std::optional<QString> end;        // first sample after it, or last time + its duration
    std::optional<double> durationSec; // unknown when the durations are
    double extreme = 0.0;              // highest value above, lowest below
};

struct ChannelAnalysis {
    int index = 0; // position 1 .. ChannelCount
    QString number;
    QString name;
    QString unit;
    bool temperature = false; // unit "°C" or "℃"
    bool humidity = false;    // unit "%RH"
    int samples = 0;
    double max = 0.0;
    double min = 0.0;
    double average = 0.0;
    std::optional<QString> maxTime; // time text of the first sample at max
    std::optional<QString> minTime;
    ChannelLimits limits;
    int samplesAbove = 0;
    int samplesBelow = 0;
    std::optional<double> timeAboveSec;
    std::optional<double> timeBelowSec;
    std::optional<double> percentAbove;
    std::optional<double> percentBelow;
    std::optional<double> degreeMinutesAbove;
    std::optional<double> degreeMinutesBelow;
    std::optional<double> mkt;        // temperature channels only, in the unit shown
    std::optional<double> mktCelsius; // the same in °C, whatever the unit shown
    std::vector<Excursion> excursions;
    int excursionsAbove = 0;
    int excursionsBelow = 0;
    int longestExcursion = -1; // index into excursions; by duration, else by sample count
    std::optional<std::vector<BandFigure>> bands; // with AnalysisOptions::daily
};

struct DewPointAnalysis {
    int temperatureChannel = 0; // positions 1 .. ChannelCount
    int humidityChannel = 0;
    int used = 0;    // samples with 0 < RH <= 100 and a temperature in Magnus's range
    int skipped = 0; // the others
    std::optional<double> max, min, average;
    std::optional<double> nearCondensationSec; // temperature - dew point <= 2 °C
    std::optional<double> absoluteMax, absoluteMin, absoluteAverage; // g/m³
};

struct DatasetAnalysis {
    int sampleCount = 0;
    bool durationsKnown = false;
    int nonIncreasingSteps = 0;
    double totalSeconds = 0.0;
    double activationEnergyKj = kDefaultActivationEnergyKj;
    std::vector<ChannelAnalysis> channels;
    std::optional<DewPointAnalysis> dewPoint;    // when there is a °C and a %RH channel
    bool fahrenheit = false;                     // temperature figures converted by toFahrenheit
    std::optional<std::vector<DayFigures>> days; // with AnalysisOptions::daily
    // The range the figures cover, when the report is to say it (set by the caller).
    std::optional<RangeLabel> range;
};

bool isTemperatureUnit(const QString& unit);
bool isHumidityUnit(const QString& unit);

// Analyses every sample of the dataset (not only a chart window).
DatasetAnalysis analyzeDataset(const DatasetView& dataset, const AnalysisOptions& options);

// The condensation margin of the dew point block, in °C.
inline constexpr double kCondensationMarginC = 2.0;

// The temperatures, in °C, for which the Magnus formula holds; dew point and absolute humidity
// skip the samples outside.
inline constexpr double kMagnusMinC = -45.0;
inline constexpr double kMagnusMaxC = 60.0;

} // namespace korvalo::analysis
