/*
 * Links a real-time window to a simulated recorder, feeds it live values and measures every text
 * it draws, looking for texts that overlap or leave their label. Each test runs for one to four
 * channels with short and with long names. openWindow() prepares the recorder type and its port,
 * links and stops the automatic polling; tick() then runs single polls, so the content is settled
 * when textLayoutFaults() looks at it.
 */
#include "support/ui/LinkFixture.h"

#include "core/state/UserTypes.h"
#include "render/text/Fonts.h"
#include "support/core/RecorderTypes.h"
#include "support/ui/TextLayoutCheck.h"
#include "ui/chart/ChartCanvas.h"
#include "ui/realtime/LiveViews.h"
#include "ui/realtime/frmrealtime.h"
#include "ui/text/FitLabel.h"

#include <QSignalSpy>
#include <QTabWidget>

namespace korvalo::test {
namespace {

// The real-time window of a recorder type with 1 .. 4 channels, short or long channel names.
class LiveTextLayout : public LinkFixture,
                       public ::testing::WithParamInterface<std::tuple<int, bool>> {
protected:
    // Returns null when the link gives no window, so callers assert on it first.
    frmrealtime* openWindow(int channels, bool longNames) {
        static const std::vector<ChannelText> longOnes = {{"Door Probe Temperature", "\u00B0C"},
                                                          {"Relative Humidity", "%RH"},
                                                          {"Cold Room Air Temperature", "\u00B0C"},
                                                          {"Evaporator Coil Probe", "\u00B0C"}};
        static const std::vector<ChannelText> shortOnes = {{"Temperature", "\u00B0C"},
                                                           {"Humidity", "%RH"},
                                                           {"Dew Point", "\u00B0C"},
                                                           {"Probe", "\u00B0C"}};
        const std::vector<ChannelText>& all = longNames ? longOnes : shortOnes;
        // Takes the first entries of the list, so channels must stay within 1 .. 4, the length of
        // both lists.
        setRecorderTypes(
            {recorderTypeWith(recorderType(0).name, {all.begin(), all.begin() + channels})});
        sim::SimRecorderConfig config;
        config.typeChannels = channels;
        // One bit per channel from bit 0 up: three channels give (1 << 3) - 1 = 7, binary 0111.
        config.channelSwitches = uint8_t((1 << channels) - 1);
        m_ports.add(simPath(1), config);
        frmrealtime* window = linkedWindow(0, 0);
        // Without the timer no poll can redraw the page while its texts are measured.
        if (window)
            window->stopPollTimer();
        return window;
    }
    // False on a timeout of 20 seconds as well as when the signal's first argument is false; the
    // && keeps first() from being called on an empty spy.
    bool tick(LiveViews& live) {
        QSignalSpy spy(&live, &LiveViews::pollTickDone);
        live.PollTick();
        return spy.wait(20000) && spy.first().first().toBool();
    }
};

// Every text of the "Data Graph" page can be read, with the cursor at either edge and in the
// middle: none overlaps another, none leaves its label.
TEST_P(LiveTextLayout, ChartTextsFitAndDoNotOverlap) {
    // With a substitute font the measured widths would say nothing about the real ones.
    ASSERT_EQ(text::missingTextFamilies(), QStringList());
    const auto [channels, longNames] = GetParam();
    frmrealtime* window = openWindow(channels, longNames);
    ASSERT_NE(window, nullptr);
    LiveViews& live = *window->liveViews();
    for (int k = 0; k < 3; ++k)
        ASSERT_TRUE(tick(live));
    QWidget* page = live.SSTab3()->widget(0);
    // The smallest size the page allows is the tightest case for its texts.
    page->resize(page->minimumSize());
    const double width = live.Pic1()->sizeInTwips().width();
    for (double place : {0.0, 0.5, 1.0}) {
        // The position is in twips, like the width above: 0.0 is the left edge, 1.0 the right one.
        live.chartPress(width * place);
        const QStringList faults = textLayoutFaults(*page);
        EXPECT_TRUE(faults.isEmpty()) << channels << " channels, cursor at " << place << ":\n"
                                      << faults.join(u'\n').toStdString();
    }
    // A number on a scale is never cut ("120.00" the widest).
    for (int index = 0; index < 9 * channels; ++index) {
        // Nine labels belong to each channel, numbered through: two channels check Label4(0) to
        // Label4(17).
        auto* scale = page->findChild<FitLabel*>(QStringLiteral("Label4(%1)").arg(index));
        ASSERT_NE(scale, nullptr);
        EXPECT_FALSE(scale->fitted().elided) << scale->text().toStdString();
    }
}

// The upper half (status, properties, limits) with the same recorder types.
TEST_P(LiveTextLayout, UpperHalfTextsFitAndDoNotOverlap) {
    ASSERT_EQ(text::missingTextFamilies(), QStringList());
    const auto [channels, longNames] = GetParam();
    frmrealtime* window = openWindow(channels, longNames);
    ASSERT_NE(window, nullptr);
    window->resize(window->sizeHint());
    // The tab widget below has its own test, so a text whose centre lies inside it is left out.
    // Its geometry is in its parent's coordinates, hence the mapping from the window.
    QWidget* lower = window->liveViews()->SSTab3();
    std::vector<DrawnText> upper;
    for (const DrawnText& t : drawnTexts(*window))
        if (!lower->geometry().contains(
                lower->parentWidget()->mapFrom(window, t.rect.center().toPoint())))
            upper.push_back(t);
    const QStringList faults = textLayoutFaults(upper);
    EXPECT_TRUE(faults.isEmpty()) << channels << " channels:\n" << faults.join(u'\n').toStdString();
}

// Four channel counts times two name lengths make eight runs of each test.
INSTANTIATE_TEST_SUITE_P(Channels, LiveTextLayout,
                         ::testing::Combine(::testing::Values(1, 2, 3, 4), ::testing::Bool()));

} // namespace
} // namespace korvalo::test
