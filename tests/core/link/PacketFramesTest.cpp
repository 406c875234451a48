// Request frames byte for byte, their checksums and reply lengths, and the limit words.
#include "core/link/LimitWord.h"
#include "core/link/Packet.h"

#include <gtest/gtest.h>

#include <functional>

namespace korvalo {
namespace {

// Compares the frames written by the builders with spelled-out bytes, then tests the checksum, the
// frame lengths and the conversion of limit texts to 16-bit words and back. A frame is a command
// byte, a count byte, any payload and an XOR checksum; the two long writes add a zero at the end.
// A builder that succeeds replaces the whole buffer and returns the length of the reply to expect.
// One that gets unusable text returns 0 and leaves the buffer alone. The long expected frames add
// up their own checksum, so a mistake in PacketChecksum() cannot hide itself.
QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

struct FrameCase {
    const char* name;
    // Kept as a callable so that the builder runs inside the test, on a buffer that already holds
    // other bytes.
    std::function<int16_t(QByteArray&)> build;
    QByteArray frame;
    int16_t replyLength;
};

// Gives 0x10 to 0x1E, all different, so a byte that is moved, lost or sent by mistake shows up.
std::array<uint8_t, 15> propertyBlock() {
    std::array<uint8_t, 15> block{};
    for (int i = 0; i < 15; ++i)
        block[i] = uint8_t(0x10 + i);
    return block;
}

// Gives 1 to 65. The last value marks the one byte that must not appear in a frame.
std::array<uint8_t, 65> descriptionBlock() {
    std::array<uint8_t, 65> block{};
    for (int i = 0; i < 65; ++i)
        block[i] = uint8_t(i + 1);
    return block;
}

QByteArray expectedTextFrame() {
    QByteArray frame = bytes({0x09, 0x40});
    uint8_t sum = 0x09 ^ 0x40;
    for (int i = 0; i < 64; ++i) {
        frame.append(char(i + 1));
        sum ^= uint8_t(i + 1);
    }
    frame.append(char(sum));
    // The zero follows the checksum and is not part of it. The frame has 2 + 64 + 1 + 1 = 68
    // bytes.
    frame.append('\0');
    return frame;
}

QByteArray expectedPropertyFrame() {
    // The count byte says 15 although only 14 property bytes follow, so the frame has 2 + 14 + 1 +
    // 1 = 18 bytes.
    QByteArray frame = bytes({0x05, 0x0F});
    uint8_t sum = 0x05 ^ 0x0F;
    for (int i = 0; i < 14; ++i) {
        frame.append(char(0x10 + i));
        sum ^= uint8_t(0x10 + i);
    }
    frame.append(char(sum));
    frame.append('\0');
    return frame;
}

// The reply to a live value request grows by two bytes a channel, from 10 for two channels to 14
// for four, while the request itself stays the same. The short checksums can be worked out by
// hand: 0x0A ^ 0x01 ^ 0x03 = 0x08 for the limits of channel 3.
const FrameCase kFrames[] = {
    {"live values, 2 channels", [](QByteArray& b) { return BuildReadLiveValues(b, 2); },
     bytes({0x00, 0x00, 0x00}), 10},
    {"live values, 4 channels", [](QByteArray& b) { return BuildReadLiveValues(b, 4); },
     bytes({0x00, 0x00, 0x00}), 14},
    {"live values, count text", [](QByteArray& b) { return BuildReadLiveValues(b, QString("3")); },
     bytes({0x00, 0x00, 0x00}), 12},
    {"live values, count text 2.25 rounds to even",
     [](QByteArray& b) { return BuildReadLiveValues(b, QString("2.25")); },
     bytes({0x00, 0x00, 0x00}), 10},
    {"data block 5", [](QByteArray& b) { return BuildReadDataBlock(b, 5); },
     bytes({0x01, 0x01, 0x05, 0x05}), 260},
    {"data block 255", [](QByteArray& b) { return BuildReadDataBlock(b, 255); },
     bytes({0x01, 0x01, 0xFF, 0xFF}), 260},
    {"data block 0", [](QByteArray& b) { return BuildReadDataBlock(b, 0); },
     bytes({0x01, 0x01, 0x00, 0x00}), 260},
    {"status", [](QByteArray& b) { return BuildReadStatus(b); }, bytes({0x02, 0x00, 0x02}), 22},
    {"start 1", [](QByteArray& b) { return BuildStart(b, 1); }, bytes({0x07, 0x01, 0x01, 0x07}), 5},
    {"text block", [](QByteArray& b) { return BuildReadTextBlock(b); }, bytes({0x08, 0x00, 0x08}),
     68},
    {"limits of channel 3", [](QByteArray& b) { return BuildReadChannelLimits(b, 3); },
     bytes({0x0A, 0x01, 0x03, 0x08}), 8},
    {"write properties", [](QByteArray& b) { return BuildWriteProperties(b, propertyBlock()); },
     expectedPropertyFrame(), 5},
    {"write text block", [](QByteArray& b) { return BuildWriteTextBlock(b, descriptionBlock()); },
     expectedTextFrame(), 5},
    {"write limits 25.5 / -10 on channel 2",
     [](QByteArray& b) {
         // The down limit goes first although the up limit is the earlier argument, and each word
         // is sent low byte first. So -10, the word 0xF600, becomes 00 F6, and 25.5, the word
         // 0x1980, becomes 80 19.
         return BuildWriteChannelLimits(b, 2, QString("25.5"), QString("-10")).replyLength;
     },
     bytes(
         {0x0B, 0x06, 0x02, 0x00, 0x00, 0xF6, 0x80, 0x19, 0x0B ^ 0x06 ^ 0x02 ^ 0xF6 ^ 0x80 ^ 0x19}),
     5},
};

class FrameTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameTest, BuildsExactBytesAndReplyLength) {
    const FrameCase& c = GetParam();
    // Old text is there on purpose: a builder that only overwrote the front of the buffer would
    // leave a tail behind and fail the comparison.
    QByteArray sendBuf("left over from an earlier, longer frame");
    EXPECT_EQ(c.build(sendBuf), c.replyLength);
    EXPECT_EQ(sendBuf.toHex(' '), c.frame.toHex(' '));
}

INSTANTIATE_TEST_SUITE_P(Builders, FrameTest, ::testing::ValuesIn(kFrames),
                         [](const auto& instance) {
                             // Each character that is not a letter or digit becomes an underscore,
                             // so ", " turns into two. Names must still differ from each other
                             // afterwards.
                             std::string name = instance.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(uint8_t(ch)))
                                     ch = '_';
                             return name;
                         });

