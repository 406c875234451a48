/*
 * Judges a dataset against an alarm profile and words the outcome for display. judgeDataset
 * derives the sample durations and the mask of counted samples once, then hands both to judgeLevel
 * for each level the profile sets on a channel. A level that breaks its allowance yields a reason,
 * which is kept under its channel and in the verdict's overall list. The text functions work on
 * the finished results alone.
 */
#include "core/analysis/Verdict.h"

#include "core/analysis/SampleDurations.h"
#include "core/history/ValueText.h"

#include <algorithm>
#include <cmath>

namespace korvalo::analysis {

namespace {

// The limit is narrowed to float first, since 12.1 stored as a float is slightly more than 12.1 as
// a double: a reading equal to its limit would otherwise count as above it.
bool beyond(float value, AlarmLevel level, double limit) {
    return isHighLevel(level) ? value > static_cast<float>(limit)
                              : value < static_cast<float>(limit);
}

// Which samples count: all but those starting in the first or last ignored minutes.
std::vector<bool> countedSamples(const SampleDurations& durations, int count,
                                 const AlarmProfile& profile) {
    std::vector<bool> counted(static_cast<size_t>(count), true);
    // Without clock readings the ignored minutes cannot be placed, so every sample counts; an
    // empty dataset has no front or back to read.
    if (!durations.known || count == 0)
        return counted;
    const double first = static_cast<double>(durations.clock.front());
    // The dataset ends when its last sample does. Ten samples 60 s apart from 0 s end at 600 s;
    // ignoring 2 minutes at both ends keeps those at 120 s to 420 s.
    const double end = static_cast<double>(durations.clock.back()) + durations.seconds.back();
    const double from = first + profile.ignoreStartMinutes * 60.0;
    const double to = end - profile.ignoreEndMinutes * 60.0;
    for (int i = 0; i < count; ++i) {
        const double at = static_cast<double>(durations.clock[static_cast<size_t>(i)]);
        // With no ignored end the upper bound is skipped, as a last sample of 0 s starts exactly
        // at the end and would be dropped.
        counted[static_cast<size_t>(i)] =
            at >= from && (profile.ignoreEndMinutes <= 0.0 || at < to);
    }
    return counted;
}

// The reason a level gives, or nothing when its allowance holds.
std::optional<VerdictReason> judgeLevel(const DatasetView& dataset,
                                        const SampleDurations& durations,
                                        const std::vector<bool>& counted, int slot,
                                        AlarmLevel level, const AlarmLimit& alarm) {
    double total = 0.0, longest = 0.0, run = 0.0;
    int samplesBeyond = 0;
    for (int i = 0; i < dataset.SampleCount; ++i) {
        const bool out = counted[static_cast<size_t>(i)] &&
                         beyond(dataset.SampleValue[i][slot], level, alarm.limit);
        // An ignored sample breaks a run just as one within the limit does. With 10 minutes
        // beyond, 5 within and 25 beyond, longest is 25 minutes and total 35: an allowance of 30
        // holds as single but not as cumulative.
        if (!out) {
            run = 0.0;
            continue;
        }
        ++samplesBeyond;
        const double seconds = durations.known ? durations.seconds[static_cast<size_t>(i)] : 0.0;
        run += seconds;
        total += seconds;
        longest = std::max(longest, run);
    }
    if (samplesBeyond == 0)
        return std::nullopt;
    VerdictReason reason;
    reason.channel = slot + 1;
    reason.level = level;
    reason.limit = alarm.limit;
    reason.unit = dataset.ChannelInfo[slot].Unit.trimmed();
    reason.allowance = alarm.allowance;
    if (durations.known) {
        // Time exactly equal to a non-zero allowance still passes.
        reason.measuredSec = alarm.allowance.kind == Allowance::Kind::Single ? longest : total;
        // An allowance of 0 admits no sample at all, even one whose duration is 0 s.
        if (alarm.allowance.seconds > 0.0 && !(*reason.measuredSec > alarm.allowance.seconds))
            return std::nullopt;
    }
    // Without durations no allowance can be shown to hold: any sample beyond is an alarm.
    return reason;
}

} // namespace

std::optional<Verdict> judgeDataset(const DatasetView& dataset, const AlarmProfile& profile) {
    const int count = std::max(0, dataset.SampleCount);
    const int channels = std::clamp(dataset.ChannelCount, 0, kLimitChannels);
    const SampleDurations durations = sampleDurations(dataset.SampleTime.first(count));
    const std::vector<bool> counted = countedSamples(durations, count, profile);
    Verdict verdict;
    for (int slot = 0; slot < channels; ++slot) {
        ChannelVerdict channel;
        channel.channel = slot + 1;
        bool anyLevel = false;
        for (const AlarmLevel level : kAlarmLevels) {
            const std::optional<AlarmLimit>& alarm = profile.level(slot, level);
            if (!alarm)
                continue;
            anyLevel = true;
            if (auto reason = judgeLevel(dataset, durations, counted, slot, level, *alarm))
                channel.reasons.push_back(std::move(*reason));
        }
        // A channel without levels is left out, so an empty list below means that nothing was
        // judged, not that the dataset was accepted.
        if (!anyLevel)
            continue;
        channel.alarm = !channel.reasons.empty();
        verdict.alarm = verdict.alarm || channel.alarm;
        // The reasons are copied here before the channel is moved from.
        verdict.reasons.insert(verdict.reasons.end(), channel.reasons.begin(),
                               channel.reasons.end());
        verdict.channels.push_back(std::move(channel));
    }
    if (verdict.channels.empty())
        return std::nullopt;
    return verdict;
}

QString verdictResultText(bool alarm) {
    return alarm ? QStringLiteral("Alarm") : QStringLiteral("Accepted");
}

QString verdictDurationText(double seconds) {
    // Rounding to whole seconds comes before the split, so no field can reach 60; 3725 s gives
    // 1:02:05, and a negative duration 0:00:00.
    const int64_t total = std::max<int64_t>(0, history::roundHalfEven(seconds));
    return QStringLiteral("%1:%2:%3")
        .arg(total / 3600)
        .arg(total / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(total % 60, 2, 10, QLatin1Char('0'));
}

QString verdictReasonText(const VerdictReason& reason) {
    const bool single = reason.allowance.kind == Allowance::Kind::Single;
    const QString measured = reason.measuredSec ? verdictDurationText(*reason.measuredSec)
                                                : QStringLiteral("unknown duration");
    const QString what = single ? QStringLiteral("one excursion of %1").arg(measured)
                                : QStringLiteral("%1 in all").arg(measured);
    // One arg call fills all the strings in a single pass, so a percent sign in the unit is not
    // taken for a placeholder.
    return QStringLiteral("%1 (%2 %3): %4, allowed %5 %6")
        .arg(levelTitle(reason.level), history::fixed2Text(reason.limit), reason.unit, what,
             verdictDurationText(reason.allowance.seconds),
             allowanceKindKey(reason.allowance.kind));
}

} // namespace korvalo::analysis
