/*
 * Parses channel limits given as command line text into a LimitSet, then checks them against a
 * dataset's channel count once that is known.
 */
#include "core/analysis/LimitArguments.h"

#include <QLocale>

#include <cmath>

namespace korvalo::analysis {

namespace {

bool parseLimit(const QString& text, int& channel, double& value) {
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    if (equals < 0)
        return false;
    bool channelOk = false, valueOk = false;
    channel = text.left(equals).trimmed().toInt(&channelOk);
    // The C locale makes "2=8.5" read as 8.5 whatever the user's regional settings.
    value = QLocale::c().toDouble(text.mid(equals + 1).trimmed(), &valueOk);
    return channelOk && valueOk && channel >= 1 && channel <= kLimitChannels &&
           std::isfinite(value);
}

} // namespace

QString readLimitArguments(const QStringList& values, bool high, LimitSet& limits) {
    // Stops at the first bad text, leaving earlier ones already set in limits; when a channel is
    // repeated, the last value wins.
    for (const QString& text : values) {
        int channel = 0;
        double value = 0.0;
        if (!parseLimit(text, channel, value))
            return QStringLiteral("%1 needs CH=VALUE with CH 1 to 4, not '%2'")
                .arg(high ? QStringLiteral("--high") : QStringLiteral("--low"), text);
        ChannelLimits& slot = limits[static_cast<size_t>(channel - 1)];
        (high ? slot.high : slot.low) = value;
    }
    return QString();
}

QString checkLimitChannels(const LimitSet& limits, int channelCount, const QString& fileName) {
    // With two channels this looks at slots 2 and 3, reported as channels 3 and 4.
    for (int slot = std::max(0, channelCount); slot < kLimitChannels; ++slot) {
        if (limits[static_cast<size_t>(slot)].any())
            return QStringLiteral("channel %1 has a limit, but %2 has %3 channels")
                .arg(slot + 1)
                .arg(fileName)
                .arg(channelCount);
    }
    return QString();
}

} // namespace korvalo::analysis
