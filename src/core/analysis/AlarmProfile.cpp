/*
 * Gives alarm levels their keys and titles and converts between plain high and low limits and full
 * alarm profiles. customProfile puts plain limits into the inner levels, and profileLimits reads
 * those same two levels back, so plain limits survive the round trip. The opposite way loses the
 * outer levels, allowances and hysteresis.
 */
#include "core/analysis/AlarmProfile.h"

namespace korvalo::analysis {

QString levelKey(AlarmLevel level) {
    switch (level) {
    case AlarmLevel::High2:
        return QStringLiteral("high2");
    case AlarmLevel::High1:
        return QStringLiteral("high1");
    case AlarmLevel::Low1:
        return QStringLiteral("low1");
    case AlarmLevel::Low2:
        // Low2 leaves the switch for the shared return below, so the function returns a key for
        // any value. Without a default label, a compiler can warn about a level added later but
        // not handled here.
        break;
    }
    return QStringLiteral("low2");
}

QString levelTitle(AlarmLevel level) {
    switch (level) {
    case AlarmLevel::High2:
        return QStringLiteral("High 2");
    case AlarmLevel::High1:
        return QStringLiteral("High 1");
    case AlarmLevel::Low1:
        return QStringLiteral("Low 1");
    case AlarmLevel::Low2:
        break;
    }
    return QStringLiteral("Low 2");
}

bool isHighLevel(AlarmLevel level) {
    return level == AlarmLevel::High2 || level == AlarmLevel::High1;
}

double defaultHysteresis(const QString& unit) {
    return unit.contains(QStringLiteral("%RH"), Qt::CaseInsensitive) ? 2.0 : 0.5;
}

QString allowanceKindKey(Allowance::Kind kind) {
    return kind == Allowance::Kind::Single ? QStringLiteral("single")
                                           : QStringLiteral("cumulative");
}

bool AlarmProfile::anyLevel() const {
    for (const ChannelAlarms& channel : channels)
        for (const std::optional<AlarmLimit>& limit : channel)
            if (limit)
                return true;
    return false;
}

QString customProfileName() {
    return QStringLiteral("Custom");
}

// With a high limit of 8 and no low limit, a channel gets High1 at 8 and its Low1 stays empty. The
// outer levels are not set.
AlarmProfile customProfile(const LimitSet& limits) {
    AlarmProfile profile;
    profile.name = customProfileName();
    for (int slot = 0; slot < kLimitChannels; ++slot) {
        const ChannelLimits& channel = limits[static_cast<size_t>(slot)];
        if (channel.high)
            profile.level(slot, AlarmLevel::High1) = AlarmLimit{*channel.high, {}};
        if (channel.low)
            profile.level(slot, AlarmLevel::Low1) = AlarmLimit{*channel.low, {}};
    }
    return profile;
}

LimitSet profileLimits(const AlarmProfile& profile) {
    LimitSet limits{};
    for (int slot = 0; slot < kLimitChannels; ++slot) {
        if (const auto& high = profile.level(slot, AlarmLevel::High1))
            limits[static_cast<size_t>(slot)].high = high->limit;
        if (const auto& low = profile.level(slot, AlarmLevel::Low1))
            limits[static_cast<size_t>(slot)].low = low->limit;
    }
    return limits;
}

} // namespace korvalo::analysis
