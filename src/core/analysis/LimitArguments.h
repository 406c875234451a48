#pragma once

// Limits given on a command line as "CH=VALUE" (CH the channel's position 1 .. 4), as
// korvalo-cli analyze and print take them with --high and --low.

#include "core/state/ChannelLimits.h"

#include <QString>
#include <QStringList>

namespace korvalo::analysis {

// Sets the high (high = true) or low limit of each "CH=VALUE" text in limits. An error text
// naming the option when one is not of that form or sets a limit already set, else an empty
// text.
QString readLimitArguments(const QStringList& values, bool high, LimitSet& limits);

// An error text naming the channel and both values when a channel's high limit is below its
// low limit, else an empty text.
QString checkLimitOrder(const LimitSet& limits);

// An error text when a channel at or beyond channelCount has a limit, else an empty text.
QString checkLimitChannels(const LimitSet& limits, int channelCount, const QString& fileName);

} // namespace korvalo::analysis
