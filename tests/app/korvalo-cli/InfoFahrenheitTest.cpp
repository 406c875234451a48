// korvalo-cli info --fahrenheit: the statistics of temperature channels in °F.
#include "support/core/CliRun.h"

#include <gtest/gtest.h>

namespace {

TEST(InfoFahrenheit, TemperatureStatisticsInFahrenheitHumidityAsItIs) {
    // cold_room.vrd: 4, 8.5, 9, 5, 1.5 °C (max 9, min 1.5, average 5.6) -> 48.2, 34.7, 42.08 °F.
    const korvalo::testing::CliRun run = korvalo::testing::runCli(
        {QStringLiteral("info"), QStringLiteral(KORVALO_TEST_DATA_DIR "/analysis/cold_room.vrd"),
         QStringLiteral("--fahrenheit")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // One string holds all five lines, so the figures must follow each other under the same
    // channel. The average is 28 / 5 = 5.6 °C, and 5.6 x 1.8 + 32 = 42.08.
    EXPECT_TRUE(run.out.contains(QStringLiteral("Channel Name: Temperature\n"
                                                "Unit: \u00B0F\n"
                                                "Max.: 48.20\n"
                                                "Min.: 34.70\n"
                                                "Average: 42.08\n")))
        << run.out.toStdString();
    // The unit and the maximum are matched together to tie 101.00 to the humidity channel;
    // converted by mistake it would read 213.80.
    EXPECT_TRUE(run.out.contains(QStringLiteral("Unit: %RH\nMax.: 101.00\n")));
}

} // namespace
