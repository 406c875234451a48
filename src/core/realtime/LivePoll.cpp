/*
 * Sends the live-values request through a link session and turns the reply into one unrounded
 * float per channel; when the session gives no reply, the empty optional is passed on instead of
 * values.
 */
#include "core/realtime/LivePoll.h"

#include "core/link/Packet.h"
#include "core/realtime/LiveLimits.h"

namespace korvalo {

std::optional<QByteArray> pollLiveReply(LinkSession& session, const QString& channelCountText) {
    return session.request(
        [&](QByteArray& sendBuf) { return BuildReadLiveValues(sendBuf, channelCountText); },
        kPollRetryPause);
}

std::optional<std::vector<float>> pollLiveValues(LinkSession& session,
                                                 const QString& channelCountText, int channels) {
    const auto reply = pollLiveReply(session, channelCountText);
    if (!reply)
        return std::nullopt;
    return liveReplyValues(*reply, channels);
}

} // namespace korvalo
