/*
 * Makes sure the port is open, reads the live values and, if asked, the limits of each channel,
 * all over the caller's session. The result is filled step by step, so an early return still tells
 * how far the poll came.
 */
#include "monitor/RecorderPoll.h"

#include "core/link/Packet.h"
#include "core/link/Replies.h"
#include "core/realtime/LiveLimits.h"
#include "core/realtime/LivePoll.h"
#include "core/realtime/RecorderInfo.h"

namespace korvalo::monitor {

RecorderPollResult pollRecorder(LinkSession& session, const QString& devicePath,
                                const QString& channelCountText, int channels, bool readLimits) {
    RecorderPollResult result;
    // A recorder unplugged and plugged in again comes back on a fresh open.
    if (!session.isOpen() || session.lineFailed()) {
        LineOpenError error;
        if (!session.open(devicePath, &error)) {
            result.openError = error.message;
            return result;
        }
    }
    const std::optional<QByteArray> reply = pollLiveReply(session, channelCountText);
    if (!reply) {
        // A recorder that merely did not answer keeps its open port; only a failed line is closed,
        // and the next poll opens it again.
        if (session.lineFailed())
            session.close();
        return result;
    }
    result.answered = true;
    result.values = liveReplyValues(*reply, channels);
    result.supplyCounts = decodeLiveValues(*reply, channels).supplyCounts;
    if (readLimits) {
        analysis::LimitSet limits{};
        for (int channel = 1; channel <= channels && channel <= analysis::kLimitChannels;
             ++channel) {
            const auto limitReply = session.request([channel](QByteArray& buf) {
                return BuildReadChannelLimits(buf, static_cast<uint8_t>(channel));
            });
            // One missing reply leaves all limits unset, while the live values still count as
            // answered.
            if (!limitReply)
                return result; // read again at the next poll
            const LimitValues values = limitReplyValues(*limitReply);
            // Channel 1 goes into entry 0.
            limits[static_cast<size_t>(channel - 1)] = {values.up, values.down};
        }
        result.limits = limits;
    }
    return result;
}

} // namespace korvalo::monitor
