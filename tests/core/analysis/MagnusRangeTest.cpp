// Dew point and absolute humidity leave out the samples whose temperature is outside the
// Magnus formula's range, -45 .. 60 °C (both ends included).
#include "AnalysisFixture.h"

#include "core/analysis/AnalysisText.h"
#include "core/analysis/Climate.h"
#include "core/analysis/DatasetAnalysis.h"

#include <gtest/gtest.h>

using namespace korvalo;
using namespace korvalo::analysis;
using korvalo::testing::celsius;
using korvalo::testing::makeDataset;

namespace {

TEST(MagnusRange, TemperaturesOutsideAreSkippedAndTheEndsAreUsed) {
    // Used: -45 °C and 60 °C (the ends) and 20 °C; skipped: 60.5 °C, -45.5 °C and RH 0.
    const DataFileContent data =
        makeDataset({{"1", "T", celsius()}, {"2", "RH", QStringLiteral("%RH")}},
                    {{"2026-12-01 00:00:00", {-45.0f, 50}},
                     {"2026-12-01 00:01:00", {60.5f, 50}},
                     {"2026-12-01 00:02:00", {20.0f, 50}},
                     {"2026-12-01 00:03:00", {-45.5f, 50}},
                     {"2026-12-01 00:04:00", {60.0f, 50}},
                     {"2026-12-01 00:05:00", {20.0f, 0}}});
    const DatasetAnalysis analysis = analyzeDataset(viewOf(data), AnalysisOptions{});
    ASSERT_TRUE(analysis.dewPoint);
    const DewPointAnalysis& dew = *analysis.dewPoint;
    EXPECT_EQ(dew.used, 3);
    EXPECT_EQ(dew.skipped, 3);
    EXPECT_NEAR(*dew.max, dewPoint(60, 50), 1e-9);
    EXPECT_NEAR(*dew.min, dewPoint(-45, 50), 1e-9);
    EXPECT_NEAR(*dew.absoluteMax, absoluteHumidity(60, 50), 1e-9);
    EXPECT_NEAR(*dew.absoluteAverage,
                (absoluteHumidity(-45, 50) + absoluteHumidity(20, 50) + absoluteHumidity(60, 50)) /
                    3.0,
                1e-9);
    EXPECT_EQ(dewPointLines(analysis).last(),
              QStringLiteral("Samples skipped (humidity not in 0 < RH \u2264 100 %RH or "
                             "temperature outside \u221245 to 60 \u00B0C): 3"));
}

} // namespace
