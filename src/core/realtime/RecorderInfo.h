#pragma once

#include "core/link/LinkSession.h"
#include "core/link/Replies.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

namespace korvalo {

// Entries of the start-up and stop type boxes.
inline const QString kStartUp = QStringLiteral("Start up");
inline const QString kDelayStartUp = QStringLiteral("Delay Start up");
inline const QString kStopStartup = QStringLiteral("Stop!");
inline const QString kStopWhenFull = QStringLiteral("When buffer is full,Stop record");
inline const QString kWrapWhenFull = QStringLiteral("When buffer is full,Wrap buffer!");

// Durations are shown as this moment plus the seconds.
QDateTime durationBase();
// A duration in seconds as the time pickers show it: "HH:MM:SS".
QString durationText(int seconds);

// The status reply (22 bytes, decoded in core/link/Replies.h) as the window shows it.
struct StatusView {
    QString startupTime;                // Text3
    QString state;                      // Text2: "Recording" or "Stop"
    QString startupType;                // Combo2
    QString stopType;                   // Combo3
    std::array<bool, 4> channelStart{}; // Check1(k)
    QString allData;                    // Text14
    QString historicalSampling;         // Text11
    int startupDelaySeconds = 0;        // DTP2
    int recordIntervalSeconds = 0;      // DTP1, the stored value plus one
};
StatusView decodeStatusReply(const QByteArray& reply);

// The text block reply as the window shows it: title (Text6) and description (Text15), and the
// bytes kept for the next write.
using TextBlockView = TextBlockReply;

// Supply voltage of a live-values reply, in volts, and its verdict "Ok" (2.5 V and up) / "Error".
float supplyVolts(const QByteArray& liveReply);
QString voltageText(const QByteArray& liveReply);

// A channel-limit reply (8 bytes) as the two limit texts, "0.00" form.
struct LimitView {
    QString up;   // Text1(2k)
    QString down; // Text1(2k + 1)
};
LimitView decodeLimitReply(const QByteArray& reply);
// The same reply as the two limit values (up, down), unrounded.
struct LimitValues {
    double up = 0.0;
    double down = 0.0;
};
LimitValues limitReplyValues(const QByteArray& reply);

// The replies read for the upper half of the real-time window, in request order. A request that
// failed three times ends the reading: it and every later one stay empty.
struct RecorderInfoReplies {
    std::optional<QByteArray> status;
    std::optional<QByteArray> textBlock;
    std::optional<QByteArray> liveValues;
    QList<QByteArray> limits; // channel 1, 2, ... as far as they were read
    int channels = 0;
    bool complete() const { return liveValues && limits.size() == channels; }
};

// Reads status, text block, live values and the limits of channels 1 .. n. Runs on the link
// thread; channelCountText is the type table's entry, read when the job was posted.
RecorderInfoReplies readRecorderInfo(LinkSession& session, const QString& channelCountText,
                                     std::chrono::milliseconds pause = kRetryPause);

// Everything the upper half shows, as decoded texts.
struct RecorderInfoView {
    std::optional<StatusView> status;
    std::optional<TextBlockView> text;
    std::optional<QString> voltage;
    QList<LimitView> limits;
};
RecorderInfoView decodeRecorderInfo(const RecorderInfoReplies& replies);

// "Caption: value" lines in the window's order, for the command line. Controls not read show
// an empty value. labels are the channel labels.
QStringList recorderInfoLines(const RecorderInfoView& view, const QString& typeName,
                              const QStringList& labels);

} // namespace korvalo
