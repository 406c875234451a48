/*
 * Builds the request frames for the recorder: a code byte, a byte that gives the payload length
 * (BuildWriteProperties() differs), the payload and an XOR checksum. The builders size a zeroed
 * buffer, fill it in place, add the checksum last and return the reply length the exchange then
 * waits for. A return of 0 makes the retry loop count a failed try without sending.
 */
#include "core/link/Packet.h"

#include "core/link/LimitWord.h"
#include "core/link/Replies.h"

#include <cmath>

namespace korvalo {

namespace {

// Every builder starts from a zeroed frame of its exact size.
char* freshFrame(QByteArray& sendBuf, int length) {
    // The new array replaces whatever the last try left. The returned pointer holds only until
    // sendBuf is resized or reassigned.
    sendBuf = QByteArray(length, '\0');
    return sendBuf.data();
}

void putChecksum(QByteArray& sendBuf, int position) {
    // A status request becomes 02 00 02, and a request for data block 5 becomes 01 01 05 05, since
    // 01 ^ 01 ^ 05 = 05.
    sendBuf[position] = static_cast<char>(PacketChecksum(sendBuf, position));
}

int16_t buildNoArgument(QByteArray& sendBuf, RecorderCommand code, int16_t replyLength) {
    char* frame = freshFrame(sendBuf, 3);
    frame[0] = static_cast<char>(code);
    frame[1] = 0;
    putChecksum(sendBuf, 2);
    return replyLength;
}

int16_t buildOneArgument(QByteArray& sendBuf, RecorderCommand code, uint8_t argument,
                         int16_t replyLength) {
    char* frame = freshFrame(sendBuf, 4);
    frame[0] = static_cast<char>(code);
    frame[1] = 1;
    frame[2] = static_cast<char>(argument);
    putChecksum(sendBuf, 3);
    return replyLength;
}

} // namespace

int16_t liveValuesReplyLength(int channelCount) {
    // Four channels give 2 * 4 + 6 = 14 bytes. The result fits int16_t up to 16380 channels.
    return static_cast<int16_t>(2 * channelCount + 6);
}

int requestFrameLength(uint8_t code) {
    // The enum has a fixed underlying type, so casting any byte to it is defined; a value without
    // a case ends at the return of 0.
    switch (static_cast<RecorderCommand>(code)) {
    case RecorderCommand::ReadLiveValues:
    case RecorderCommand::ReadStatus:
    case RecorderCommand::ReadTextBlock:
        return 3;
    case RecorderCommand::ReadDataBlock:
    case RecorderCommand::Start:
    case RecorderCommand::ReadChannelLimits:
        return 4;
    case RecorderCommand::WriteProperties:
        return kPropertyFrameLength;
    case RecorderCommand::WriteTextBlock:
        return kTextBlockFrameLength;
    case RecorderCommand::WriteChannelLimits:
        return kChannelLimitsFrameLength;
    }
    return 0;
}

uint8_t PacketChecksum(const QByteArray& sendBuf, int position) {
    uint8_t sum = 0;
    // Clamps to the last byte present. An empty buffer gives -1, so the loop does not run and the
    // sum is 0.
    const int last = std::min<int>(position, int(sendBuf.size()) - 1);
    for (int i = 0; i <= last; ++i)
        sum ^= static_cast<uint8_t>(sendBuf[i]);
    return sum;
}

int16_t BuildReadLiveValues(QByteArray& sendBuf, int channelCount) {
    return buildNoArgument(sendBuf, RecorderCommand::ReadLiveValues,
                           liveValuesReplyLength(channelCount));
}

int16_t BuildReadLiveValues(QByteArray& sendBuf, const QString& channelCountText) {
    const std::optional<double> count = parseDecimalNumber(channelCountText);
    if (!count)
        return 0;
    // A count of 4 gives 14; 2.25 gives 10.5, which rounds to 10.
    const double length = std::nearbyint(2.0 * *count + 6.0); // halves to even
    // Tested before the cast, because converting a double outside the range of int16_t is
    // undefined. A count of -3 gives length 0 and is refused.
    if (length < 1 || length > 32767)
        return 0;
    // Called only to fill the frame; the 0 it returns is dropped in favour of the length computed
    // above.
    buildNoArgument(sendBuf, RecorderCommand::ReadLiveValues, 0);
    return static_cast<int16_t>(length);
}

int16_t BuildReadDataBlock(QByteArray& sendBuf, int block) {
    // Only the low 8 bits of block are sent, so 256 would ask for block 0.
    return buildOneArgument(sendBuf, RecorderCommand::ReadDataBlock, static_cast<uint8_t>(block),
                            kDataBlockReplyLength);
}

int16_t BuildReadStatus(QByteArray& sendBuf) {
    return buildNoArgument(sendBuf, RecorderCommand::ReadStatus, kStatusReplyLength);
}

int16_t BuildWriteProperties(QByteArray& sendBuf, const std::array<uint8_t, 15>& propertyBlock) {
    char* frame = freshFrame(sendBuf, kPropertyFrameLength);
    frame[0] = static_cast<char>(RecorderCommand::WriteProperties);
    frame[1] = 0x0F; // the recorder expects 15 here although 14 bytes follow
    // Fills frame bytes 2 to 15. Byte 16 then takes the checksum, and byte 17 keeps the zero from
    // freshFrame().
    for (int i = 0; i < 14; ++i)
        frame[2 + i] = static_cast<char>(propertyBlock[i]);
    putChecksum(sendBuf, 16);
    return kWriteReplyLength;
}

int16_t BuildStart(QByteArray& sendBuf, uint8_t argument) {
    return buildOneArgument(sendBuf, RecorderCommand::Start, argument, kWriteReplyLength);
}

int16_t BuildReadTextBlock(QByteArray& sendBuf) {
    return buildNoArgument(sendBuf, RecorderCommand::ReadTextBlock, kTextBlockReplyLength);
}

int16_t BuildWriteTextBlock(QByteArray& sendBuf, const std::array<uint8_t, 65>& descriptionBlock) {
    char* frame = freshFrame(sendBuf, kTextBlockFrameLength);
    frame[0] = static_cast<char>(RecorderCommand::WriteTextBlock);
    frame[1] = 0x40;
    for (int i = 0; i < kTextBlockBytes; ++i)
        frame[2 + i] = static_cast<char>(descriptionBlock[i]);
    // Byte 66 comes right after the payload; byte 67, the last of the frame, stays 0.
    putChecksum(sendBuf, 66);
    return kWriteReplyLength;
}

int16_t BuildReadChannelLimits(QByteArray& sendBuf, uint8_t channel) {
    return buildOneArgument(sendBuf, RecorderCommand::ReadChannelLimits, channel,
                            kChannelLimitsReplyLength);
}

ChannelLimitsFrame BuildWriteChannelLimits(QByteArray& sendBuf, uint8_t channel,
                                           const QString& upLimitText,
                                           const QString& downLimitText) {
    // Both texts are converted before freshFrame() runs, which is what keeps sendBuf unchanged
    // when either is rejected.
    const std::optional<uint16_t> up = limitWordFromText(upLimitText);
    if (!up)
        return {0, limitErrorMessage(channel, true)};
    const std::optional<uint16_t> down = limitWordFromText(downLimitText);
    if (!down)
        return {0, limitErrorMessage(channel, false)};

    char* frame = freshFrame(sendBuf, kChannelLimitsFrameLength);
    frame[0] = static_cast<char>(RecorderCommand::WriteChannelLimits);
    frame[1] = 6;
    frame[2] = static_cast<char>(channel);
    frame[3] = 0;
    // The down limit precedes the up limit in the frame, the reverse of the checking order. Each
    // word goes low byte first: 0x1234 is stored as 34 12.
    frame[4] = static_cast<char>(*down & 0xFF);
    frame[5] = static_cast<char>(*down >> 8);
    frame[6] = static_cast<char>(*up & 0xFF);
    frame[7] = static_cast<char>(*up >> 8);
    putChecksum(sendBuf, 8);
    return {kWriteReplyLength, {}};
}

} // namespace korvalo
