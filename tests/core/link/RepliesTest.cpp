// The reply decoders: one little-endian reader, and the window's and the download's readings of
// the same status reply agree.
#include "core/link/Replies.h"
#include "core/realtime/RecorderInfo.h"

#include <gtest/gtest.h>

using namespace korvalo;

namespace {

// Takes ints so that values above 0x7F can be listed without a narrowing error where char is
// signed.
QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values)
        out.append(static_cast<char>(v));
    return out;
}

TEST(ReplyReader, ReadsWordsLowByteFirstAndZerosOutsideTheReply) {
    const QByteArray reply = bytes({0x02, 0x34, 0x12, 0xFF});
    const ReplyReader r(reply);
    // 0x34 at index 1 is the low byte and 0x12 the high one: 0x12 * 256 + 0x34 = 0x1234.
    EXPECT_EQ(r.word(1), 0x1234);
    EXPECT_EQ(r.word(3), 0x00FF) << "the missing high byte reads as 0";
    EXPECT_EQ(r.byte(4), 0);
    EXPECT_EQ(r.byte(-1), 0);
}

// A 22-byte status reply with the given bytes from byte 3 on.
QByteArray status(std::initializer_list<int> fromByte3) {
    // The cases below give 18 values, so 3 + 18 = 21 bytes are set and the resize adds a zero as
    // byte 21. No check byte is worked out, so the decoders have to read the fields without one.
    QByteArray reply = bytes({0x02, 0x00, 0x13});
    reply.append(bytes(fromByte3));
    reply.resize(22, '\0');
    return reply;
}

TEST(StatusReply, TheWindowAndTheDownloadReadTheSameFields) {
    // The bytes follow the layout of statusReply. In the first case the delay is 0x1234 = 4660 s,
    // the interval 0x012B + 1 = 300 s and the stored words 0x9C40 = 40000, which no longer fits a
    // signed 16-bit number.
    const QByteArray cases[] = {
        status({0x46, 0x0B, 6, 5, 7, 8, 0, 0, 0x34, 0x12, 0x2B, 0x01, 0x09, 0x03, 0xFF, 0xFF, 0x40,
                0x9C}),
        status({0x00, 0x01, 99, 12, 31, 23, 59, 59, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
        status({0x02, 0x0F, 0, 1, 1, 0, 0, 0, 1, 0, 0xFF, 0xFF, 0x80, 0x6B, 1, 0, 0x7C, 0x6B}),
    };
    // The two decoders are compared with each other and not with literal values, so a mistake they
    // share would pass here.
    for (const QByteArray& reply : cases) {
        const auto download = decodeRecorderStatus(reply);
        // Stops the test on an empty result, because each check below dereferences it.
        ASSERT_TRUE(download.has_value());
        const StatusView window = decodeStatusReply(reply);
        EXPECT_EQ(window.state, download->recording() ? "Recording" : "Stop");
        EXPECT_EQ(window.stopType, download->wrapAround() ? kWrapWhenFull : kStopWhenFull);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(window.channelStart[k], download->channelOn(k)) << k;
        EXPECT_EQ(window.allData, QString::number(download->allData));
        EXPECT_EQ(window.historicalSampling, QString::number(download->storedWords));
        EXPECT_EQ(window.startupDelaySeconds, download->startDelaySeconds);
        EXPECT_EQ(window.recordIntervalSeconds, download->intervalSeconds);
        // The numbers are written without leading zeros and with two spaces before the time, so
        // the first case reads 2006-5-7  8:0:0.
        const QDateTime clock = download->startClock;
        EXPECT_EQ(window.startupTime, QStringLiteral("%1-%2-%3  %4:%5:%6")
                                          .arg(clock.date().year())
                                          .arg(clock.date().month())
                                          .arg(clock.date().day())
                                          .arg(clock.time().hour())
                                          .arg(clock.time().minute())
                                          .arg(clock.time().second()));
    }
}

TEST(LiveValuesReply, KeepsOnlyTheWholeWordsOfAShortReply) {
    // Supply 0x0A00, channel 1 0x1900, channel 2 cut after its low byte.
    const QByteArray reply = bytes({0x00, 0x00, 0x0A, 0x00, 0x0A, 0x00, 0x19, 0x33});
    // Four channels are asked for, but the reply ends at byte 7. Bytes 5 and 6 make the whole word
    // 0x1900; the lone 0x33 is dropped, not filled up with a zero high byte as ReplyReader::word
    // would do.
    const LiveValuesReply live = decodeLiveValues(reply, 4);
    EXPECT_EQ(live.supplyCounts, 0x0A00);
    EXPECT_EQ(live.valueWords, std::vector<uint16_t>{0x1900});
}

TEST(DataBlockReply, AFullBlockHolds256BytesAPartialOneItsCount) {
    // A count of 256 does not fit in one byte, so a full block is told by its flag and its count
    // byte is 0. A partial block uses the count: 0x2A = 42.
    EXPECT_TRUE(decodeDataBlockHeader(bytes({0x01, 0x01, 0x00})).full);
    EXPECT_EQ(decodeDataBlockHeader(bytes({0x01, 0x01, 0x00})).validBytes, 256);
    EXPECT_FALSE(decodeDataBlockHeader(bytes({0x01, 0x00, 0x2A})).full);
    EXPECT_EQ(decodeDataBlockHeader(bytes({0x01, 0x00, 0x2A})).validBytes, 42);
}

TEST(TextBlockReply, TitleAndDescriptionEndAtTheirOwnBytes) {
    QByteArray reply(68, '\0');
    reply[0] = 0x08;
    // A title that fills all 16 bytes is not run on into the description.
    for (int i = 0; i < kTitleBytes; i += 2)
        reply[3 + i] = 'T';
    // Each character takes two bytes, low byte first, so the 16 title bytes hold eight letters
    // with no terminator after them. The D follows directly, and reading up to the first zero
    // character would give TTTTTTTTD.
    reply[3 + kTitleBytes] = 'D';
    const TextBlockReply text = decodeTextBlockReply(reply);
    EXPECT_EQ(text.title, QStringLiteral("TTTTTTTT"));
    EXPECT_EQ(text.description, QStringLiteral("D"));
    EXPECT_EQ(text.descriptionBlock[0], 'D');
}

} // namespace
