// What the real-time window shows of a recorder's replies: pure decoding, then the window
// filled through the link thread from the simulated recorder.
#include "support/core/RecorderTypes.h"
#include "support/ui/LinkFixture.h"

#include "core/realtime/RecorderInfo.h"
#include "ui/realtime/frmrealtime.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QTimer>

namespace korvalo::test {
namespace {

// A 22-byte status reply with the given bytes 3 .. 20 (header bytes and checksum left 0: the
// decoding never looks at them).
QByteArray statusReply(std::initializer_list<int> fromByte3) {
    QByteArray reply(22, '\0');
    // At most 18 values fit: the 19th would land on the checksum byte and the 20th past the end.
    // Bytes without a value stay 0.
    int i = 3;
    for (int b : fromByte3)
        reply[i++] = static_cast<char>(b);
    return reply;
}

// Puts a 16-bit word into an otherwise zero reply, low byte first: 2560 (0x0A00) becomes 0x00 at
// index at and 0x0A at the next one. Both indexes must lie within length.
QByteArray wordReply(int length, int at, int word) {
    QByteArray reply(length, '\0');
    reply[at] = static_cast<char>(word & 0xFF);
    reply[at + 1] = static_cast<char>(word >> 8);
    return reply;
}

// A mode byte, the first value given to statusReply(), and the three texts it must decode to.
struct ModeCase {
    int modeByte;
    const char* state;
    const char* startupType;
    const char* stopType;
};

// The cases tell the bits apart: 0x02 means recording, 0x40 means wrap. 0x04 turns "Start up" into
// "Delay Start up" only while 0x02 is set too; alone, as in the second case, it still reads
// "Stop!".
TEST(StatusDecoding, ModeByteGivesStateStartupAndStopType) {
    const ModeCase cases[] = {
        {0x46, "Recording", "Delay Start up", "When buffer is full,Wrap buffer!"},
        {0x04, "Stop", "Stop!", "When buffer is full,Stop record"},
        {0x02, "Recording", "Start up", "When buffer is full,Stop record"},
        {0x40, "Stop", "Stop!", "When buffer is full,Wrap buffer!"},
    };
    for (const ModeCase& c : cases) {
        const StatusView view = decodeStatusReply(statusReply({c.modeByte}));
        EXPECT_EQ(view.state, QLatin1String(c.state)) << c.modeByte;
        EXPECT_EQ(view.startupType, QLatin1String(c.startupType)) << c.modeByte;
        EXPECT_EQ(view.stopType, QLatin1String(c.stopType)) << c.modeByte;
    }
}

TEST(StatusDecoding, ClockSwitchesAndCountersComeFromTheirBytes) {
    // switches 0b0101, clock 6-5-7 9:3:5, delay 0x0102, interval word 9, all data 0x0304,
    // bytes 17..18 ignored, stored words 0x0506.
    const StatusView view = decodeStatusReply(statusReply(
        {0x02, 0x05, 6, 5, 7, 9, 3, 5, 0x02, 0x01, 9, 0, 0x04, 0x03, 0xFF, 0xFF, 0x06, 0x05}));
    // The year byte 6 is shown as 2006; month, day and time get no leading zeros, and two blanks
    // separate date and time.
    EXPECT_EQ(view.startupTime, QStringLiteral("2006-5-7  9:3:5"));
    // Bit 0 is the first channel, so 0x05 switches on channels 1 and 3.
    EXPECT_EQ(view.channelStart, (std::array<bool, 4>{true, false, true, false}));
    // Words arrive low byte first: 0x02, 0x01 is 0x0102, or 258 seconds. Each word here has two
    // different bytes, so a swapped order would show.
    EXPECT_EQ(view.startupDelaySeconds, 0x0102);
    EXPECT_EQ(view.recordIntervalSeconds, 10);
    // 0x0304 is 772 and, below, 0x0506 is 1286; both counters are shown in decimal.
    EXPECT_EQ(view.allData, QStringLiteral("772"));
    EXPECT_EQ(view.historicalSampling, QStringLiteral("1286"));
}

// The added second must not wrap at 16 bits: 65535 becomes 65536 seconds, which is 18 hours, 12
// minutes and 16 seconds, not zero.
TEST(StatusDecoding, IntervalWordIsShownPlusOneSecond) {
    const struct {
        int word;
        const char* shown;
    } cases[] = {{9, "00:00:10"}, {255, "00:04:16"}, {0, "00:00:01"}, {65535, "18:12:16"}};
    for (const auto& c : cases) {
        // Ten zeros fill bytes 3 .. 12, which puts the interval word at bytes 13 and 14.
        const StatusView view = decodeStatusReply(
            statusReply({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, c.word & 0xFF, c.word >> 8}));
        EXPECT_EQ(durationText(view.recordIntervalSeconds), QLatin1String(c.shown)) << c.word;
    }
}

// The limit itself counts as good: 2560 decodes to 2.5 volts and reads "Ok", while one step less,
// 2559, already reads "Error".
TEST(VoltageDecoding, TwoAndAHalfVoltsIsTheLowestGoodSupply) {
    EXPECT_EQ(voltageText(wordReply(10, 3, 2560)), QStringLiteral("Ok"));
    EXPECT_FLOAT_EQ(supplyVolts(wordReply(10, 3, 2560)), 2.5f);
    EXPECT_EQ(voltageText(wordReply(10, 3, 2559)), QStringLiteral("Error"));
    EXPECT_EQ(voltageText(wordReply(10, 3, 4095)), QStringLiteral("Ok"));
}

// A limit is a word in steps of 1/256: 6528 / 256 = 25.50. Above 32768, 65536 is subtracted first:
// 33024 - 65536 = -32512, which gives -127.00. 32768 itself stays positive, where an ordinary
// signed 16-bit conversion would give -128.00.
TEST(LimitDecoding, WordsAboveHalfRangeAreNegativeAnd32768IsPlus128) {
    const struct {
        int word;
        const char* text;
    } cases[] = {{32768, "128.00"}, {33024, "-127.00"}, {65280, "-1.00"}, {6528, "25.50"},
                 {0, "0.00"},       {65535, "0.00"}}; // -1/256 rounds to zero, no "-0.00"
    for (const auto& c : cases) {
        QByteArray reply = wordReply(8, 5, c.word); // up limit
        // The lower limit comes first in the reply, at bytes 3 and 4, the upper one at 5 and 6.
        reply[3] = reply[5];                        // down limit: the same word
        reply[4] = reply[6];
        const LimitView view = decodeLimitReply(reply);
        const QString expected = QLatin1String(c.text);
        EXPECT_EQ(view.up, expected) << c.word;
        EXPECT_EQ(view.down, expected) << c.word;
    }
}

// Builds a text block of 16-bit characters, low byte first: eight for the title from byte 3, then
// 24 for the description from byte 19 to byte 66. Longer texts are cut at these counts; shorter
// ones leave zeros behind them, which end the text.
QByteArray textReply(const QString& title, const QString& description) {
    QByteArray reply(68, '\0');
    for (int i = 0; i < title.size() && i < 8; ++i) {
        reply[3 + 2 * i] = static_cast<char>(title[i].unicode() & 0xFF);
        reply[4 + 2 * i] = static_cast<char>(title[i].unicode() >> 8);
    }
    for (int i = 0; i < description.size() && i < 24; ++i) {
        reply[19 + 2 * i] = static_cast<char>(description[i].unicode() & 0xFF);
        reply[20 + 2 * i] = static_cast<char>(description[i].unicode() >> 8);
    }
    return reply;
}

// "Kühlraum" fills all eight places, so the description follows with no zero between. A decoder
// that only looked for a zero would run on into "Twenty-four".
TEST(TextBlockDecoding, FullTitleHasNoTerminatorAndTextsEndAtTheFirstZero) {
    const TextBlockView full = decodeTextBlockReply(
        textReply(QStringLiteral("Kühlraum"), QStringLiteral("Twenty-four characters!!")));
    EXPECT_EQ(full.title, QStringLiteral("Kühlraum"));
    EXPECT_EQ(full.description, QStringLiteral("Twenty-four characters!!"));
    const TextBlockView shortOnes =
        decodeTextBlockReply(textReply(QStringLiteral("Lab"), QStringLiteral("Shelf 2")));
    EXPECT_EQ(shortOnes.title, QStringLiteral("Lab"));
    EXPECT_EQ(shortOnes.description, QStringLiteral("Shelf 2"));
    // The raw blocks start at the text itself, without the three bytes in front of it.
    EXPECT_EQ(shortOnes.titleBlock[0], 'L');
    EXPECT_EQ(shortOnes.descriptionBlock[0], 'S');
}

// --- The window ---------------------------------------------------------------------------

using RealtimeInfo = LinkFixture;

// The type has two channels but only the first is switched on, so the test can tell a channel that
// is off (tab present, box unchecked) from one the type lacks (tab empty and disabled).
TEST_F(RealtimeInfo, TwoChannelTypeFillsTwoTabsAndSwitchesOffTheOthers) {
    sim::SimRecorderConfig config;
    config.typeChannels = 2;
    config.channelSwitches = 0x01;
    m_ports.add(simPath(1), config);
    frmrealtime* w = linkedWindow(0, 0);
    ASSERT_NE(w, nullptr);

    EXPECT_EQ(w->Text5()->text(), QStringLiteral("TH-2"));
    EXPECT_EQ(w->Text6()->text(), QStringLiteral("KorvaloS"));
    // A type name or title longer than its box shows its start, not its end.
    EXPECT_EQ(w->Text5()->cursorPosition(), 0);
    EXPECT_EQ(w->Text6()->cursorPosition(), 0);
    EXPECT_EQ(w->Text15()->toPlainText(), QStringLiteral("Simulated recorder"));
    EXPECT_EQ(w->Text4()->text(), QStringLiteral("Ok"));
    EXPECT_EQ(w->Text2()->text(), QStringLiteral("Recording"));
    EXPECT_EQ(w->SSTab1()->tabText(0), QStringLiteral("Temperature °C"));
    EXPECT_EQ(w->SSTab1()->tabText(1), QStringLiteral("Humidity %RH"));
    for (int tab : {2, 3}) {
        EXPECT_TRUE(w->SSTab1()->tabText(tab).isEmpty());
        EXPECT_FALSE(w->SSTab1()->isTabEnabled(tab));
    }
    // Two boxes per channel, the upper limit before the lower; channels 3 and 4 do not exist and
    // leave theirs empty.
    const QStringList limits = {"40.00", "-10.00", "50.00", "-5.00", "", "", "", ""};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(w->Text1(k)->text(), limits[k]) << k;
    EXPECT_TRUE(w->Check1(0)->isChecked());
    EXPECT_FALSE(w->Check1(1)->isChecked());
    // Link probe, then status, text block, live values and the limits of channels 1 and 2.
    EXPECT_EQ(requestCodes(m_ports.device(simPath(1))), QList<int>({0, 2, 8, 0, 10, 10}));
    // Once the recorder's data has been read, the window goes on polling every five seconds.
    EXPECT_TRUE(w->pollTimerActive());
    EXPECT_EQ(w->pollTimer()->interval(), 5000);
}

// The boxes that only show a value (type name, state, voltage, startup time, sampling) are
// wide enough for it: a long type name is read whole, not cut at the box's edge.
TEST_F(RealtimeInfo, ShownValuesAreWhole) {
    const QString longName = QStringLiteral("KV-TH2 Temperature/Humidity Probe Set");
    setRecorderTypes({recorderTypeWith(longName, {{"Temperature", "C"}, {"Humidity", "%RH"}})});
    sim::SimRecorderConfig config;
    config.typeChannels = 2;
    m_ports.add(simPath(1), config);
    frmrealtime* w = linkedWindow(0, 0);
    ASSERT_NE(w, nullptr);
    w->show();
    ASSERT_EQ(w->Text5()->text(), longName);
    for (QLineEdit* box : {w->Text5(), w->Text2(), w->Text4(), w->Text3(), w->Text11()}) {
        SCOPED_TRACE(box->objectName().toStdString());
        // An empty box would pass the width check without proving anything.
        ASSERT_FALSE(box->text().isEmpty());
        QStyleOptionFrame option;
        option.initFrom(box);
        // initFrom() fills in only what widgets have in common, so the frame width must be set by
        // hand; left at 0, the frame would not be taken off the contents rectangle.
        option.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box);
        const QRect contents =
            box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
        constexpr int kLineEditMargin = 2; // Qt's own, on either side of the text
        // The text may fill the space exactly: contents 104 pixels wide leave 100 for it.
        EXPECT_LE(box->fontMetrics().horizontalAdvance(box->text()),
                  contents.width() - 2 * kLineEditMargin);
    }
}

// An index is part of the object name, as in "Text1(7)", so a renamed control is found missing
// here and not in a lookup elsewhere. The search is for QObject because a name need not belong to
// a widget.
TEST_F(RealtimeInfo, ControlsAreNamedForTheOtherWindowsAndTests) {
    m_ports.add(simPath(1));
    frmrealtime* w = linkedWindow(0, 0);
    ASSERT_NE(w, nullptr);
    for (const char* name :
         {"Text1(0)", "Text1(7)", "Check1(3)", "Text2",  "Text3",    "Text4",  "Text5",
          "Text6",    "Text11",   "Text12",    "Text13", "Text14",   "Text15", "Combo2",
          "Combo3",   "DTP1",     "DTP2",      "SSTab1", "Command4", "Timer1", "LivePanelHost"})
        EXPECT_NE(w->findChild<QObject*>(QLatin1String(name)), nullptr) << name;
}

// The first two cases let the simulated recorder derive the byte: 0x4E is 0x46 with bit 3 added,
// and that bit changes none of the texts. The last two force it, and the forced byte wins over the
// settings: with wrap on, 0x04 still shows "Stop record".
TEST_F(RealtimeInfo, StatusByteOfTheRecorderDecidesStateAndStartupType) {
    const struct {
        bool recording;
        int forcedModeByte; // -1: the byte the simulated recorder derives (it keeps bit 3)
        int modeByte;       // status byte 3 as it goes over the line
        const char* state;
        const char* startupType;
        const char* stopType;
    } cases[] = {
        {true, -1, 0x4E, "Recording", "Delay Start up", "When buffer is full,Wrap buffer!"},
        {false, -1, 0x44, "Stop", "Stop!", "When buffer is full,Wrap buffer!"},
        {true, 0x46, 0x46, "Recording", "Delay Start up", "When buffer is full,Wrap buffer!"},
        {false, 0x04, 0x04, "Stop", "Stop!", "When buffer is full,Stop record"},
    };
    int com = 1; // one fixed port per case: COM1 .. COM4
    for (const auto& c : cases) {
        sim::SimRecorderConfig config;
        config.recording = c.recording;
        config.delayedStart = true;
        config.wrap = true;
        config.statusModeByte = c.forcedModeByte;
        m_ports.add(simPath(com), config);
        // Makes sure the simulated recorder really sends the byte of this case before the window
        // is judged by it.
        ASSERT_EQ(m_ports.recorder(simPath(com)).statusReply().at(3), char(c.modeByte));
        // Ports are counted from 0 here but from 1 in simPath(), so COM1 is index 0.
        frmrealtime* w = linkedWindow(com - 1, 0);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->Text2()->text(), QLatin1String(c.state)) << c.modeByte;
        EXPECT_EQ(w->Combo2()->currentText(), QLatin1String(c.startupType)) << c.modeByte;
        EXPECT_EQ(w->Combo3()->currentText(), QLatin1String(c.stopType)) << c.modeByte;
        // Ends this link before the next case links another port; the window is fetched anew each
        // time.
        m_main->run(Command::Unlink);
        ++com;
    }
}

