#pragma once

#include <array>
#include <optional>

// The analysis owns these limits; they sit in state because the state record holds them.
namespace korvalo::analysis {

// A high and a low threshold of one channel, each optional. A sample is outside when its
// stored 32-bit value is strictly above or below the limit converted to a 32-bit float.
struct ChannelLimits {
    std::optional<double> high;
    std::optional<double> low;
    bool any() const { return high.has_value() || low.has_value(); }
    bool operator==(const ChannelLimits&) const = default;
};

inline constexpr int kLimitChannels = 4;
using LimitSet = std::array<ChannelLimits, kLimitChannels>; // by channel position 0 .. 3

} // namespace korvalo::analysis
