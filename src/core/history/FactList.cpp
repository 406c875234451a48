/*
 * Builds the label and value rows that describe a recorded dataset, formatting the record's fields
 * and its already computed statistics as text. The interval row comes from the first two sample
 * times only, through intervalTimeText.
 */
#include "core/history/FactList.h"

#include "core/history/TimeText.h"
#include "core/history/ValueText.h"
#include "core/state/User.h"

#include <QtGlobal>

namespace korvalo::history {

namespace {

constexpr qint64 kSecondsPerDay = 24 * 60 * 60;
const QString kNoInterval = QStringLiteral("00-00-00");

} // namespace

QString intervalTimeText(const QString& first, const QString& second) {
    const auto from = parseTimeText(first);
    const auto to = parseTimeText(second);
    if (!from || !to)
        return kNoInterval;
    const qint64 seconds = from->secsTo(*to);
    // The remainder takes the sign of the dividend, so a day is added and the remainder taken
    // again to land in 0 .. 86399. An interval of -30 s becomes 86370, shown as 23-59-30; 90000 s
    // becomes 3600, shown as 01-00-00.
    const qint64 ofDay = ((seconds % kSecondsPerDay) + kSecondsPerDay) % kSecondsPerDay;
    return QStringLiteral("%1-%2-%3")
        .arg(ofDay / 3600, 2, 10, QLatin1Char('0'))
        .arg(ofDay / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(ofDay % 60, 2, 10, QLatin1Char('0'));
}

std::vector<FactRow> buildFactRows(const UserRecord& record) {
    std::vector<FactRow> rows;
    // The bounded count keeps the index of the last sample time inside the table. The Channels and
    // Length rows show the record's numbers as stored, while this count and the bounded channel
    // number control what is read.
    const int32_t count = qBound<int32_t>(0, record.SampleCount, kMaxSamples);
    if (count == 0)
        return rows;
    const int channels = qBound<int>(0, record.ChannelCount, kUsedChannels);
    rows.reserve(7 + 6 * channels);

    rows.push_back({QStringLiteral("Title"), record.DataTitle});
    rows.push_back({QStringLiteral("Recorder Name"), record.RecorderName});
    rows.push_back({QStringLiteral("Channels"), QString::number(record.ChannelCount)});
    rows.push_back({QStringLiteral("Length"), QString::number(record.SampleCount)});
    rows.push_back({QStringLiteral("Start Time"), record.SampleTime[0]});
    rows.push_back({QStringLiteral("End Time"), record.SampleTime[count - 1]});
    rows.push_back(
        {QStringLiteral("Interval Time"),
         count >= 2 ? intervalTimeText(record.SampleTime[0], record.SampleTime[1]) : kNoInterval});

    for (int k = 0; k < channels; ++k) {
        const ChannelRecord& info = record.ChannelInfo[k];
        rows.push_back({QStringLiteral("Channel No."), info.Number});
        rows.push_back({QStringLiteral("Channel Name"), info.Name});
        rows.push_back({QStringLiteral("Unit"), info.Unit});
        rows.push_back({QStringLiteral("Max."), fixed2Text(record.ChannelStats[StatMax][k])});
        rows.push_back({QStringLiteral("Min."), fixed2Text(record.ChannelStats[StatMin][k])});
        rows.push_back(
            {QStringLiteral("Average"), fixed2Text(record.ChannelStats[StatAverage][k])});
    }
    return rows;
}

} // namespace korvalo::history
