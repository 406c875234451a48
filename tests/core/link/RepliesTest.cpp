// The reply decoders against literal replies: one little-endian reader, and what the window and
// the download read from the same status reply.
#include "core/link/Replies.h"
#include "core/realtime/RecorderInfo.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <string>

using namespace korvalo;

namespace {

// Takes plain ints so that a test can write 0xFF or a decimal clock value without a cast for each
// byte. Each one is narrowed to a char, so a value has to fit in 8 bits.
QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values)
        out.append(static_cast<char>(v));
    return out;
}

TEST(ReplyReader, ReadsWordsLowByteFirstAndZerosOutsideTheReply) {
    const QByteArray reply = bytes({0x02, 0x34, 0x12, 0xFF});
    const ReplyReader r(reply);
    // Index 1 holds 0x34 and index 2 holds 0x12, so the word is 0x34 + 256 * 0x12 = 0x1234. The
    // word at index 3 starts on the last byte, 0xFF, and its high half would lie past the end.
    EXPECT_EQ(r.word(1), 0x1234);
    EXPECT_EQ(r.word(3), 0x00FF) << "the missing high byte reads as 0";
    EXPECT_EQ(r.byte(4), 0);
    EXPECT_EQ(r.byte(-1), 0);
}

// A 22-byte status reply with the given bytes from byte 3 on.
QByteArray status(std::initializer_list<int> fromByte3) {
    // These three bytes take indexes 0 to 2, so the first listed value lands at index 3. Eighteen
    // values reach index 20; a shorter list is padded with zeros. Index 21 stays 0 and no checksum
    // is worked out, so these replies suit the decoders but are not complete ones.
    QByteArray reply = bytes({0x02, 0x00, 0x13});
    reply.append(bytes(fromByte3));
    reply.resize(22, '\0');
    return reply;
}

// One reply with what both decoders must make of it. The fields up to the record interval are
// expected from decodeStatusReply, and most of them are turned into the download's expectations
// too, so the two decoders cannot drift apart unnoticed.
struct StatusCase {
    const char* name;
    QByteArray reply;
    // The window's texts.
    const char* startupTime;
    const char* state;
    const char* startupType;
    const char* stopType;
    std::array<bool, 4> channelStart;
    const char* allData;
    const char* historicalSampling;
    int startupDelaySeconds;
    // The reply carries the interval less one: the word 0x012B is 299 and means 300 seconds, and a
    // word of 0 means 1 second.
    int recordIntervalSeconds;
    // What only the download reads.
    bool delayedStart;
    // Read as an unsigned word: the bytes 0xFF 0xFF must give 65535, not -1.
    int secondsSinceNewest;
    QDateTime startClock;
};

QDateTime at(int year, int month, int day, int hour, int minute, int second) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), QTimeZone::utc());
}

