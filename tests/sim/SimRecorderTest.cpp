// The simulated recorder: memory layout as the download reads it, status, writes, wrap-around,
// delayed start, and reading requests from a byte stream without parity.
#include "support/sim/SimFixture.h"

#include "core/link/LimitWord.h"
#include "core/link/Packet.h"

#include <gtest/gtest.h>

namespace korvalo {
namespace {

using namespace std::chrono_literals;
using testing::fixedNow;
using testing::SimRig;

// Reads a word sent low byte first: the bytes 2C 01 give 0x012C, which is 300. The casts keep a
// byte of 0x80 or more from turning negative.
uint16_t wordAt(const QByteArray& b, int at) {
    return uint16_t(uint8_t(b[at]) | (uint8_t(b[at + 1]) << 8));
}

// Sends one request straight to the recorder, with no line between. The builder fills the frame
// and returns the length its reply must have, so each call also checks the length and that the XOR
// over the whole reply is zero. These are EXPECTs because a function that returns a value cannot
// use ASSERT.
QByteArray ask(sim::SimRecorder& recorder, const std::function<int16_t(QByteArray&)>& build) {
    QByteArray frame;
    const int16_t length = build(frame);
    QByteArray reply = recorder.answer(frame);
    EXPECT_EQ(reply.size(), length);
    EXPECT_EQ(replyXor(reply, length), 0);
    return reply;
}

// 200 words over two channels are 100 records, one a minute from 08:00 to 09:39 on the day whose
// 10:00 is fixedNow().
sim::SimRecorderConfig twoChannelExample() {
    sim::SimRecorderConfig config;
    config.typeChannels = 2;
    config.channelSwitches = 0x03;
    config.storedWords = 200;
    config.intervalSeconds = 60;
    config.startClock = QDateTime(QDate(2006, 5, 7), QTime(8, 0, 0));
    return config;
}

// Blocks are cut from the newest end in steps of 128 words, so any remainder falls to the oldest
// block. With 200 words, block 0 holds words 72 to 199, which are records 36 to 99 of two
// channels, and block 1 holds the 72 words before them.
TEST(SimMemory, BlocksHoldTheNewestSegmentFirstAndRecordsBackwards) {
    struct Case {
        int switches;
        int words;
        int block;
        bool full;
        // Two bytes a word: the 72 words left over from 200 make 144.
        int validBytes;
        // Counts from the oldest record in memory. With one channel and 300 words, block 0 begins
        // at record 300 - 128 = 172.
        int firstRecord; // record number of k = 0 in the sample sequence
        // Whole records only: 4 valid bytes are less than the 8 of a four-channel record, so they
        // count as none.
        int records;
    } cases[] = {
        {0x03, 200, 0, true, 256, 36, 64}, // the worked example: newest segment, full
        {0x03, 200, 1, false, 144, 0, 36}, // oldest segment, partial
        {0x03, 200, 2, false, 0, 0, 0},    // past the last segment
        {0x03, 256, 1, true, 256, 0, 64},  // a multiple of 128: every block full
        {0x0F, 130, 1, false, 4, 0, 0},    // two words: half a four-channel record
        {0x0F, 132, 1, false, 8, 0, 1},
        {0x0F, 132, 0, true, 256, 1, 32},
        {0x01, 300, 0, true, 256, 172, 128},
        {0x05, 128, 0, true, 256, 0, 64}, // channels 1 and 3 record
    };
    for (const Case& c : cases) {
        sim::SimRecorderConfig config = twoChannelExample();
        // Four channels for every case, so that switches up to 0x0F are possible; n below is the
        // number that record.
        config.typeChannels = 4;
        config.channelSwitches = uint8_t(c.switches);
        config.storedWords = c.words;
        sim::SimRecorder recorder(config, fixedNow());
        const int n = recorder.recordingChannels();
        const QByteArray b =
            ask(recorder, [&](QByteArray& f) { return BuildReadDataBlock(f, c.block); });
        EXPECT_EQ(b[1] != 0, c.full) << c.words << "/" << c.block;
        // The count byte cannot hold 256, so a full block is marked in byte 1 instead and the
        // count is not used.
        const int B = c.full ? 256 : uint8_t(b[2]);
        EXPECT_EQ(B, c.validBytes);
        const int records = B / (2 * n);
        EXPECT_EQ(records, c.records);
        for (int k = 0; k < records; ++k)
            for (int j = 0; j < n; ++j)
                ASSERT_EQ(wordAt(b, B + 3 + 2 * j - 2 * n * (k + 1)),
                          sim::SimRecorder::sampleWord(c.firstRecord + k, j))
                    << "record " << k << " channel " << j;
    }
}

// Each setting gets a value of its own, so that a field read from the wrong place in the reply is
// noticed.
TEST(SimStatus, ReportsModeClockIntervalAndStoredWords) {
    sim::SimRecorderConfig config = twoChannelExample();
    config.delayedStart = true;
    config.startDelaySeconds = 300;
    config.wrap = true;
    config.allData = 0x1234;
    config.intervalSeconds = 10;
    sim::SimRecorder recorder(config, fixedNow());
    const QByteArray b = ask(recorder, [](QByteArray& f) { return BuildReadStatus(f); });
    // Only these three bits are compared; the others in the mode byte are left open.
    EXPECT_EQ(uint8_t(b[3]) & (2 | 4 | 64), 2 | 4 | 64);
    EXPECT_EQ(uint8_t(b[4]), 0x03);
    // Year without century, month, day, hour, minute and second, one byte each.
    EXPECT_EQ(b.mid(5, 6), QByteArray::fromHex("060507080000"));
    EXPECT_EQ(wordAt(b, 11), 300);
    // An interval of 10 s is sent as 9.
    EXPECT_EQ(wordAt(b, 13), 9);
    EXPECT_EQ(wordAt(b, 15), 0x1234);
    EXPECT_EQ(wordAt(b, 19), 200);
    // 100 records from 08:05:00 every 10 s: the newest at 08:21:30, 5910 s before 10:00.
    EXPECT_EQ(wordAt(b, 17), 5910);
}

// Both kinds of restart must end the fixed mode byte, so each gets a fresh recorder with the same
// setting.
TEST(SimStatus, GivenModeByteIsReportedUntilTheMemoryIsRestarted) {
    const struct {
        const char* name;
        std::function<int16_t(QByteArray&)> write;
    } restarts[] = {
        {"write properties",
         [](QByteArray& f) {
             std::array<uint8_t, 15> block{};
             block[0] = 64;
             return BuildWriteProperties(f, block);
         }},
        {"start", [](QByteArray& f) { return BuildStart(f, 1); }},
    };
    for (const auto& restart : restarts) {
        sim::SimRecorderConfig config;
        config.statusModeByte = 0x04;
        sim::SimRecorder recorder(config, fixedNow());
        const auto status = [](QByteArray& f) { return BuildReadStatus(f); };
        EXPECT_EQ(uint8_t(ask(recorder, status)[3]), 0x04) << restart.name;
        ask(recorder, restart.write);
        EXPECT_NE(uint8_t(ask(recorder, status)[3]), 0x04) << restart.name;
        // From here on the status shows the recorder's own flags again, not just some other value.
        EXPECT_EQ(recorder.modeFlags(), uint8_t(ask(recorder, status)[3])) << restart.name;
    }
}

// Without a start clock the recorder counts back from now: 200 words over two channels at 60 s are
// 6000 s, so the start is 08:20 for a now of 10:00.
TEST(SimStatus, DefaultStartClockEndsTheRecordsAboutNow) {
    sim::SimRecorderConfig config;
    config.storedWords = 200;
    config.intervalSeconds = 60;
    sim::SimRecorder recorder(config, fixedNow());
    const QByteArray b = ask(recorder, [](QByteArray& f) { return BuildReadStatus(f); });
    const QDateTime start(QDate(2000 + b[5], b[6], b[7]), QTime(b[8], b[9], b[10]));
    // S + I x W / n is the download's end time.
    EXPECT_EQ(start.addSecs(60 * 200 / 2), fixedNow());
    // Seconds since the newest record. The last of 100 records is taken 99 intervals after the
    // start, one interval before now.
    EXPECT_EQ(wordAt(b, 17), 60);
}

TEST(SimLiveValues, OneWordPerTypeChannelAfterTheSupplyVoltage) {
    for (int channels = 1; channels <= 4; ++channels) {
        sim::SimRecorderConfig config;
        config.typeChannels = channels;
        config.supplyVolts = 2.5;
        sim::SimRecorder recorder(config, fixedNow());
        const QByteArray b =
            ask(recorder, [&](QByteArray& f) { return BuildReadLiveValues(f, channels); });
        // The supply voltage has its own scale of 1024 steps a volt: 2.5 x 1024 = 2560.
        EXPECT_EQ(wordAt(b, 3), 2560);
    }
}

TEST(SimLiveValues, AScriptChangesTheValuesAtItsTimes) {
    sim::SimRecorderConfig config;
    config.typeChannels = 3;
    config.liveScript = *sim::parseLiveScript(QStringLiteral("60=5,40;300=9.25,-1.5"));
    sim::SimRecorder recorder(config, fixedNow());
    const auto liveWords = [&] {
        const QByteArray b = ask(recorder, [](QByteArray& f) { return BuildReadLiveValues(f, 3); });
        return std::vector<uint16_t>{wordAt(b, 5), wordAt(b, 7), wordAt(b, 9)};
    };
    const std::vector<uint16_t> wave = liveWords(); // before the first step
    EXPECT_EQ(wave[0], sim::SimRecorder::sampleWord(int(fixedNow().toSecsSinceEpoch() / 60), 0));
    recorder.setNow(fixedNow().addSecs(60));
    EXPECT_EQ(liveWords(), (std::vector<uint16_t>{0x0500, 0x2800, 0x2800}));
    recorder.setNow(fixedNow().addSecs(299));
    EXPECT_EQ(liveWords()[0], 0x0500);
    recorder.setNow(fixedNow().addSecs(300));
    EXPECT_EQ(liveWords(), (std::vector<uint16_t>{0x0940, 0xFE80, 0xFE80}));
}

TEST(SimWrites, PropertiesTextAndLimitsChangeWhatIsReadBack) {
    sim::SimRecorder recorder(twoChannelExample(), fixedNow());

    std::array<uint8_t, 65> text{};
    const QString title = QStringLiteral("Fridge-7");
    for (int i = 0; i < title.size(); ++i)
        text[2 * i] = uint8_t(title[i].unicode());
    // The first byte after the title's 8 characters. It has to be read back, but title() must not
    // include it.
    text[16] = 'D';
    ask(recorder, [&](QByteArray& f) { return BuildWriteTextBlock(f, text); });
    const QByteArray t = ask(recorder, [](QByteArray& f) { return BuildReadTextBlock(f); });
    EXPECT_EQ(t.mid(3, 16), QByteArray(reinterpret_cast<const char*>(text.data()), 16));
    EXPECT_EQ(uint8_t(t[19]), 'D');
    EXPECT_EQ(recorder.title(), title);

    ask(recorder, [](QByteArray& f) {
        return BuildWriteChannelLimits(f, 2, QStringLiteral("25.5"), QStringLiteral("-10"))
            .replyLength;
    });
    const QByteArray l = ask(recorder, [](QByteArray& f) { return BuildReadChannelLimits(f, 2); });
    // The limit given second comes back first. Both values are whole multiples of 1/256, so they
    // survive the conversion exactly and can be compared with EXPECT_EQ.
    EXPECT_EQ(recorderWordValue(wordAt(l, 3)), -10.0);
    EXPECT_EQ(recorderWordValue(wordAt(l, 5)), 25.5);

    // The block has the same order as the status reply from byte 3 on: properties[0] comes back as
    // s[3], the clock from properties[2] as s[5], the delay from properties[8] as s[11].
    std::array<uint8_t, 15> properties{};
    properties[0] = 0x04 | 0x08 | 0x80 | 0x40; // delayed start, wrap
    properties[1] = 0x01;                      // channel 1 only
    const uint8_t clock[] = {6, 12, 31, 23, 59, 58};
    std::copy(std::begin(clock), std::end(clock), properties.begin() + 2);
    // Low byte first: 0x012C is 300.
    properties[8] = 0x2C; // delay 300 s
    properties[9] = 0x01;
    properties[10] = 9; // interval 10 s
    properties[12] = 0x34;
    properties[13] = 0x12;
    ask(recorder, [&](QByteArray& f) { return BuildWriteProperties(f, properties); });
    const QByteArray s = ask(recorder, [](QByteArray& f) { return BuildReadStatus(f); });
    // Bit 2 is not in the byte written above, so the recorder sets it itself.
    EXPECT_EQ(uint8_t(s[3]) & (2 | 4 | 64), 2 | 4 | 64);
    EXPECT_EQ(uint8_t(s[4]), 0x01);
    EXPECT_EQ(s.mid(5, 6), QByteArray(reinterpret_cast<const char*>(clock), 6));
    EXPECT_EQ(wordAt(s, 11), 300);
    EXPECT_EQ(wordAt(s, 13), 9);
    EXPECT_EQ(wordAt(s, 15), 0x1234);
    EXPECT_EQ(wordAt(s, 19), 0); // new settings erase the memory

    // A zero mode byte stops the recording, and the start request alone brings it back without new
    // properties.
    properties[0] = 0; // "Stop!"
    ask(recorder, [&](QByteArray& f) { return BuildWriteProperties(f, properties); });
    EXPECT_FALSE(recorder.recording());
    ask(recorder, [](QByteArray& f) { return BuildStart(f, 1); });
    EXPECT_TRUE(recorder.recording());
}

// 1024 words hold 512 two-channel records. At one a second the 1000 s simulated here call for
// records 0 to 1000, nearly twice what fits, so both ways of dealing with a full memory are
// reached.
TEST(SimRecording, LiveMemoryStopsOrWrapsWhenFull) {
    for (bool wrap : {false, true}) {
        sim::SimRecorderConfig config;
        config.storedWords = 0;
        config.capacityWords = 1024;
        config.intervalSeconds = 1;
        config.wrap = wrap;
        config.live = true;
        config.startClock = fixedNow();
        sim::SimRecorder recorder(config, fixedNow());
        // The clock moves 100 s at a time, so each call has to take every record that fell due in
        // between, not just one.
        for (int step = 1; step <= 10; ++step)
            recorder.setNow(fixedNow().addSecs(100 * step));
        const int stored = int(recorder.storedWords().size());
        if (wrap) {
            EXPECT_TRUE(recorder.recording());
            // Wrapping frees only part of the memory at a time: more than half must still be
            // filled afterwards.
            EXPECT_GT(stored, 1024 - 512);
            EXPECT_LE(stored, 1024);
            // Oldest first: the last words are the newest record, number 1000.
            EXPECT_EQ(recorder.storedWords().back(), sim::SimRecorder::sampleWord(1000, 1));
        } else {
            EXPECT_FALSE(recorder.recording());
            EXPECT_EQ(stored, 1024);
            // Records 0 to 511 fill the memory exactly, and later ones are not taken. The second
            // channel's word is the last of each record.
            EXPECT_EQ(recorder.storedWords().back(), sim::SimRecorder::sampleWord(511, 1));
        }
    }
}

TEST(SimRecording, DelayedStartTakesNoRecordBeforeTheDelayIsOver) {
    sim::SimRecorderConfig config;
    config.storedWords = 0;
    config.intervalSeconds = 10;
    config.delayedStart = true;
    config.startDelaySeconds = 60;
    config.live = true;
    config.startClock = fixedNow();
    sim::SimRecorder recorder(config, fixedNow());
    // Seconds since the start and words stored by then. The first record falls on the end of the
    // delay, at 60 s; by 95 s those of 70, 80 and 90 s have followed, so 4 records make 8 words.
    const std::pair<int, int> steps[] = {{59, 0}, {60, 2}, {95, 8}};
    for (const auto& [seconds, words] : steps) {
        recorder.setNow(fixedNow().addSecs(seconds));
        EXPECT_EQ(recorder.storedWords().size(), words) << seconds;
    }
}

// With no parity to mark the address byte, the device has to find the frames from their content,
// length and timing.
TEST(SimStream, FramesAreFoundWithoutParityInformation) {
    struct Case {
        const char* name;
        QList<QByteArray> chunks; // written one after the other, 1 ms apart
        int gapAfterFirstMs;
        int replies;
        // Counts frames refused for their checksum or code. Skipped noise and a frame abandoned
        // after a pause do not count.
        int rejected;
    } cases[] = {
        {"live values: four zero bytes", {QByteArray::fromHex("00000000")}, 0, 1, 0},
        {"status split in three",
         {QByteArray::fromHex("00"), QByteArray::fromHex("0200"), QByteArray::fromHex("02")},
         0,
         1,
         0},
        {"two requests back to back",
         {QByteArray::fromHex("00020002"
                              "0001010505")},
         0,
         2,
         0},
        {"noise before the address", {QByteArray::fromHex("7f7f00020002")}, 0, 1, 0},
        {"bad checksum", {QByteArray::fromHex("00020003")}, 0, 0, 1},
        {"unknown code", {QByteArray::fromHex("0003")}, 0, 0, 1},
        {"a pause in mid-frame starts over",
         {QByteArray::fromHex("000101"), QByteArray::fromHex("00020002")},
         500,
         1,
         0},
    };
    for (const Case& c : cases) {
        sim::SimRecorder recorder({}, fixedNow());
        sim::SimDevice device(recorder);
        // A fixed wall clock keeps the recorder's time from moving during the test.
        device.setWallClock([] { return fixedNow(); });
        // Arrival times are made up and passed in, so the 500 ms pause takes no real time.
        auto at = std::chrono::steady_clock::time_point{};
        int replies = 0;
        for (int i = 0; i < c.chunks.size(); ++i) {
            // The long gap comes only before the second chunk; the others follow 1 ms apart and
            // must be joined into one frame.
            at +=
                (i == 1 && c.gapAfterFirstMs) ? std::chrono::milliseconds{c.gapAfterFirstMs} : 1ms;
            replies += int(device.receive(c.chunks[i], std::nullopt, at).size());
        }
        EXPECT_EQ(replies, c.replies) << c.name;
        EXPECT_EQ(device.framesRejected(), c.rejected) << c.name;
    }
}

// Here the device is told the parity: true for mark parity, false for none. The address must come
// with mark and the rest of the frame without.
TEST(SimStream, MarkParityByteAlwaysStartsANewRequest) {
    sim::SimRecorder recorder({}, fixedNow());
    sim::SimDevice device(recorder);
    const auto at = std::chrono::steady_clock::time_point{};
    // A frame cut short, then a proper request: the address byte with mark parity resyncs.
    EXPECT_TRUE(device.receive(QByteArray::fromHex("00"), true, at).empty());
    EXPECT_TRUE(device.receive(QByteArray::fromHex("0101"), false, at).empty());
    EXPECT_TRUE(device.receive(QByteArray::fromHex("00"), true, at).empty());
    // Completes 00 02 00 02, the status request. The reply shows that the three bytes of the
    // broken frame were dropped.
    EXPECT_EQ(device.receive(QByteArray::fromHex("020002"), false, at).size(), 1u);
    // Another recorder's address, or frame bytes sent with mark parity, are not for us.
    EXPECT_TRUE(device.receive(QByteArray::fromHex("05"), true, at).empty());
    EXPECT_TRUE(device.receive(QByteArray::fromHex("020002"), false, at).empty());
    // The same four bytes are a valid request when the parity is unknown; marked throughout, they
    // get no reply.
    EXPECT_TRUE(device.receive(QByteArray::fromHex("00020002"), true, at).empty());
}

} // namespace
} // namespace korvalo
