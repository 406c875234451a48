#pragma once

// The verdict on a dataset under an alarm profile: accepted when no level's time beyond its
// limit exceeds its allowance, else an alarm with one reason per level that did.

#include "core/analysis/AlarmProfile.h"
#include "core/files/DataFile.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace korvalo::analysis {

struct VerdictReason {
    int channel = 0; // position 1 .. 4
    AlarmLevel level = AlarmLevel::High1;
    double limit = 0.0;
    QString unit;
    Allowance allowance;
    // The longest excursion (single) or the total time beyond (cumulative); unknown when the
    // time texts give no durations.
    std::optional<double> measuredSec;
};

struct ChannelVerdict {
    int channel = 0;
    bool alarm = false;
    std::vector<VerdictReason> reasons;
};

struct Verdict {
    bool alarm = false;
    std::vector<ChannelVerdict> channels; // the channels that have a level
    std::vector<VerdictReason> reasons;   // of every channel, in channel and level order
};

// Nothing when the profile sets no level on the dataset's channels. Samples whose time lies in
// the profile's first or last ignored minutes count for no level. A sample is beyond a limit
// as it is outside one (its 32-bit value strictly above or below the limit as a 32-bit float).
std::optional<Verdict> judgeDataset(const DatasetView& dataset, const AlarmProfile& profile);

QString verdictResultText(bool alarm); // "Accepted" or "Alarm"

// "High 2 (12.00 °C): one excursion of 0:42:00, allowed 0:30:00 single"
QString verdictReasonText(const VerdictReason& reason);

// A duration as h:mm:ss, the hours not padded and not split into days ("0:42:00", "26:00:00").
QString verdictDurationText(double seconds);

} // namespace korvalo::analysis
