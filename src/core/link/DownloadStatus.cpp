/*
 * Unpacks the fixed byte positions of a status reply into the fields from which the download plan
 * is made.
 */
#include "core/link/DownloadStatus.h"

#include "core/link/DownloadClock.h"

namespace korvalo {

namespace {
int byteAt(const QByteArray& reply, int index) {
    // The cast keeps bytes above 127 positive where char is signed; 0xFF must read as 255, not -1.
    return static_cast<uint8_t>(reply[index]);
}
int wordAt(const QByteArray& reply, int index) {
    // Low byte first: 0x2C followed by 0x01 is 44 + 256 = 300.
    return byteAt(reply, index) + 256 * byteAt(reply, index + 1);
}
} // namespace

std::optional<RecorderStatus> decodeRecorderStatus(const QByteArray& reply) {
    if (reply.size() < kStatusReplyLength - 1)
        return std::nullopt;
    RecorderStatus status;
    status.modeFlags = static_cast<uint8_t>(byteAt(reply, 3));
    status.channelSwitches = static_cast<uint8_t>(byteAt(reply, 4));
    // The year byte counts from 2000.
    status.startClock = recorderClock(byteAt(reply, 5) + 2000, byteAt(reply, 6), byteAt(reply, 7),
                                      byteAt(reply, 8), byteAt(reply, 9), byteAt(reply, 10));
    status.startDelaySeconds = wordAt(reply, 11);
    status.intervalSeconds = wordAt(reply, 13) + 1;
    status.allData = wordAt(reply, 15);
    status.secondsSinceNewest = wordAt(reply, 17);
    status.storedWords = wordAt(reply, 19);
    return status;
}

} // namespace korvalo
