// Default limits of a downloaded dataset: the recorder's limits as last read, matched by the
// channel's Number; an Open clears them.
#include "core/analysis/RecorderLimits.h"
#include "core/state/User.h"

#include <gtest/gtest.h>

using namespace korvalo;
using namespace korvalo::analysis;

TEST(RecorderLimits, MatchedByChannelNumberNotBySlot) {
    resetUser();
    UserRecord& u = user();
    u.RecorderLimitsRead[0] = ChannelLimits{30.0, -5.0}; // recorder channel 1
    u.RecorderLimitsRead[2] = ChannelLimits{80.0, 20.0}; // recorder channel 3
    // A download of channels 3 and 2 (in that order) and one numbered beyond the recorder's.
    u.ChannelCount = 3;
    u.ChannelInfo[0].Number = QStringLiteral("3");
    u.ChannelInfo[1].Number = QStringLiteral("2"); // its limits were not read
    u.ChannelInfo[2].Number = QStringLiteral("7");
    limitsAfterDownload(u);
    EXPECT_EQ(u.AnalysisLimits[0], (ChannelLimits{80.0, 20.0}));
    EXPECT_FALSE(u.AnalysisLimits[1].any());
    EXPECT_FALSE(u.AnalysisLimits[2].any());

    limitsAfterOpen(u);
    for (const ChannelLimits& limits : u.AnalysisLimits)
        EXPECT_FALSE(limits.any());
}