TEST(PacketChecksum, XorsEverythingBeforeThePosition) {
    struct Case {
        QByteArray frame;
        // The byte at this position is left out, as that is where the checksum goes. Position 0 is
        // the exception: it yields the first byte itself, 0x12, and not 0.
        int position;
        int expected;
    } cases[] = {
        {bytes({0x02, 0x00, 0x00}), 2, 0x02},       {bytes({0x01, 0x01, 0x05, 0x00}), 3, 0x05},
        {bytes({0xFF, 0x0F, 0xF0, 0x00}), 3, 0x00}, {bytes({0x12}), 0, 0x12},
        {bytes({0x12, 0x34}), 200, 0x26}, // positions past the end count as zero bytes
    };
    for (const Case& c : cases)
        EXPECT_EQ(PacketChecksum(c.frame, c.position), c.expected) << c.frame.toHex().data();
}

TEST(PacketBuilders, LongWritesKeepTheirOddCountAndTrailingZero) {
    QByteArray sendBuf;
    BuildWriteProperties(sendBuf, propertyBlock());
    ASSERT_EQ(sendBuf.size(), 18);
    EXPECT_EQ(uint8_t(sendBuf[1]), 0x0F);
    // The checksum sits at index 16, so it is worked out over bytes 0 to 15, with a zero standing
    // in its place.
    EXPECT_EQ(uint8_t(sendBuf[16]), PacketChecksum(sendBuf.left(16) + '\0', 16));
    EXPECT_EQ(sendBuf[17], '\0');
    // Byte 14 of the property block is never sent.
    EXPECT_FALSE(sendBuf.contains(char(0x10 + 14)));

    BuildWriteTextBlock(sendBuf, descriptionBlock());
    ASSERT_EQ(sendBuf.size(), 68);
    EXPECT_EQ(sendBuf[67], '\0');
    EXPECT_FALSE(sendBuf.contains(char(65))); // byte 64 of the block is not sent
}

TEST(PacketBuilders, ChannelCountThatIsNotANumberSendsNothing) {
    // The whole text has to be a number, so "2x" is not read as 2.
    for (const char* text : {"", "two", "2x", " "}) {
        QByteArray sendBuf;
        EXPECT_EQ(BuildReadLiveValues(sendBuf, QString(text)), 0) << text;
        EXPECT_TRUE(sendBuf.isEmpty()) << text;
    }
}

TEST(PacketBuilders, RequestFrameLengthsMatchTheBuilders) {
    QByteArray sendBuf;
    // Pairs each builder with the command byte it writes first. One buffer is enough for all of
    // them, since each call replaces its contents.
    const std::pair<std::function<int16_t(QByteArray&)>, int> builders[] = {
        {[](QByteArray& b) { return BuildReadLiveValues(b, 1); }, 0x00},
        {[](QByteArray& b) { return BuildReadDataBlock(b, 1); }, 0x01},
        {[](QByteArray& b) { return BuildReadStatus(b); }, 0x02},
        {[](QByteArray& b) { return BuildWriteProperties(b, {}); }, 0x05},
        {[](QByteArray& b) { return BuildStart(b, 1); }, 0x07},
        {[](QByteArray& b) { return BuildReadTextBlock(b); }, 0x08},
        {[](QByteArray& b) { return BuildWriteTextBlock(b, {}); }, 0x09},
        {[](QByteArray& b) { return BuildReadChannelLimits(b, 1); }, 0x0A},
        {[](QByteArray& b) { return BuildWriteChannelLimits(b, 1, "1", "0").replyLength; }, 0x0B},
    };
    for (const auto& [build, code] : builders) {
        build(sendBuf);
        EXPECT_EQ(requestFrameLength(uint8_t(code)), sendBuf.size()) << code;
    }
    // None of the builders above uses these two codes, and for a code it does not know the
    // function returns 0.
    EXPECT_EQ(requestFrameLength(0x03), 0);
    EXPECT_EQ(requestFrameLength(0xFF), 0);
}

