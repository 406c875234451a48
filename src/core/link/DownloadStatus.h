#pragma once

#include "core/link/Packet.h"

#include <QByteArray>
#include <QDateTime>

#include <cstdint>
#include <optional>

namespace korvalo {

// The read-status reply as the download reads it.
struct RecorderStatus {
    uint8_t modeFlags = 0;
    uint8_t channelSwitches = 0; // bit k: channel k + 1 switched on
    QDateTime startClock;        // recorder wall clock, held as naive UTC (see RecorderClock.h)
    int startDelaySeconds = 0;
    int intervalSeconds = 1; // the record interval I (the reply carries I - 1)
    int allData = 0;
    int secondsSinceNewest = 0;
    int storedWords = 0; // W: value words in memory, one per channel and record

    bool recording() const { return modeFlags & 0x02; }
    bool delayedStart() const { return modeFlags & 0x04; }
    bool wrapAround() const { return modeFlags & 0x40; }
};

// Decodes a checked read-status reply; nullopt when it is too short to hold the fields.
std::optional<RecorderStatus> decodeRecorderStatus(const QByteArray& reply);

} // namespace korvalo
