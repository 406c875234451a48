/*
 * Builds the texts that the printed pages share, from the record's fields and from plain numbers.
 * Each function returns a finished text and changes nothing; the header lines rely on
 * sampleTimeText to turn a sample index outside the storage into an empty text.
 */
#include "core/print/PrintText.h"

#include "core/history/ValueText.h"
#include "core/state/User.h"

namespace korvalo::print {

namespace {
// Full-width forms: the recorder software's texts carry them and operators know them so.
const QString kWideColon = QString(QChar(0xFF1A));
const QString kWideComma = QString(QChar(0xFF0C));
} // namespace

QString numberText(int64_t n) {
    const QString digits = QString::number(n);
    return n >= 0 ? QLatin1Char(' ') + digits : digits;
}

QString valueText(double value) {
    return history::fixed2Text(value);
}

QString sampleTimeText(const UserRecord& data, int64_t index) {
    // The index is signed, so the test for negatives has to come before the cast to size_t.
    if (index < 0 || index >= static_cast<int64_t>(data.SampleTime.size()))
        return QString();
    return data.SampleTime[static_cast<size_t>(index)];
}

QString columnHeader(const ChannelRecord& channel) {
    return channel.Name + QLatin1Char('(') + channel.Unit + QLatin1Char(')');
}

QString scaleCaption(const ChannelRecord& channel) {
    return channel.Name + QLatin1Char(' ') + channel.Unit;
}

QString titleText(const UserRecord& data) {
    return QStringLiteral("Title") + kWideColon + data.DataTitle;
}

QString channelsText(const UserRecord& data) {
    return QStringLiteral("Channels:") + numberText(data.ChannelCount);
}

QString lengthText(int32_t viewCount) {
    return QStringLiteral("Length:") + numberText(viewCount);
}

QString startTimeText(const UserRecord& data, int32_t start) {
    return QStringLiteral("Start Time") + kWideColon + sampleTimeText(data, start);
}

QString endTimeText(const UserRecord& data, int32_t start, int32_t viewCount) {
    // The sum is taken in 64 bits, so a large start cannot overflow. Start 10 with 5 samples gives
    // index 14; an empty window at start 0 gives -1, which leaves the time empty after the label.
    return QStringLiteral("End Time") + kWideColon +
           sampleTimeText(data, int64_t{start} + viewCount - 1);
}

QString statisticsLine(const UserRecord& data, int slot) {
    // The slot is used as an index without a check, so it must be a valid slot of both ChannelInfo
    // and ChannelStats.
    const auto s = static_cast<size_t>(slot);
    const ChannelRecord& channel = data.ChannelInfo[s];
    return QStringLiteral("Channel No.") + channel.Number + QStringLiteral(",Channel Name:") +
           channel.Name + kWideComma + QStringLiteral("Unit:") + channel.Unit +
           QStringLiteral(",Max.:") + valueText(data.ChannelStats[StatMax][s]) +
           QStringLiteral(",Min.:") + valueText(data.ChannelStats[StatMin][s]) +
           QStringLiteral(",Average:") + valueText(data.ChannelStats[StatAverage][s]);
}

} // namespace korvalo::print