struct LimitTextCase {
    const char* text;
    // An int and not a 16-bit type, so that -1 stays distinct from the word 0xFFFF.
    int expectedWord; // -1: rejected
};

// A word is the value times 256, with 65536 added when negative: 25.5 gives 6528 = 0x1980, and -10
// gives 62976 = 0xF600. The word 0x8000 reads back as +128, so 128 is accepted while -128, which
// would need the same word, is rejected.
const LimitTextCase kLimitTexts[] = {
    {"25.5", 0x1980},
    {"-10", 0xF600},
    {"-0.5", 0xFF80},
    {"128", 0x8000},
    {"0", 0x0000},
    {"-1", 0xFF00},
    {" 1.5 ", 0x0180},
    {"+2", 0x0200},
    {".5", 0x0080},
    {"1e1", 0x0A00},
    {"-127.99", 0x8003},
    // Halves of the last bit round to even: 0.001953125 x 256 = 0.5 -> 0; 3 x that -> 2.
    {"0.001953125", 0x0000},
    {"0.005859375", 0x0002},
    // Just inside the words that read back unchanged.
    {"-127.996", 0x8001},
    {"128.001", 0x8000},
    // Out of the range that survives a write and a read, or not numbers.
    {"-128", -1},
    {"128.01", -1},
    {"255.99", -1},
    {"-200", -1},
    {"1e9", -1},
    {"", -1},
    {"abc", -1},
    {"12a", -1},
    {"1,5", -1},
    {"0x10", -1},
    {"inf", -1},
    {"nan", -1},
    {"-", -1},
    {".", -1},
};

TEST(LimitWord, TextsBecomeWordsOrAreRejected) {
    for (const LimitTextCase& c : kLimitTexts) {
        const std::optional<uint16_t> word = limitWordFromText(QString(c.text));
        if (c.expectedWord < 0) {
            EXPECT_FALSE(word.has_value()) << c.text;
        } else {
            // Comparing optionals makes a wrongly rejected text an ordinary test failure; there is
            // no empty value to dereference.
            EXPECT_EQ(word, std::optional<uint16_t>(uint16_t(c.expectedWord))) << c.text;
        }
    }
}

TEST(LimitWord, WordsReadBackAsSignedFixedPoint) {
    // Words above 32768 stand for negative values: 33024 - 65536 = -32512, and divided by 256 that
    // is -127. The word 32768 itself stays positive.
    const std::pair<int, double> cases[] = {
        {32768, 128.0}, {33024, -127.0}, {65280, -1.0},         {0x8001, -127.99609375},
        {0x0180, 1.5},  {0, 0.0},        {0xFFFF, -0.00390625}, {0x7FFF, 127.99609375},
    };
    for (const auto& [word, value] : cases)
        EXPECT_DOUBLE_EQ(recorderWordValue(uint16_t(word)), value) << word;
}

TEST(LimitWord, EveryAcceptedWordSurvivesAWriteAndARead) {
    // The range runs past both limits, to 156.25 either way, so rejections are met too. The odd
    // step makes the low byte of the word take all its values.
    for (int scaled = -40000; scaled <= 40000; scaled += 7) {
        // Dividing by 256 is exact in a double, so no rounding comes in and the value read back
        // can be compared for equality.
        const double value = scaled / 256.0;
        const std::optional<uint16_t> word = limitWordFromValue(value);
        if (word) {
            EXPECT_DOUBLE_EQ(recorderWordValue(*word), value) << value;
        } else {
            // A refusal is right only outside -32767 to 32768, the scaled values that have a word
            // of their own.
            EXPECT_TRUE(scaled < -32767 || scaled > 32768) << value;
        }
    }
}

TEST(WriteChannelLimits, RejectedTextNamesChannelAndLimitAndSendsNothing) {
    struct Case {
        int channel;
        const char* up;
        const char* down;
        const char* message;
    } cases[] = {
        {2, "x", "1", "Channel No.2Up Limit Error"},
        {1, "1", "", "Channel No.1Down Limit Error"},
        {4, "bad", "bad", "Channel No.4Up Limit Error"}, // the up limit is checked first
        {3, "300", "0", "Channel No.3Up Limit Error"},
        {3, "10", "-128", "Channel No.3Down Limit Error"},
    };
    for (const Case& c : cases) {
        // The buffer starts with known contents to show that a rejected limit leaves it as it was,
        // even when the other limit is fine.
        QByteArray sendBuf("kept");
        const ChannelLimitsFrame result =
            BuildWriteChannelLimits(sendBuf, uint8_t(c.channel), c.up, c.down);
        EXPECT_EQ(result.replyLength, 0) << c.message;
        EXPECT_EQ(result.error, QString(c.message));
        EXPECT_EQ(sendBuf, QByteArray("kept"));
    }
}

} // namespace
} // namespace korvalo
