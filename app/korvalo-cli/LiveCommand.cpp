// korvalo-cli live: polls the recorder as the real-time window does and prints the rows of the
// live sheet, each followed by the warn text when a channel is out of its limits.
#include "CliCommand.h"
#include "RecorderCliLink.h"

#include "core/link/DeviceTable.h"
#include "core/link/Packet.h"
#include "core/realtime/LiveBuffer.h"
#include "core/realtime/LiveLimits.h"
#include "core/realtime/LivePoll.h"
#include "core/realtime/RecorderInfo.h"
#include "core/state/DateTimeText.h"

#include <QThread>

#include <chrono>
#include <cstdio>

namespace korvalo::cli {

namespace {

constexpr int kDefaultCount = 10;
constexpr int kDefaultIntervalSeconds = 5;
// One second less than a day. The usage error in runLive spells the number out, so change both
// together.
constexpr int kLongestIntervalSeconds = 86399;

void declareLive(QCommandLineParser& parser) {
    addLinkOptions(parser);
    parser.addOption({QStringLiteral("count"),
                      QStringLiteral("How many polls to make (default %1).").arg(kDefaultCount),
                      QStringLiteral("K"), QString::number(kDefaultCount)});
    parser.addOption({QStringLiteral("interval"),
                      QStringLiteral("Seconds between polls, up to %1 (default %2).")
                          .arg(kLongestIntervalSeconds)
                          .arg(kDefaultIntervalSeconds),
                      QStringLiteral("SECONDS"), QString::number(kDefaultIntervalSeconds)});
}

// Reads every channel's limits once, prints the header, then polls count times. The limits are not
// read again, so a change made on the recorder during the run is not noticed.
int runLive(const QCommandLineParser& parser) {
    if (!parser.positionalArguments().isEmpty())
        return usageError("live", QStringLiteral("takes no arguments besides its options"));
    bool countOk = false;
    bool intervalOk = false;
    const int count = parser.value(QStringLiteral("count")).toInt(&countOk);
    const double interval = parser.value(QStringLiteral("interval")).toDouble(&intervalOk);
    // An interval of 0 is accepted and polls without a pause; fractions such as 0.5 are accepted
    // too.
    if (!countOk || count < 1 || !intervalOk || interval < 0 || interval > kLongestIntervalSeconds)
        return usageError(
            "live",
            QStringLiteral("--count takes a number from 1, --interval seconds up to 86399"));

    int exitCode = kExitOk;
    auto linked = linkRecorder("live", parser, exitCode);
    if (!linked)
        return exitCode;
    LinkSession& session = *linked->session;
    const int n = linked->channels;

    // The limit boxes as the window fills them from the recorder.
    QStringList up;
    // up, down and names run in parallel, with channel i + 1 at index i, and are later passed
    // together to checkLiveLimits.
    QStringList down;
    QStringList names;
    QStringList header{QStringLiteral("Number"), QStringLiteral("Time")};
    for (int i = 0; i < n; ++i) {
        const auto reply = session.request([i](QByteArray& buf) {
            // The request counts channels from 1, the loop from 0.
            return BuildReadChannelLimits(buf, static_cast<uint8_t>(i + 1));
        });
        // A channel that does not answer still adds a default entry; skipping it would shift the
        // limits of all later channels by one place.
        const LimitView limits = reply ? decodeLimitReply(*reply) : LimitView{};
        up << limits.up;
        down << limits.down;
        names << linked->type.channelNames[i];
        header << linked->type.channelLabel(i);
    }
    std::printf("%s\n", qPrintable(header.join(QLatin1Char('\t'))));
    // Flushed here and after each row, so a program reading through a pipe sees the lines as they
    // come and not when a buffer fills.
    std::fflush(stdout);

    const QString countText = linked->countText;
    int failures = 0;
    int number = 0;
    for (int poll = 0; poll < count; ++poll) {
        // The wait comes between polls, not before the first: the defaults of 10 polls and 5
        // seconds give 9 waits, 45 seconds in all, plus the time of the polls themselves.
        if (poll > 0)
            QThread::msleep(static_cast<unsigned long>(interval * 1000));
        const auto polled = pollLiveValues(session, countText, n);
        if (!polled) {
            // Counts failures in a row. The first stays silent and the message starts with the
            // second. A failed poll prints no row but still uses up one of the count.
            ++failures;
            if (failures >= 2)
                std::fprintf(stderr, "Link Error\n");
            // A failed line, unlike a missed reply, ends the command at once, however few polls
            // have failed.
            if (session.lineFailed()) {
                std::fprintf(stderr, "Link Error: %s\n", qPrintable(session.line()->errorString()));
                return kExitFailure;
            }
            continue;
        }
        failures = 0;
        const std::vector<float>& values = *polled;
        // The limits are checked on the values as polled, while the row below prints them after
        // liveStoredValue.
        const LimitCheck check = checkLiveLimits(values, up, down, names);
        // Counts successful polls only and stops at kLiveCapacity, so later rows repeat that
        // number.
        number = qMin(number + 1, kLiveCapacity);
        QStringList row{QString::number(number), dateTimeText(QDateTime::currentDateTime())};
        for (float v : values)
            row << shortestFloatText(liveStoredValue(v));
        // The warning is an extra last column, present only in rows that are out of limits.
        if (check.out)
            row << check.message;
        std::printf("%s\n", qPrintable(row.join(QLatin1Char('\t'))));
        std::fflush(stdout);
    }
    session.close();
    // Only the run of failures at the very end decides: two missed polls followed by a good one
    // give kExitOk, while missing the last two gives kExitFailure.
    return failures >= 2 ? kExitFailure : kExitOk;
}

const CliRegistration registration({"live",
                                    "--port DEVICE|COM1..COM8 --type NAME [--device-table FILE] "
                                    "[--count K] [--interval SECONDS]",
                                    "Poll the live values as the real-time window does and print "
                                    "the rows of the live sheet.",
                                    declareLive, runLive});

} // namespace

} // namespace korvalo::cli
