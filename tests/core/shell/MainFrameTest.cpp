// Where the main window opens: 90 % of the screen the first time, afterwards as it was left
// while that still lies on a screen.
#include "core/shell/MainFrame.h"

#include <gtest/gtest.h>

using namespace korvalo;

namespace {

const QRect kPrimary(0, 0, 1920, 1040); // 1920 x 1080 less a 40 px panel
const QRect kSecond(1920, 0, 1280, 1024);

TEST(MainFrame, FirstFrameIsNinetyPercentCentred) {
    const QRect frame = firstFrame(kPrimary);
    EXPECT_EQ(frame.size(), QSize(1728, 936));
    EXPECT_EQ(frame.center(), kPrimary.center());
    // A screen whose area does not start at the origin (a panel on the left or top).
    const QRect shifted = firstFrame(QRect(64, 32, 1000, 500));
    EXPECT_EQ(shifted, QRect(114, 57, 900, 450));
}

TEST(MainFrame, OpeningFrame) {
    const struct {
        const char* name;
        std::optional<MainFrame> saved;
        QRect normal;
        bool maximized;
    } cases[] = {
        {"first start", std::nullopt, QRect(96, 52, 1728, 936), false},
        {"as left", MainFrame{QRect(100, 80, 1200, 700), false}, QRect(100, 80, 1200, 700), false},
        {"maximised keeps its normal frame", MainFrame{QRect(100, 80, 1200, 700), true},
         QRect(100, 80, 1200, 700), true},
        {"on the second screen", MainFrame{QRect(2000, 50, 1000, 800), false},
         QRect(2000, 50, 1000, 800), false},
        {"larger than its screen", MainFrame{QRect(0, 0, 2500, 1400), false},
         QRect(0, 0, 1920, 1040), false},
        {"partly off screen but reachable", MainFrame{QRect(-300, 900, 800, 600), false},
         QRect(-300, 900, 800, 600), false},
        {"on a screen that is gone", MainFrame{QRect(4000, 100, 800, 600), true},
         QRect(96, 52, 1728, 936), true},
        {"a sliver left on screen", MainFrame{QRect(1900, 1000, 800, 600), false},
         QRect(96, 52, 1728, 936), false},
        {"empty saved frame", MainFrame{QRect(10, 10, 0, 0), false}, QRect(96, 52, 1728, 936),
         false},
    };
    for (const auto& c : cases) {
        const MainFrame frame = openingFrame(c.saved, {kPrimary, kSecond}, kPrimary);
        EXPECT_EQ(frame.normal, c.normal) << c.name;
        EXPECT_EQ(frame.maximized, c.maximized) << c.name;
    }
}

} // namespace
