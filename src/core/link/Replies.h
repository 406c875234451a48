#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The recorder's replies, each decoded here and nowhere else, into typed fields. Every reply
// starts with the request code and two bytes the reply check has read; the fields follow.
// Words are little-endian (low byte first). The simulated recorder (sim/) keeps its own copy
// of these offsets on purpose: it is written from the protocol, so that it tests this decoder
// instead of repeating it.

namespace korvalo {

// Little-endian fields of one reply. A byte past its end reads as 0, so a decoder given a
// short reply yields zeros instead of reading out of bounds.
class ReplyReader {
public:
    explicit ReplyReader(const QByteArray& reply) : m_reply(reply) {}

    uint8_t byte(int index) const {
        return index >= 0 && index < m_reply.size() ? static_cast<uint8_t>(m_reply[index]) : 0;
    }
    uint16_t word(int low) const { return static_cast<uint16_t>(byte(low) | byte(low + 1) << 8); }

private:
    const QByteArray& m_reply;
};

// --- Read status (22 bytes) ------------------------------------------------------------------

// The recorder's start-up clock as its six bytes give it (the year counted from 2000).
struct RecorderClockFields {
    int year = 2000, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

struct RecorderStatus {
    uint8_t modeFlags = 0;
    uint8_t channelSwitches = 0; // bit k: channel k + 1 switched on
    RecorderClockFields clock;   // as sent
    QDateTime startClock;        // the same, as naive UTC (see DownloadClock.h)
    int startDelaySeconds = 0;
    int intervalSeconds = 1; // the record interval I (the reply carries I - 1)
    int allData = 0;
    int secondsSinceNewest = 0;
    int storedWords = 0; // W: value words in memory, one per channel and record

    bool recording() const { return modeFlags & 0x02; }
    bool delayedStart() const { return modeFlags & 0x04; }
    bool wrapAround() const { return modeFlags & 0x40; }
    bool channelOn(int slot) const { return (channelSwitches >> slot) & 1; } // slot 0 .. 3
};

// The status fields of a reply; bytes it lacks read as 0.
RecorderStatus statusFields(const QByteArray& reply);
// A checked read-status reply; nullopt when it is too short to hold the fields.
std::optional<RecorderStatus> decodeRecorderStatus(const QByteArray& reply);

// --- Read text block (68 bytes) and the block the write sends -------------------------------

// The text block holds the title (UTF-16LE) in bytes 0 .. 15 and the description in 16 .. 63;
// the write sends those 64 bytes. User.TitleBlock and DescriptionBlock are 65 bytes long.
inline constexpr int kTitleBytes = 16;
inline constexpr int kDescriptionBytes = 48;
inline constexpr int kTextBlockBytes = kTitleBytes + kDescriptionBytes;
inline constexpr int kTextBlockArrayBytes = 65;
using TextBlockBytes = std::array<uint8_t, kTextBlockArrayBytes>;

struct TextBlockReply {
    TextBlockBytes titleBlock{};       // the title in bytes 0 .. 15
    TextBlockBytes descriptionBlock{}; // the description in bytes 0 .. 47
    QString title;
    QString description;
};
TextBlockReply decodeTextBlockReply(const QByteArray& reply);

// UTF-16LE text of a byte block, up to the first character 0.
QString utf16Text(const uint8_t* bytes, int length);

// --- Read live values (2n + 6 bytes) ---------------------------------------------------------

struct LiveValuesReply {
    uint16_t supplyCounts = 0;        // the supply voltage in 1/4096 of 4 V
    std::vector<uint16_t> valueWords; // channels 1 .. n, as far as the reply holds them
};
LiveValuesReply decodeLiveValues(const QByteArray& reply, int channels);

// --- Read channel limits (8 bytes) -----------------------------------------------------------

struct ChannelLimitsReply {
    uint16_t upWord = 0;
    uint16_t downWord = 0;
};
ChannelLimitsReply decodeChannelLimits(const QByteArray& reply);

// --- Read data block (260 bytes) -------------------------------------------------------------

// A data block: a full block holds 256 data bytes, a partial one as many as its count byte
// says. Data byte i is reply byte kDataBlockFirstByte + i.
inline constexpr int kDataBlockFirstByte = 3;
struct DataBlockHeader {
    bool full = false;
    int validBytes = 0;
};
DataBlockHeader decodeDataBlockHeader(const QByteArray& reply);

} // namespace korvalo
