/*
 * Reads a recorder's status, text block, live values and channel limits over the link and turns
 * the raw replies into display texts. readRecorderInfo only collects bytes, decodeRecorderInfo
 * converts whichever replies arrived, and recorderInfoLines prints the result as caption lines. An
 * unanswered request ends the reading, and the later stages carry the gap along as empty optionals
 * that show as blank values.
 */
#include "core/realtime/RecorderInfo.h"

#include "core/history/ValueText.h"
#include "core/link/LimitWord.h"
#include "core/link/Packet.h"

#include <QDateTime>

#include <algorithm>

namespace korvalo {

namespace {

// One count is 1/1024 V, so 2560 counts give exactly 2.5 V, which voltageText still reports as
// "Ok"; 2559 counts fall just below and give "Error".
constexpr double kVoltsPerCount = 4.0 / 4096.0;
constexpr float kLowestGoodVolts = 2.5f;

} // namespace

// UTC keeps daylight-saving changes out of the sums. durationSeconds in the property code counts
// from this same moment, so the two must stay in step.
QDateTime durationBase() {
    return QDateTime(QDate(1999, 1, 1), QTime(0, 0, 0), Qt::UTC);
}

// Only the time of day of base plus seconds is printed: 3661 gives "01:01:01", and 86400 starts
// again at "00:00:00".
QString durationText(int seconds) {
    return durationBase().addSecs(seconds).toString(QStringLiteral("HH:mm:ss"));
}

StatusView decodeStatusReply(const QByteArray& reply) {
    const RecorderStatus status = statusFields(reply);
    const RecorderClockFields& c = status.clock;
    StatusView view;
    view.startupTime = QStringLiteral("%1-%2-%3  %4:%5:%6")
                           .arg(c.year)
                           .arg(c.month)
                           .arg(c.day)
                           .arg(c.hour)
                           .arg(c.minute)
                           .arg(c.second);
    // The delayed-start flag counts only while recording; a stopped recorder shows the stop entry
    // whatever that flag says.
    if (status.recording()) {
        view.startupType = status.delayedStart() ? kDelayStartUp : kStartUp;
        view.state = QStringLiteral("Recording");
    } else {
        view.state = QStringLiteral("Stop");
        view.startupType = kStopStartup;
    }
    view.stopType = status.wrapAround() ? kWrapWhenFull : kStopWhenFull;
    for (int k = 0; k < 4; ++k)
        view.channelStart[k] = status.channelOn(k);
    view.allData = QString::number(status.allData);
    view.historicalSampling = QString::number(status.storedWords);
    view.startupDelaySeconds = status.startDelaySeconds;
    // Copied as decoded, with no second added here; buildPropertyBlock stores the interval less
    // one.
    view.recordIntervalSeconds = status.intervalSeconds;
    return view;
}

float supplyVolts(const QByteArray& liveReply) {
    return static_cast<float>(decodeLiveValues(liveReply, 0).supplyCounts * kVoltsPerCount);
}

QString voltageText(const QByteArray& liveReply) {
    return supplyVolts(liveReply) >= kLowestGoodVolts ? QStringLiteral("Ok")
                                                      : QStringLiteral("Error");
}

LimitView decodeLimitReply(const QByteArray& reply) {
    const ChannelLimitsReply limits = decodeChannelLimits(reply);
    return {history::fixed2Text(recorderWordValue(limits.upWord)),
            history::fixed2Text(recorderWordValue(limits.downWord))};
}

LimitValues limitReplyValues(const QByteArray& b) {
    const ChannelLimitsReply limits = decodeChannelLimits(b);
    return {recorderWordValue(limits.upWord), recorderWordValue(limits.downWord)};
}

RecorderInfoReplies readRecorderInfo(LinkSession& session, const QString& channelCountText,
                                     std::chrono::milliseconds pause) {
    RecorderInfoReplies replies;
    const auto count = parseDecimalNumber(channelCountText);
    // Clamping comes before the conversion so the cast stays in range: "9" gives 4 channels and
    // "-1" gives 0. Text that is no number gives 0 too, and then complete() needs only the live
    // values.
    replies.channels =
        count ? static_cast<int>(history::roundHalfEven(std::clamp(*count, 0.0, 4.0))) : 0;
    if (!(replies.status = session.request(BuildReadStatus, pause)))
        return replies;
    if (!(replies.textBlock = session.request(BuildReadTextBlock, pause)))
        return replies;
    replies.liveValues = session.request(
        [&](QByteArray& buf) { return BuildReadLiveValues(buf, channelCountText); }, pause);
    if (!replies.liveValues)
        return replies;
    // Requests number channels from 1 while the list starts at 0. Stopping at the first missing
    // reply keeps limits[i] tied to channel i + 1; skipping one would shift the later channels.
    for (int channel = 1; channel <= replies.channels; ++channel) {
        auto reply = session.request(
            [channel](QByteArray& buf) {
                return BuildReadChannelLimits(buf, static_cast<uint8_t>(channel));
            },
            pause);
        if (!reply)
            break;
        replies.limits.append(*reply);
    }
    return replies;
}

RecorderInfoView decodeRecorderInfo(const RecorderInfoReplies& replies) {
    RecorderInfoView view;
    if (replies.status)
        view.status = decodeStatusReply(*replies.status);
    if (replies.textBlock)
        view.text = decodeTextBlockReply(*replies.textBlock);
    if (replies.liveValues)
        view.voltage = voltageText(*replies.liveValues);
    for (const QByteArray& reply : replies.limits)
        view.limits.append(decodeLimitReply(reply));
    return view;
}

QStringList recorderInfoLines(const RecorderInfoView& view, const QString& typeName,
                              const QStringList& labels) {
    const StatusView status = view.status.value_or(StatusView{});
    // Needed beside the default-built status: its texts are empty, but its zero seconds would
    // print as "00:00:00" and its flags as "No" for a status that was not read.
    const bool haveStatus = view.status.has_value();
    // Both places are filled in one arg call, so a title that itself contains "%1" is printed as
    // it stands.
    auto line = [](const char* caption, const QString& value) {
        return QStringLiteral("%1: %2").arg(QLatin1String(caption), value);
    };
    QStringList lines;
    lines << line("Title", view.text ? view.text->title : QString());
    lines << line("Name", typeName);
    lines << line("State", status.state);
    lines << line("Voltage", view.voltage.value_or(QString()));
    lines << line("Startup Time", status.startupTime);
    lines << line("Startup Type", status.startupType);
    lines << line("Stop Type", status.stopType);
    lines << line("Startup  Delay(s)",
                  haveStatus ? durationText(status.startupDelaySeconds) : QString());
    lines << line("Record Interval(s)",
                  haveStatus ? durationText(status.recordIntervalSeconds) : QString());
    lines << line("Historical Sampling", status.historicalSampling);
    lines << line("All Data", status.allData);
    lines << line("Recorder Description", view.text ? view.text->description : QString());
    for (int i = 0; i < labels.size(); ++i) {
        const LimitView limits = i < view.limits.size() ? view.limits[i] : LimitView{};
        lines << QStringLiteral("Channel %1: %2").arg(i + 1).arg(labels[i]);
        lines << line("Up Limit", limits.up);
        lines << line("Down Limit", limits.down);
        lines << line("Startup", haveStatus ? (status.channelStart[i] ? QStringLiteral("Yes")
                                                                      : QStringLiteral("No"))
                                            : QString());
    }
    return lines;
}

} // namespace korvalo
