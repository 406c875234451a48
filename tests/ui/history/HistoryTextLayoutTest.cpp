#include "WindowFixture.h"
#include "core/state/User.h"

#include "render/text/Fonts.h"
#include "render/text/TextFit.h"
#include "support/ui/TextLayoutCheck.h"
#include "ui/chart/ChartCanvas.h"
#include "ui/text/FitLabel.h"

#include <QTabWidget>

namespace korvalo::test {
namespace {

// Channel names as long as recorders carry them; units with symbols.
void giveLongNames(int channels) {
    static const char* const names[] = {"Door Probe Temperature", "Relative Humidity",
                                        "Cold Room Air Temperature", "Evaporator Coil Probe"};
    static const char* const units[] = {"\u00B0C", "%RH", "\u00B0C", "\u00B0C"};
    for (int k = 0; k < channels; ++k) {
        user().ChannelInfo[k].Name = QString::fromUtf8(names[k]);
        user().ChannelInfo[k].Unit = QString::fromUtf8(units[k]);
    }
}

class HistoryTextLayoutTest : public HistoryWindowTest,
                              public ::testing::WithParamInterface<std::tuple<int, bool>> {};

// Every text of the chart tab can be read: none overlaps another, none leaves its label, none
// is drawn below the screen's 8 pt (a long title is cut with "…" instead).
TEST_P(HistoryTextLayoutTest, ChartTextsFitAndDoNotOverlap) {
    ASSERT_EQ(text::missingTextFamilies(), QStringList());
    const auto [channels, longNames] = GetParam();
    // Values whose scale labels are as wide as they get ("-12.50", "120.00").
    fillDataset(400, channels, 60, [](int j, int k) { return float(-40 + (j % 160) + k); });
    if (longNames)
        giveLongNames(channels);
    m_window = std::make_unique<frmdisplay>(m_services);
    m_window->resize(m_window->minimumSize());
    m_window->show();
    frmdisplay& window = *m_window;
    for (double place : {0.0, 0.5, 1.0}) { // the cursor at the left, the middle, the right
        window.Pic1_MouseDown(window.plotSizeTwips().width() * place);
        QWidget* page = window.findChild<QTabWidget*>("SSTab1")->widget(0);
        const std::vector<DrawnText> texts = drawnTexts(*page);
        const QStringList faults = textLayoutFaults(texts);
        EXPECT_TRUE(faults.isEmpty()) << channels << " channels, cursor at " << place << ":\n"
                                      << faults.join(u'\n').toStdString();
        const QStringList small = textsBelow(texts, text::kScreenFitFloorPoints);
        EXPECT_TRUE(small.isEmpty()) << small.join(u'\n').toStdString();
    }
    // A number on a scale is never cut.
    for (int index = 0; index < 9 * channels; ++index) {
        auto* scale = window.findChild<FitLabel*>(QStringLiteral("Label4(%1)").arg(index));
        ASSERT_NE(scale, nullptr);
        EXPECT_FALSE(scale->fitted().elided) << scale->text().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Channels, HistoryTextLayoutTest,
                         ::testing::Combine(::testing::Values(1, 2, 3, 4), ::testing::Bool()));

} // namespace
} // namespace korvalo::test