// Feeds each reply to both decoders. In the first case the flags 0x46 have the recording bit 0x02
// and the delay bit 0x04 set, the switches 0x0B (binary 1011) start channels 1, 2 and 4, the delay
// 0x34 0x12 is 4660 seconds, and 0x40 0x9C is 40000 stored words, which a signed 16-bit read would
// turn negative.
TEST(StatusReply, TheWindowAndTheDownloadReadEachField) {
    const StatusCase cases[] = {
        {"RecordingDelayedWrapping",
         status({0x46, 0x0B, 6, 5, 7, 8, 0, 0, 0x34, 0x12, 0x2B, 0x01, 0x09, 0x03, 0xFF, 0xFF, 0x40,
                 0x9C}),
         "2006-5-7  8:0:0",
         "Recording",
         "Delay Start up",
         "When buffer is full,Wrap buffer!",
         {true, true, false, true},
         "777",
         "40000",
         4660,
         300,
         true,
         65535,
         at(2006, 5, 7, 8, 0, 0)},
        {"StoppedAllZero",
         status({0x00, 0x01, 99, 12, 31, 23, 59, 59, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
         "2099-12-31  23:59:59",
         "Stop",
         "Stop!",
         "When buffer is full,Stop record",
         {true, false, false, false},
         "0",
         "0",
         0,
         1,
         false,
         0,
         at(2099, 12, 31, 23, 59, 59)},
        // The delay bit without the recording bit: stopped, whatever the delay says.
        {"StoppedWithTheDelayBit",
         status({0x04, 0x00, 6, 5, 7, 9, 3, 5, 0x0A, 0x00, 0x09, 0x00, 0, 0, 0, 0, 0, 0}),
         "2006-5-7  9:3:5",
         "Stop",
         "Stop!",
         "When buffer is full,Stop record",
         {false, false, false, false},
         "0",
         "0",
         10,
         10,
         true,
         0,
         at(2006, 5, 7, 9, 3, 5)},
        // The highest interval word: 65535 + 1 seconds.
        {"RecordingLargestInterval",
         status({0x02, 0x0F, 0, 1, 1, 0, 0, 0, 1, 0, 0xFF, 0xFF, 0x80, 0x6B, 1, 0, 0x7C, 0x6B}),
         "2000-1-1  0:0:0",
         "Recording",
         "Start up",
         "When buffer is full,Stop record",
         {true, true, true, true},
         "27520",
         "27516",
         1,
         65536,
         false,
         1,
         at(2000, 1, 1, 0, 0, 0)},
    };
    for (const StatusCase& c : cases) {
        // Names the case in every failure below, since the checks themselves don't say which reply
        // they ran on.
        SCOPED_TRACE(c.name);
        const StatusView window = decodeStatusReply(c.reply);
        EXPECT_EQ(window.startupTime, QString::fromLatin1(c.startupTime));
        EXPECT_EQ(window.state, QString::fromLatin1(c.state));
        EXPECT_EQ(window.startupType, QString::fromLatin1(c.startupType));
        EXPECT_EQ(window.stopType, QString::fromLatin1(c.stopType));
        EXPECT_EQ(window.channelStart, c.channelStart);
        EXPECT_EQ(window.allData, QString::fromLatin1(c.allData));
        EXPECT_EQ(window.historicalSampling, QString::fromLatin1(c.historicalSampling));
        EXPECT_EQ(window.startupDelaySeconds, c.startupDelaySeconds);
        EXPECT_EQ(window.recordIntervalSeconds, c.recordIntervalSeconds);

        const auto download = decodeRecorderStatus(c.reply);
        // Stops the test before the dereferences below; an empty optional must not be read.
        ASSERT_TRUE(download.has_value());
        EXPECT_EQ(download->recording(), QString::fromLatin1(c.state) == "Recording");
        // Has its own expected value because the window's text can't supply it: with flags 0x04
        // the window says "Stop!" while the download still reports the delay bit.
        EXPECT_EQ(download->delayedStart(), c.delayedStart);
        // The window gives the stop type only as a sentence, so its ending decides whether
        // wrapping is expected.
        EXPECT_EQ(download->wrapAround(), std::string(c.stopType).ends_with("Wrap buffer!"));
        EXPECT_EQ(download->startDelaySeconds, c.startupDelaySeconds);
        EXPECT_EQ(download->intervalSeconds, c.recordIntervalSeconds);
        // The window's text and the download's number come from the same word, so the expected
        // text is parsed back to an int instead of being written twice.
        EXPECT_EQ(download->storedWords, QString::fromLatin1(c.historicalSampling).toInt());
        EXPECT_EQ(download->allData, QString::fromLatin1(c.allData).toInt());
        EXPECT_EQ(download->secondsSinceNewest, c.secondsSinceNewest);
        EXPECT_EQ(download->startClock, c.startClock);
    }
}

TEST(StatusReply, TheDownloadNeedsEveryByteUpToTheStoredWordCount) {
    // Bytes 0 .. 20 hold the fields; the checksum byte after them is the reply check's.
    for (const auto& [size, decoded] : {std::pair{20, false}, std::pair{21, true}}) {
        // The clock bytes are all 0, so month and day are no real date. The 21-byte reply must
        // decode all the same: here the length decides, not the content.
        QByteArray reply = status({0x02, 0x0F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01});
        // Cuts the 22-byte reply. At 20 bytes index 20, the high byte of the stored word count, is
        // gone; at 21 it is the last byte left.
        reply.resize(size);
        EXPECT_EQ(decodeRecorderStatus(reply).has_value(), decoded) << size;
    }
}

TEST(LiveValuesReply, KeepsOnlyTheWholeWordsOfAShortReply) {
    // Supply 0x0A00, channel 1 0x1900, channel 2 cut after its low byte.
    const QByteArray reply = bytes({0x00, 0x00, 0x0A, 0x00, 0x0A, 0x00, 0x19, 0x33});
    // Asks for four channels, but channel 1 takes indexes 5 and 6, and index 7 is the last byte
    // there is.
    const LiveValuesReply live = decodeLiveValues(reply, 4);
    EXPECT_EQ(live.supplyCounts, 0x0A00);
    // The cut channel is dropped, not filled up with a zero as ReplyReader::word does, so a caller
    // must go by the size of the list and not by the channel count it asked for.
    EXPECT_EQ(live.valueWords, std::vector<uint16_t>{0x1900});
}

// A count of 256 doesn't fit in one byte, so a full block is told by byte 1 and its count byte is
// 0. Otherwise byte 2 is the count: 0x2A is 42.
TEST(DataBlockReply, AFullBlockHolds256BytesAPartialOneItsCount) {
    EXPECT_TRUE(decodeDataBlockHeader(bytes({0x01, 0x01, 0x00})).full);
    EXPECT_EQ(decodeDataBlockHeader(bytes({0x01, 0x01, 0x00})).validBytes, 256);
    EXPECT_FALSE(decodeDataBlockHeader(bytes({0x01, 0x00, 0x2A})).full);
    EXPECT_EQ(decodeDataBlockHeader(bytes({0x01, 0x00, 0x2A})).validBytes, 42);
}

TEST(TextBlockReply, TitleAndDescriptionEndAtTheirOwnBytes) {
    // The title starts at index 3 with two bytes per character, the low one first. Setting every
    // other byte gives eight characters in 16 bytes and leaves no room for a terminating zero.
    QByteArray reply(68, '\0');
    reply[0] = 0x08;
    // A title that fills all 16 bytes is not run on into the description.
    for (int i = 0; i < kTitleBytes; i += 2)
        reply[3 + i] = 'T';
    // Index 19, right behind the title: a decoder that looked for a zero to end the title would
    // return "TTTTTTTTD".
    reply[3 + kTitleBytes] = 'D';
    const TextBlockReply text = decodeTextBlockReply(reply);
    EXPECT_EQ(text.title, QStringLiteral("TTTTTTTT"));
    EXPECT_EQ(text.description, QStringLiteral("D"));
    EXPECT_EQ(text.descriptionBlock[0], 'D');
}

} // namespace
