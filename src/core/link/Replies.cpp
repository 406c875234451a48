/*
 * Decodes recorder replies into typed structs by fixed byte offsets. Each decoder wraps the reply
 * in a ReplyReader, which turns missing bytes into zeros, so a short reply gives zero fields and
 * not a failure. Two decoders look at the length themselves: decodeRecorderStatus refuses a reply
 * that can't hold the fields, and decodeLiveValues stops at the last complete word. No state is
 * kept between calls.
 */
#include "core/link/Replies.h"

#include "core/link/DownloadClock.h"
#include "core/link/Packet.h"

namespace korvalo {

namespace {

// Byte offsets of the read-status reply.
constexpr int kModeByte = 3;
constexpr int kSwitchesByte = 4;
constexpr int kClockFirstByte = 5; // year, month, day, hour, minute, second
constexpr int kDelayWord = 11;
constexpr int kIntervalWord = 13;
constexpr int kAllDataWord = 15;
constexpr int kSinceNewestWord = 17;
constexpr int kStoredWordsWord = 19;

// The text block reply carries the title from byte 3 and the description after it.
constexpr int kTitleFirstByte = 3;
// 3 + 16 = 19, directly after the title's bytes.
constexpr int kDescriptionFirstByte = kTitleFirstByte + kTitleBytes;

constexpr int kSupplyWord = 3;
constexpr int kFirstValueWord = 5;

constexpr int kDownLimitWord = 3;
constexpr int kUpLimitWord = 5;

constexpr int kBlockFullByte = 1;
constexpr int kBlockCountByte = 2;
constexpr int kFullBlockBytes = 256;

} // namespace

RecorderStatus statusFields(const QByteArray& reply) {
    const ReplyReader r(reply);
    RecorderStatus status;
    status.modeFlags = r.byte(kModeByte);
    status.channelSwitches = r.byte(kSwitchesByte);
    RecorderClockFields& c = status.clock;
    c.year = r.byte(kClockFirstByte) + 2000;
    c.month = r.byte(kClockFirstByte + 1);
    c.day = r.byte(kClockFirstByte + 2);
    c.hour = r.byte(kClockFirstByte + 3);
    c.minute = r.byte(kClockFirstByte + 4);
    c.second = r.byte(kClockFirstByte + 5);
    status.startClock = recorderClock(c.year, c.month, c.day, c.hour, c.minute, c.second);
    status.startDelaySeconds = r.word(kDelayWord);
    // Widened to int before the 1 is added, so a word of 65535 gives 65536 and doesn't wrap to 0.
    // A word of 0 gives one second.
    status.intervalSeconds = r.word(kIntervalWord) + 1;
    status.allData = r.word(kAllDataWord);
    status.secondsSinceNewest = r.word(kSinceNewestWord);
    status.storedWords = r.word(kStoredWordsWord);
    return status;
}

std::optional<RecorderStatus> decodeRecorderStatus(const QByteArray& reply) {
    // The last field is the word in bytes 19 and 20, so 21 of the reply's 22 bytes are enough.
    if (reply.size() < kStatusReplyLength - 1)
        return std::nullopt;
    return statusFields(reply);
}

QString utf16Text(const uint8_t* bytes, int length) {
    QString text;
    // Takes whole byte pairs only; with a length of 65 the last pair is bytes 62 and 63, and byte
    // 64 is ignored.
    for (int i = 0; i + 1 < length; i += 2) {
        const char16_t c = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
        if (c == 0)
            break;
        text.append(QChar(c));
    }
    return text;
}

TextBlockReply decodeTextBlockReply(const QByteArray& reply) {
    const ReplyReader r(reply);
    TextBlockReply text;
    for (int i = 0; i < kDescriptionBytes; ++i)
        text.descriptionBlock[i] = r.byte(kDescriptionFirstByte + i);
    for (int i = 0; i < kTitleBytes; ++i)
        text.titleBlock[i] = r.byte(kTitleFirstByte + i);
    // Each text ends at its first character 0, or at the zeros after its bytes.
    text.description = utf16Text(text.descriptionBlock.data(), kTextBlockBytes);
    // Reading past the 16 title bytes is intended: the rest of the array is zero from its
    // initialisation, so a title that fills all 8 characters ends at byte 16.
    text.title = utf16Text(text.titleBlock.data(), kTextBlockArrayBytes);
    return text;
}

LiveValuesReply decodeLiveValues(const QByteArray& reply, int channels) {
    const ReplyReader r(reply);
    LiveValuesReply live;
    live.supplyCounts = r.word(kSupplyWord);
    // Both bytes of a word must be present. A 10-byte reply asked for 4 channels gives two values,
    // from bytes 5 to 8, because the third would need byte 10.
    for (int i = 0; i < channels && kFirstValueWord + 2 * i + 1 < reply.size(); ++i)
        live.valueWords.push_back(r.word(kFirstValueWord + 2 * i));
    return live;
}

ChannelLimitsReply decodeChannelLimits(const QByteArray& reply) {
    const ReplyReader r(reply);
    // The reply sends the down limit first, while the struct starts with the up limit.
    return {r.word(kUpLimitWord), r.word(kDownLimitWord)};
}

DataBlockHeader decodeDataBlockHeader(const QByteArray& reply) {
    const ReplyReader r(reply);
    DataBlockHeader header;
    header.full = r.byte(kBlockFullByte) != 0;
    // A full block's 256 doesn't fit in the count byte, so that byte is consulted for partial
    // blocks only.
    header.validBytes = header.full ? kFullBlockBytes : r.byte(kBlockCountByte);
    return header;
}

} // namespace korvalo
