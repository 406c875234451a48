#pragma once

// Alarm profiles: per channel up to two limits on each side, each with the time beyond it that
// is allowed before the dataset counts as an alarm.

#include "core/state/ChannelLimits.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace korvalo::analysis {

enum class AlarmLevel { High2, High1, Low1, Low2 };
inline constexpr std::array<AlarmLevel, 4> kAlarmLevels = {AlarmLevel::High2, AlarmLevel::High1,
                                                           AlarmLevel::Low1, AlarmLevel::Low2};

QString levelKey(AlarmLevel level);   // "high2", "high1", "low1", "low2"
QString levelTitle(AlarmLevel level); // "High 2", "High 1", "Low 1", "Low 2"
bool isHighLevel(AlarmLevel level);

// single: one excursion beyond the limit may last this long; cumulative: all of them together.
// 0 s means no sample may be beyond it.
struct Allowance {
    enum class Kind { Single, Cumulative };
    Kind kind = Kind::Single;
    double seconds = 0.0;
    bool operator==(const Allowance&) const = default;
};

QString allowanceKindKey(Allowance::Kind kind); // "single" or "cumulative"

// The hysteresis of a level without one: 2 for a humidity channel ("%RH"), else 0.5 (°C).
double defaultHysteresis(const QString& unit);

struct AlarmLimit {
    double limit = 0.0; // in the channel's stored unit
    Allowance allowance;
    // How far back inside the limit a value must be before the monitor clears the alarm; unset:
    // the unit's default (defaultHysteresis).
    std::optional<double> hysteresis = std::nullopt;
    bool operator==(const AlarmLimit&) const = default;
};

// The levels of one channel, by AlarmLevel order.
using ChannelAlarms = std::array<std::optional<AlarmLimit>, kAlarmLevels.size()>;

struct AlarmProfile {
    QString name;
    std::array<ChannelAlarms, kLimitChannels> channels{}; // by channel position 0 .. 3
    double ignoreStartMinutes = 0.0;
    double ignoreEndMinutes = 0.0;

    std::optional<AlarmLimit>& level(int slot, AlarmLevel which) {
        return channels[static_cast<size_t>(slot)][static_cast<size_t>(which)];
    }
    const std::optional<AlarmLimit>& level(int slot, AlarmLevel which) const {
        return channels[static_cast<size_t>(slot)][static_cast<size_t>(which)];
    }
    bool anyLevel() const;
};

// The name of the profile made of plain high and low limits.
QString customProfileName(); // "Custom"

// The profile of plain limits: each high and low limit is a high1 or low1 level with single 0.
AlarmProfile customProfile(const LimitSet& limits);

// The high1 and low1 limits of a profile, which the time-out-of-limits figures use.
LimitSet profileLimits(const AlarmProfile& profile);

} // namespace korvalo::analysis
