#pragma once

#include "core/realtime/LiveBuffer.h"
#include "core/realtime/LiveUnits.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace korvalo {

// The channel values of a checked read-live-values reply, unrounded (word / 256 as a float).
std::vector<float> liveReplyValues(const QByteArray& reply, int channels);

// The value as the live buffers keep it: rounded to two decimals.
float liveStoredValue(float value);

// A float in its shortest decimal form ("23.5", "-1", "18.25").
QString shortestFloatText(float value);

struct LimitCheck {
    bool out = false;
    QString message; // per channel out of range: its name and "Out Of Range    "
};

// Compares each value with its limit boxes; a value equal to a limit is inside, a limit text
// that is not a number puts the channel out of range. The boxes of a channel boxUnits shows in
// °F hold °F: their limits are taken to °C as doubles, then to the float the value is compared
// with.
LimitCheck checkLiveLimits(const std::vector<float>& values, const QStringList& upTexts,
                           const QStringList& downTexts, const QStringList& channelNames,
                           const LiveUnits& boxUnits = {});

} // namespace korvalo
