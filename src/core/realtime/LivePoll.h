#pragma once

#include "core/link/LinkSession.h"

#include <QString>

#include <optional>
#include <vector>

namespace korvalo {

// One live poll, for the real-time window's ticks and korvalo-cli live alike: the live-values
// request (with the poll's short retry pause) and the values of channels 1 .. channels from its
// reply, unrounded. Nothing when every try failed. Runs where the port is.
// The checked live-values reply itself (the monitor also reads its supply word).
std::optional<QByteArray> pollLiveReply(LinkSession& session, const QString& channelCountText);

std::optional<std::vector<float>> pollLiveValues(LinkSession& session,
                                                 const QString& channelCountText, int channels);

} // namespace korvalo
