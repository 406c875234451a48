// "Properties Set": block building, the write order and the re-read, against the simulated
// recorder; the messages of refused input and failed writes.
#include "support/ui/LinkFixture.h"

#include "core/realtime/RecorderProperties.h"
#include "core/state/User.h"
#include "ui/realtime/frmrealtime.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace korvalo::test {
namespace {

const QString kInputError = QStringLiteral("Input Error \uFF0CPlease Retry");
const QString kFailed = QStringLiteral("Setting is Failed");

// Builds inputs that are acceptable by default, so a test changes only what it is about. The clock
// is fixed to make the clock bytes predictable, and durations are given as offsets from
// durationBase().
PropertyInputs inputs(const QString& startupType, int delaySeconds = 0, int intervalSeconds = 10,
                      const QString& allData = QStringLiteral("0")) {
    PropertyInputs in;
    in.startupType = startupType;
    in.stopType = kStopWhenFull;
    in.startupDelay = durationBase().addSecs(delaySeconds);
    in.recordInterval = durationBase().addSecs(intervalSeconds);
    in.allData = allData;
    in.now = QDateTime(QDate(2026, 12, 18), QTime(15, 4, 5));
    return in;
}

TEST(PropertyBlock, StartupTypeSetsModeBitsClockAndStart) {
    // Bytes 2 to 7 hold 9 down to 4, a pattern that shows whether the earlier clock was kept or
    // overwritten.
    const std::array<uint8_t, 15> previous{0, 0, 9, 8, 7, 6, 5, 4};
    // Start up sets bits 128 and 8 (0x88), delayed start adds bit 4 (0x8C), and stop clears all
    // three. Text matching no entry also gives mode 0, but sends the clock and asks for a separate
    // start request.
    const struct {
        QString type;
        uint8_t mode;
        bool clockSent;
        bool start;
    } cases[] = {{kStartUp, 0x88, true, false},
                 {kDelayStartUp, 0x8C, true, false},
                 {kStopStartup, 0x00, false, false},
                 {QString(), 0x00, true, true}}; // none of the entries: the start request follows
    for (const auto& c : cases) {
        const auto built = buildPropertyBlock(inputs(c.type), previous);
        ASSERT_TRUE(built) << c.type.toStdString();
        EXPECT_EQ(built->block[0], c.mode) << c.type.toStdString();
        const std::array<uint8_t, 6> clock{built->block[2], built->block[3], built->block[4],
                                           built->block[5], built->block[6], built->block[7]};
        // The clock goes out as year, month, day, hour, minute, second, with the year as two
        // digits: 2026 becomes 26.
        const std::array<uint8_t, 6> expected = c.clockSent
                                                    ? std::array<uint8_t, 6>{26, 12, 18, 15, 4, 5}
                                                    : std::array<uint8_t, 6>{9, 8, 7, 6, 5, 4};
        EXPECT_EQ(clock, expected) << c.type.toStdString();
        EXPECT_EQ(built->sendStart, c.start) << c.type.toStdString();
        // Only an immediate start makes the delay meaningless, so only then is its box to be
        // cleared.
        EXPECT_EQ(built->clearDelayBox, c.type == kStartUp);
    }
}

TEST(PropertyBlock, WrapSwitchesAndCountsGoToTheirBytes) {
    // The delay 0x0102 has two different bytes, so a swapped byte order would show: byte 8 takes
    // the low 0x02 and byte 9 the high 0x01.
    PropertyInputs in = inputs(kStartUp, 0x0102, 10, QStringLiteral("300.5"));
    in.stopType = kWrapWhenFull;
    in.channelStart = {true, false, false, true};
    const auto built = buildPropertyBlock(in, {});
    ASSERT_TRUE(built);
    // Wrapping adds bit 0x40 to the start-up mode instead of replacing it.
    EXPECT_EQ(built->block[0], 0x88 | 0x40);
    // One bit per channel, the first lowest: channels 1 and 4 give 1 + 8 = 9.
    EXPECT_EQ(built->block[1], 0x09);
    EXPECT_EQ(built->block[8], 0x02);
    EXPECT_EQ(built->block[9], 0x01);
    // The interval is sent less one, so 10 s becomes 9.
    EXPECT_EQ(built->block[10], 9);
    EXPECT_EQ(built->block[11], 0);
    EXPECT_EQ(built->block[12], 300 % 256); // 300.5 rounds to even: 300
    // 300 is 1 * 256 + 44, so byte 12 holds 44 and byte 13 holds 1.
    EXPECT_EQ(built->block[13], 300 / 256);
    EXPECT_EQ(built->block[14], 0);
}

// Zero less one borrows in the low byte only: 255 there, while the high byte stays 0. The recorder
// reads this as 255 + 1 = 256 s, which ZeroIntervalReadsBackAs256Seconds checks through the
// window.
TEST(PropertyBlock, ZeroIntervalIsSentAs255And0) {
    const auto built = buildPropertyBlock(inputs(kStartUp, 0, 0), {});
    ASSERT_TRUE(built);
    EXPECT_EQ(built->block[10], 255);
    EXPECT_EQ(built->block[11], 0);
}

// Pairs of values on either side of each limit. Durations stop at 32767 s, the largest signed
// 16-bit number; the count must lie in 0 to 65535 after rounding, with halves going to the even
// neighbour, so -0.5 passes as 0 and 65535.5 fails as 65536.
TEST(PropertyBlock, ValuesThatDoNotConvertAreRefused) {
    const struct {
        const char* name;
        PropertyInputs in;
        bool accepted;
    } cases[] = {
        {"delay 32767 s", inputs(kStartUp, 32767), true},
        {"delay 32768 s", inputs(kStartUp, 32768), false},
        {"interval 32767 s", inputs(kStartUp, 0, 32767), true},
        {"interval 32768 s", inputs(kStartUp, 0, 32768), false},
        {"all data 65535", inputs(kStartUp, 0, 10, QStringLiteral("65535")), true},
        {"all data 65536", inputs(kStartUp, 0, 10, QStringLiteral("65536")), false},
        {"all data -1", inputs(kStartUp, 0, 10, QStringLiteral("-1")), false},
        {"all data -0.5 rounds to 0", inputs(kStartUp, 0, 10, QStringLiteral("-0.5")), true},
        {"all data 65535.5 rounds to 65536", inputs(kStartUp, 0, 10, QStringLiteral("65535.5")),
         false},
        {"all data 1e30", inputs(kStartUp, 0, 10, QStringLiteral("1e30")), false},
        {"all data -1e30", inputs(kStartUp, 0, 10, QStringLiteral("-1e30")), false},
        {"all data text", inputs(kStartUp, 0, 10, QStringLiteral("many")), false},
        {"all data empty", inputs(kStartUp, 0, 10, QString()), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(buildPropertyBlock(c.in, {}).has_value(), c.accepted) << c.name;
}

// Characters are two bytes apart. The title has room for 8, so its last letter is at 7 * 2 = 14
// and the description starts at 16; that has room for 24, so its last is at 16 + 23 * 2 = 62.
TEST(DescriptionBlock, TextsAreCutToTheirSpace) {
    const auto block = buildDescriptionBlock(QStringLiteral("ABCDEFGHI"),
                                             QStringLiteral("0123456789abcdefghijklmnXYZ"));
    EXPECT_EQ(block[14], 'H');
    EXPECT_EQ(block[16], '0'); // the description follows at once: no room for the ninth letter
    EXPECT_EQ(block[62], 'n');
    EXPECT_EQ(block[64], 0);
}

// --- The window ---------------------------------------------------------------------------

class PropertiesSet : public LinkFixture {
protected:
    void SetUp() override {
        LinkFixture::SetUp();
        sim::SimRecorderConfig config;
        config.typeChannels = 2;
        m_ports.add(simPath(1), config);
        m_window = linkedWindow(0, 0);
        ASSERT_NE(m_window, nullptr);
        // Taken after linking, so that newRequests() leaves out the window's own first read.
        m_requestsBefore = device().requests().size();
    }

    sim::SimDevice& device() { return m_ports.device(simPath(1)); }
    sim::SimRecorder& recorder() { return m_ports.recorder(simPath(1)); }
    // Codes of the frames sent since the window's first read.
    QList<int> newRequests() { return requestCodes(device()).mid(m_requestsBefore); }

    // findText() returns -1 for an unknown text, and setting index -1 leaves the box without a
    // selection, so a wrong entry does not fail here but in the later checks.
    void choose(QComboBox* box, const QString& text) { box->setCurrentIndex(box->findText(text)); }
    // The answer is queued first because the confirmation is asked during the click. The
    // expectation covers the click helper itself; the returned flag tells whether the write
    // succeeded, so tests of failure can expect false.
    bool confirmAndSet() {
        m_dialogs.answers.push_back(true);
        bool written = false;
        EXPECT_TRUE(clickPropertiesSet(*m_window, &written));
        return written;
    }

    frmrealtime* m_window = nullptr;
    qsizetype m_requestsBefore = 0;
};

TEST_F(PropertiesSet, WritesEveryControlInOrderAndReadsItBack) {
    frmrealtime& w = *m_window;
    w.Text6()->setText(QStringLiteral("ABCDEFGH"));
    w.Text15()->setPlainText(QStringLiteral("Cold room 4"));
    choose(w.Combo2(), kStartUp);
    choose(w.Combo3(), kWrapWhenFull);
    w.DTP2()->setTime(QTime(9, 6, 7)); // 32767 s, the longest delay
    w.DTP1()->setTime(QTime(0, 0, 10));
    w.Text14()->setText(QStringLiteral("300"));
    w.Check1(0)->setChecked(false);
    w.Check1(1)->setChecked(true);
    // The boxes run up limit then down limit, channel 1 before channel 2. The values cover a
    // fraction, negatives and the top of the range.
    const char* limits[] = {"25.5", "-1", "128", "-0.5"};
    for (int k = 0; k < 4; ++k)
        w.Text1(k)->setText(QLatin1String(limits[k]));

    ASSERT_TRUE(confirmAndSet());
    EXPECT_EQ(m_dialogs.shown.front().text,
              QStringLiteral(
                  "Setting Recorder's Properties will Lose Historical Sampling\uFF0CContinue?"));
    // Text block, properties, limits of channels 1 and 2, no start; then the re-read.
    EXPECT_EQ(newRequests(), QList<int>({9, 5, 11, 11, 2, 8, 0, 10, 10}));
    EXPECT_EQ(recorder().title(), QStringLiteral("ABCDEFGH"));
    EXPECT_EQ(recorder().description(), QStringLiteral("Cold room 4"));
    EXPECT_EQ(recorder().startDelaySeconds(), 32767);
    EXPECT_EQ(recorder().intervalSeconds(), 10);
    EXPECT_EQ(recorder().allData(), 300);
    // Channel 1 was unchecked and channel 2 checked, leaving only the second bit.
    EXPECT_EQ(recorder().channelSwitches(), 0x02);
    // Limits are stored as 256ths of a unit in 16 bits: 25.5 * 256 = 6528 = 0x1980, -1 gives
    // 0xFF00 and -0.5 gives 0xFF80. 128 gives 0x8000, which is read back as 128.00 and not as
    // -128.
    EXPECT_EQ(recorder().upLimit(1), 0x1980);
    EXPECT_EQ(recorder().downLimit(1), 0xFF00);
    EXPECT_EQ(recorder().upLimit(2), 0x8000);
    EXPECT_EQ(recorder().downLimit(2), 0xFF80);

    EXPECT_EQ(w.Text6()->text(), QStringLiteral("ABCDEFGH"));
    EXPECT_EQ(w.DTP2()->time(), QTime(9, 6, 7));
    EXPECT_EQ(w.DTP1()->time(), QTime(0, 0, 10));
    EXPECT_EQ(w.Combo3()->currentText(), kWrapWhenFull);
    EXPECT_EQ(w.Text2()->text(), QStringLiteral("Recording"));
    const char* readBack[] = {"25.50", "-1.00", "128.00", "-0.50"};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(w.Text1(k)->text(), QLatin1String(readBack[k])) << k;
    EXPECT_EQ(w.Text12()->text(), QStringLiteral("0"));
    EXPECT_TRUE(w.pollTimerActive());
    // The confirmation is in shown but not in messages(), so an empty list means that no error was
    // reported.
    EXPECT_EQ(m_dialogs.messages(), QStringList());
}

TEST_F(PropertiesSet, NineCharacterTitleLosesItsLastCharacter) {
    m_window->Text6()->setText(QStringLiteral("ABCDEFGHI"));
    ASSERT_TRUE(confirmAndSet());
    EXPECT_EQ(recorder().title(), QStringLiteral("ABCDEFGH"));
    EXPECT_EQ(m_window->Text6()->text(), QStringLiteral("ABCDEFGH"));
}

// Stopping must not touch the clock bytes of the last block, so a first write with start-up
// provides a clock to compare with.
TEST_F(PropertiesSet, StopKeepsTheEarlierClockAndSendsNoStart) {
    choose(m_window->Combo2(), kStartUp);
    ASSERT_TRUE(confirmAndSet());
    const auto clockBefore = user().PropertyBlock;
    choose(m_window->Combo2(), kStopStartup);
    // Counting starts again here, so the check below sees only the requests of the second write.
    m_requestsBefore = device().requests().size();
    ASSERT_TRUE(confirmAndSet());
    EXPECT_EQ(user().PropertyBlock[0] & (4 | 8 | 128), 0);
    for (int i = 2; i <= 7; ++i)
        EXPECT_EQ(user().PropertyBlock[i], clockBefore[i]) << i;
    // Code 7 is the start request, which a stop must not send.
    EXPECT_FALSE(newRequests().contains(7));
    EXPECT_EQ(m_window->Text2()->text(), QStringLiteral("Stop"));
    EXPECT_EQ(m_window->Combo2()->currentText(), kStopStartup);
}

TEST_F(PropertiesSet, ZeroIntervalReadsBackAs256Seconds) {
    m_window->DTP1()->setTime(QTime(0, 0, 0));
    ASSERT_TRUE(confirmAndSet());
    // 256 s is 4 min 16 s.
    EXPECT_EQ(m_window->DTP1()->time(), QTime(0, 4, 16));
}

// Clicks the button directly, as declining starts no recorder job that would have to be waited
// for.
TEST_F(PropertiesSet, AnsweringNoSendsNothingAndPollingGoesOn) {
    m_dialogs.answers.push_back(false);
    m_window->Command4_Click();
    EXPECT_TRUE(newRequests().isEmpty());
    EXPECT_TRUE(m_window->pollTimerActive());
    EXPECT_FALSE(m_window->recorderJobRunning());
}

// One refused edit of the window. The name becomes part of the test's name, so it must be unique
// and made of letters and digits.
struct RefusedInput {
    const char* name;
    std::function<void(frmrealtime&)> edit;
};

class PropertiesInputError : public PropertiesSet,
                             public ::testing::WithParamInterface<RefusedInput> {};

TEST_P(PropertiesInputError, ShowsInputErrorSendsNothingAndPollsOn) {
    GetParam().edit(*m_window);
    EXPECT_FALSE(confirmAndSet());
    EXPECT_EQ(m_dialogs.messages(), QStringList{kInputError});
    // A bad property value is found before anything is sent, unlike a bad limit, which is noticed
    // only after the first frames have gone out.
    EXPECT_TRUE(newRequests().isEmpty());
    EXPECT_TRUE(m_window->pollTimerActive());
}

// 9:06:08 is 32768 s, one second more than the longest duration accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, PropertiesInputError,
    ::testing::Values(
        RefusedInput{"Delay32768s", [](frmrealtime& w) { w.DTP2()->setTime(QTime(9, 6, 8)); }},
        RefusedInput{"Interval32768s", [](frmrealtime& w) { w.DTP1()->setTime(QTime(9, 6, 8)); }},
        RefusedInput{"AllDataTooLarge",
                     [](frmrealtime& w) { w.Text14()->setText(QStringLiteral("65536")); }},
        RefusedInput{"AllDataNotANumber",
                     [](frmrealtime& w) { w.Text14()->setText(QStringLiteral("lots")); }}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST_F(PropertiesSet, LimitTextThatIsNotANumberFailsAfterItsThreeMessages) {
    m_window->Text1(2)->setText(QStringLiteral("warm"));
    EXPECT_FALSE(confirmAndSet());
    const QString limitError = QStringLiteral("Channel No.2Up Limit Error");
    // The limit error is shown three times before the general failure message, so the order and
    // the count are both compared.
    EXPECT_EQ(m_dialogs.messages(), QStringList({limitError, limitError, limitError, kFailed}));
    // Channel 1's limits went out before channel 2's texts were found wanting.
    EXPECT_EQ(newRequests(), QList<int>({9, 5, 11}));
    EXPECT_TRUE(m_window->pollTimerActive());
}

// A limit outside what a write and a read bring back unchanged is refused like a non-number.
TEST_F(PropertiesSet, LimitOutsideTheReadableRangeIsRefusedLikeANonNumber) {
    // Accepted limits lie above -128 and reach up to 128. -128 itself would be stored as 0x8000,
    // the same bits as 128, and come back with the wrong sign, so it is refused.
    const struct {
        int box;
        const char* text;
        const char* message;
        // A bad limit of channel 1 stops the job after the text and property blocks (9, 5); one of
        // channel 2 comes after channel 1's limit frame (11) as well.
        QList<int> sent; // after the confirmation
    } cases[] = {
        {0, "200", "Channel No.1Up Limit Error", {9, 5}},
        {1, "-128.5", "Channel No.1Down Limit Error", {9, 5}},
        {2, "128.01", "Channel No.2Up Limit Error", {9, 5, 11}},
        {3, "-128", "Channel No.2Down Limit Error", {9, 5, 11}},
    };
    const char* good[] = {"10", "-10", "20", "-20"};
    for (const auto& c : cases) {
        // All four boxes are reset for each case, or the bad text of the case before would be the
        // one reported.
        for (int k = 0; k < 4; ++k)
            m_window->Text1(k)->setText(QLatin1String(good[k]));
        m_window->Text1(c.box)->setText(QLatin1String(c.text));
        // Messages and the request count are cleared too, so that each case is judged on its own
        // output.
        m_dialogs.shown.clear();
        m_requestsBefore = device().requests().size();
        EXPECT_FALSE(confirmAndSet()) << c.text;
        const QString message = QLatin1String(c.message);
        EXPECT_EQ(m_dialogs.messages(), QStringList({message, message, message, kFailed}))
            << c.text;
        EXPECT_EQ(newRequests(), c.sent) << c.text;
        EXPECT_TRUE(m_window->pollTimerActive()) << c.text;
    }
}

TEST_F(PropertiesSet, DownLimitIsCheckedAfterTheUpLimit) {
    m_window->Text1(1)->setText(QStringLiteral("cold"));
    EXPECT_FALSE(confirmAndSet());
    EXPECT_EQ(m_dialogs.messages().first(), QStringLiteral("Channel No.1Down Limit Error"));
}

TEST_F(PropertiesSet, PulledCableDuringTheWriteFailsAndTheApplicationCarriesOn) {
    // One more request is answered than so far, so the cable goes after the text block and the
    // properties block gets no reply.
    device().faults().pullCableAfter = device().requestsAnswered() + 1; // text block answered
    EXPECT_FALSE(confirmAndSet());
    EXPECT_EQ(m_dialogs.messages(), QStringList{kFailed});
    EXPECT_TRUE(m_window->pollTimerActive());
    // The button must be usable again, or the operator could not retry after a failed write.
    EXPECT_TRUE(m_window->Command4()->isEnabled());

    // Unlink and link to another recorder: everything still works.
    m_ports.add(simPath(2));
    // The dead link is dropped first; the second recorder, on its own port, must then link
    // normally.
    m_main->run(Command::Unlink);
    ASSERT_TRUE(link(1, 0));
    EXPECT_NE(realtime(), nullptr);
}

} // namespace
} // namespace korvalo::test
