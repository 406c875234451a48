/*
 * Checks ComputeStatistics() through the one global record that user() returns. A test sets the
 * channel count, loads samples with setChannel(), computes, and reads ChannelStats by row and
 * channel. Since that record is shared, the fixture resets it before each test, and the capacity
 * test, which has no fixture, does so itself.
 */
#include "core/state/Statistics.h"
#include "core/state/User.h"

#include <gtest/gtest.h>

#include <vector>

using namespace korvalo;

namespace {

// Loads one channel's samples into slot `slot` of the dataset.
void setChannel(int slot, const std::vector<float>& values) {
    UserRecord& u = user();
    // Each call sets the count for all channels, so channels loaded one after another should have
    // the same length. Samples are stored by index without growing the record, so there may be at
    // most kMaxSamples.
    u.SampleCount = static_cast<int32_t>(values.size());
    for (size_t j = 0; j < values.size(); ++j)
        u.SampleValue[j][slot] = values[j];
}

class StatisticsTest : public ::testing::Test {
protected:
    void SetUp() override { resetUser(); }
};

} // namespace

TEST_F(StatisticsTest, TiesNeverReplaceTheExtremes) {
    user().ChannelCount = 1;
    setChannel(0, {5, 7, 7, 2});
    ComputeStatistics();
    EXPECT_DOUBLE_EQ(user().ChannelStats[StatMax][0], 7.0);
    EXPECT_DOUBLE_EQ(user().ChannelStats[StatMin][0], 2.0);
    EXPECT_DOUBLE_EQ(user().ChannelStats[StatAverage][0], 5.25);
}

TEST_F(StatisticsTest, OneSampleGivesThatValueThrice) {
    user().ChannelCount = 2;
    setChannel(0, {21.5f});
    setChannel(1, {-3.25f});
    ComputeStatistics();
    for (int row : {StatMax, StatMin, StatAverage}) {
        EXPECT_DOUBLE_EQ(user().ChannelStats[row][0], 21.5) << row;
        EXPECT_DOUBLE_EQ(user().ChannelStats[row][1], -3.25) << row;
    }
}

TEST_F(StatisticsTest, AverageIsAccumulatedAsValueOverCountInSampleOrder) {
    user().ChannelCount = 1;
    // The large values of opposite sign make rounding depend on the order of the steps. Summing
    // first and dividing once could end in different last bits.
    const std::vector<float> values = {0.1f, 0.7f, 1e7f, -1e7f, 0.3f, 2.9f, 11.11f};
    setChannel(0, values);
    ComputeStatistics();
    const double n = static_cast<double>(values.size());
    double expected = static_cast<double>(values[0]) / n;
    for (size_t j = 1; j < values.size(); ++j)
        expected = static_cast<double>(values[j]) / n + expected;
    EXPECT_EQ(user().ChannelStats[StatAverage][0], expected); // bit for bit
}

TEST_F(StatisticsTest, SlotsBeyondTheChannelCountKeepTheFirstSample) {
    user().ChannelCount = 1;
    setChannel(0, {1, 2, 3});
    // Slot 2 lies beyond the channel count of 1, so it only takes its first sample: 50 and -50 are
    // ignored, and its average stays 9, not 9 / 3.
    setChannel(2, {9, 50, -50});
    ComputeStatistics();
    for (int row : {StatMax, StatMin, StatAverage})
        EXPECT_DOUBLE_EQ(user().ChannelStats[row][2], 9.0) << row;
    EXPECT_DOUBLE_EQ(user().ChannelStats[StatAverage][0], 2.0);
}

TEST_F(StatisticsTest, EmptyDatasetLeavesStatisticsUntouched) {
    user().ChannelCount = 1;
    // The 42 is a marker: without samples there is no first value to start from and no count to
    // divide by, so earlier results must stay.
    user().ChannelStats[StatMax][0] = 42.0;
    user().SampleCount = 0;
    ComputeStatistics();
    EXPECT_DOUBLE_EQ(user().ChannelStats[StatMax][0], 42.0);
}

TEST(UserRecord, HoldsFullCapacityFromTheStart) {
    resetUser();
    EXPECT_EQ(user().SampleTime.size(), static_cast<size_t>(kMaxSamples));
    EXPECT_EQ(user().SampleValue.size(), static_cast<size_t>(kMaxSamples));
    EXPECT_EQ(user().SampleCount, 0);
    EXPECT_EQ(user().SampleValue[kMaxSamples - 1][4], 0.0f);
    EXPECT_TRUE(user().DataTitle.isEmpty());
}
