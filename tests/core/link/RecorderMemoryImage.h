#pragma once

// Builds the replies a recorder gives for a memory of records, for tests that need no line.

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace korvalo::testing {

using RecordWords = std::vector<uint16_t>; // one value word per downloaded channel

// A block reply holding `records` (oldest first); the oldest sits at the end of the data bytes.
inline QByteArray blockReply(const std::vector<RecordWords>& records, bool full) {
    QByteArray reply(260, '\0');
    int bytes = 0;
    for (const RecordWords& record : records)
        bytes += 2 * static_cast<int>(record.size());
    reply[1] = full ? 1 : 0;
    reply[2] = static_cast<char>(full ? 0 : bytes);
    const int validBytes = full ? 256 : bytes;
    int position = validBytes; // data bytes are 0-based here, reply index = data index + 3
    for (const RecordWords& record : records) {
        position -= 2 * static_cast<int>(record.size());
        for (size_t j = 0; j < record.size(); ++j) {
            reply[3 + position + 2 * static_cast<int>(j)] = static_cast<char>(record[j] & 0xFF);
            reply[4 + position + 2 * static_cast<int>(j)] = static_cast<char>(record[j] >> 8);
        }
    }
    uint8_t check = 0;
    for (int i = 1; i < 259; ++i)
        check ^= static_cast<uint8_t>(reply[i]);
    reply[259] = static_cast<char>(check);
    return reply;
}

// A read-status reply.
struct StatusFields {
    uint8_t flags = 0x02;
    uint8_t switches = 0x03;
    int year = 2006, month = 5, day = 7, hour = 8, minute = 0, second = 0;
    int delay = 0;
    int interval = 60;
    int allData = 0;
    int sinceNewest = 0;
    int words = 0;
};

inline QByteArray statusReply(const StatusFields& f) {
    QByteArray reply(22, '\0');
    const auto put = [&](int i, int value) { reply[i] = static_cast<char>(value & 0xFF); };
    const auto putWord = [&](int i, int value) {
        put(i, value);
        put(i + 1, value >> 8);
    };
    put(3, f.flags);
    put(4, f.switches);
    put(5, f.year - 2000);
    put(6, f.month);
    put(7, f.day);
    put(8, f.hour);
    put(9, f.minute);
    put(10, f.second);
    putWord(11, f.delay);
    putWord(13, f.interval - 1);
    putWord(15, f.allData);
    putWord(17, f.sinceNewest);
    putWord(19, f.words);
    uint8_t check = 0;
    for (int i = 1; i < 21; ++i)
        check ^= static_cast<uint8_t>(reply[i]);
    reply[21] = static_cast<char>(check);
    return reply;
}

} // namespace korvalo::testing

namespace korvalo::testing {

// A recorder memory of whole records (oldest first), served block by block as the recorder
// lays them out: block 0 holds the newest segment, the oldest segment may be partial.
class MemoryImage {
public:
    MemoryImage(int channels, int words) : m_channels(channels), m_words(words) {
        for (int r = 0; r < words / channels; ++r) {
            RecordWords record;
            for (int j = 0; j < channels; ++j)
                record.push_back(static_cast<uint16_t>(256 * (r % 100) + j * 0x10));
            m_records.push_back(record);
        }
    }
    // The value word a record gets: whole degrees from its index, a channel mark in the fraction.
    static float valueOf(int record, int channel) {
        return static_cast<float>((record % 100) + channel * 0x10 / 256.0);
    }

    int segmentCount() const { return (m_words + 127) / 128; }
    QByteArray block(int block) const {
        const int perBlock = 128 / m_channels;
        const int remainder = m_words % 128;
        const int first = remainder ? remainder / m_channels : perBlock;
        const int segment = segmentCount() - 1 - block;
        const int begin = segment == 0 ? 0 : first + (segment - 1) * perBlock;
        const int count = segment == 0 ? first : perBlock;
        std::vector<RecordWords> records(m_records.begin() + begin,
                                         m_records.begin() + begin + count);
        return blockReply(records, segment != 0 || remainder == 0);
    }

private:
    int m_channels;
    int m_words;
    std::vector<RecordWords> m_records;
};

} // namespace korvalo::testing