TEST_F(RealtimeInfo, DelayedWrappingRecorderShowsItsPattern) {
    sim::SimRecorderConfig config;
    config.delayedStart = true;
    config.wrap = true;
    config.startDelaySeconds = 90;
    config.intervalSeconds = 10;
    config.allData = 1234;
    m_ports.add(simPath(1), config);
    frmrealtime* w = linkedWindow(0, 0);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Combo2()->currentText(), QStringLiteral("Delay Start up"));
    EXPECT_EQ(w->Combo3()->currentText(), QStringLiteral("When buffer is full,Wrap buffer!"));
    // The start delay of 90 seconds appears as a time of day, 0:01:30; the interval goes into DTP1
    // in the same way.
    EXPECT_EQ(w->DTP2()->time(), QTime(0, 1, 30));
    EXPECT_EQ(w->DTP1()->time(), QTime(0, 0, 10));
    EXPECT_EQ(w->Text14()->text(), QStringLiteral("1234"));
}

// Losing the recorder halfway must neither raise a message nor clear the fields already filled,
// and Command4 must be usable afterwards.
TEST_F(RealtimeInfo, PulledCableEndsTheReadingSilentlyAndKeepsWhatWasRead) {
    sim::SimDevice& device = m_ports.add(simPath(1));
    device.faults().pullCableAfter = 2; // the probe and the status are answered
    // Links without expecting a complete reading, since this one is meant to break off; the wait
    // for its end follows below.
    ASSERT_TRUE(link(0, 0));
    frmrealtime* w = realtime();
    ASSERT_NE(w, nullptr);
    // Starts as true, so the check below passes only if waitInfoRead() has reported an incomplete
    // reading.
    bool complete = true;
    if (w->recorderJobRunning()) {
        ASSERT_TRUE(waitInfoRead(*w, &complete));
    }
    EXPECT_FALSE(complete);
    EXPECT_FALSE(w->Text3()->text().isEmpty()); // from the status reply
    EXPECT_TRUE(w->Text6()->text().isEmpty());  // the text block never came
    EXPECT_TRUE(w->Text1(0)->text().isEmpty());
    EXPECT_TRUE(m_dialogs.messages().isEmpty());
    EXPECT_TRUE(w->Command4()->isEnabled());
}

} // namespace
} // namespace korvalo::test
