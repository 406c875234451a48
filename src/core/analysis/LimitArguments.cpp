/*
 * Reads per-channel limits from command line texts and checks them, reporting a problem as a
 * returned text that is empty on success. readLimitArguments is called once for the high and once
 * for the low limits on the same set; the two checks then look at the filled set, so they belong
 * after both calls.
 */
#include "core/analysis/LimitArguments.h"

#include <QLocale>

#include <cmath>
#include <optional>

namespace korvalo::analysis {

namespace {

// Splits at the first '=': "2=8.5" gives channel 2 and value 8.5, while "1=2=3" fails because
// "2=3" is no number. The C locale makes the decimal sign a point whatever the user's settings,
// and isfinite turns away "inf" and "nan".
bool parseLimit(const QString& text, int& channel, double& value) {
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    if (equals < 0)
        return false;
    bool channelOk = false, valueOk = false;
    channel = text.left(equals).trimmed().toInt(&channelOk);
    value = QLocale::c().toDouble(text.mid(equals + 1).trimmed(), &valueOk);
    return channelOk && valueOk && channel >= 1 && channel <= kLimitChannels &&
           std::isfinite(value);
}

QString optionName(bool high) {
    return high ? QStringLiteral("--high") : QStringLiteral("--low");
}

// A limit as typed: the shortest text that reads back as the same value.
QString limitText(double value) {
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace

// Stops at the first bad text; limits set from the texts before it stay in the set.
QString readLimitArguments(const QStringList& values, bool high, LimitSet& limits) {
    for (const QString& text : values) {
        int channel = 0;
        double value = 0.0;
        if (!parseLimit(text, channel, value))
            return QStringLiteral("%1 needs CH=VALUE with CH 1 to 4, not '%2'")
                .arg(optionName(high), text);
        ChannelLimits& slot = limits[static_cast<size_t>(channel - 1)];
        std::optional<double>& limit = high ? slot.high : slot.low;
        // A limit already present is an error even when the new value is equal, so neither value
        // silently wins.
        if (limit)
            return QStringLiteral("%1 is given twice for channel %2: %3 and %4")
                .arg(optionName(high))
                .arg(channel)
                .arg(limitText(*limit), limitText(value));
        limit = value;
    }
    return QString();
}

QString checkLimitOrder(const LimitSet& limits) {
    for (int slot = 0; slot < kLimitChannels; ++slot) {
        const ChannelLimits& channel = limits[static_cast<size_t>(slot)];
        // Compared only when both limits are set; equal limits pass.
        if (channel.high && channel.low && *channel.high < *channel.low)
            return QStringLiteral("channel %1: --high %2 is below --low %3")
                .arg(slot + 1)
                .arg(limitText(*channel.high), limitText(*channel.low));
    }
    return QString();
}

QString checkLimitChannels(const LimitSet& limits, int channelCount, const QString& fileName) {
    // Starts at the first slot the file has no channel for: with channelCount 2 it tests slots 2
    // and 3, reported as channels 3 and 4.
    for (int slot = std::max(0, channelCount); slot < kLimitChannels; ++slot) {
        if (limits[static_cast<size_t>(slot)].any())
            return QStringLiteral("channel %1 has a limit, but %2 has %3 %4")
                .arg(slot + 1)
                .arg(fileName)
                .arg(channelCount)
                .arg(channelCount == 1 ? QStringLiteral("channel") : QStringLiteral("channels"));
    }
    return QString();
}

} // namespace korvalo::analysis
