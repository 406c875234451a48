#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

namespace korvalo {

// Request codes of the recorder protocol.
enum class RecorderCommand : uint8_t {
    ReadLiveValues = 0x00,
    ReadDataBlock = 0x01,
    ReadStatus = 0x02,
    WriteProperties = 0x05,
    Start = 0x07,
    ReadTextBlock = 0x08,
    WriteTextBlock = 0x09,
    ReadChannelLimits = 0x0A,
    WriteChannelLimits = 0x0B,
};

// Expected reply lengths.
inline constexpr int16_t kDataBlockReplyLength = 260;
inline constexpr int16_t kStatusReplyLength = 22;
inline constexpr int16_t kTextBlockReplyLength = 68;
inline constexpr int16_t kChannelLimitsReplyLength = 8;
inline constexpr int16_t kWriteReplyLength = 5;
// Read live values: 2n + 6 for n channels.
int16_t liveValuesReplyLength(int channelCount);

// Frame lengths, fixed per request code (the simulated recorder reads frames by them).
inline constexpr int kPropertyFrameLength = 18;
inline constexpr int kTextBlockFrameLength = 68;
inline constexpr int kChannelLimitsFrameLength = 9;
// Length of the request frame that starts with code, or 0 for a code the recorder does not know.
int requestFrameLength(uint8_t code);

// XOR of sendBuf bytes 0 .. position. Builders call it while byte `position` is still 0, so it
// yields the checksum of everything before it. Bytes past the end of sendBuf count as 0.
uint8_t PacketChecksum(const QByteArray& sendBuf, int position);

// The builders. Each replaces sendBuf with the exact frame of its request and returns the
// reply length to hand to the exchange; 0 means no frame is to be sent (the try fails).
int16_t BuildReadLiveValues(QByteArray& sendBuf, int channelCount);
// The channel count as the recorder type table holds it (a decimal text); a text that is not a
// number gives 0 and leaves sendBuf empty.
int16_t BuildReadLiveValues(QByteArray& sendBuf, const QString& channelCountText);
int16_t BuildReadDataBlock(QByteArray& sendBuf, int block); // block 0 .. 255
int16_t BuildReadStatus(QByteArray& sendBuf);
// Bytes 0 .. 13 of the 15-byte property block are sent; byte 14 is not.
int16_t BuildWriteProperties(QByteArray& sendBuf, const std::array<uint8_t, 15>& propertyBlock);
int16_t BuildStart(QByteArray& sendBuf, uint8_t argument);
int16_t BuildReadTextBlock(QByteArray& sendBuf);
// Bytes 0 .. 63 of the 65-byte description block (title in 0 .. 15, description in 16 .. 63).
int16_t BuildWriteTextBlock(QByteArray& sendBuf, const std::array<uint8_t, 65>& descriptionBlock);
int16_t BuildReadChannelLimits(QByteArray& sendBuf, uint8_t channel); // channel 1 .. 4

// Write channel limits: the limit texts are read by the caller on the GUI thread (the up limit
// box Text1(2(c-1)), the down limit box Text1(2(c-1)+1)). replyLength is 0 when a text is
// rejected; error then holds the message to show ("Channel No.2Up Limit Error") and sendBuf is
// left as it was. The up limit is checked first.
struct ChannelLimitsFrame {
    int16_t replyLength = 0;
    QString error;
};
ChannelLimitsFrame BuildWriteChannelLimits(QByteArray& sendBuf, uint8_t channel,
                                           const QString& upLimitText,
                                           const QString& downLimitText);

} // namespace korvalo
