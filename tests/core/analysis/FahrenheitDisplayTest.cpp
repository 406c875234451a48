// The °F display copy of the record: temperature channels converted, everything else and the
// record itself left as they are.
#include "core/analysis/Fahrenheit.h"
#include "core/files/DataFile.h"
#include "core/state/User.h"

#include <gtest/gtest.h>

using namespace korvalo;
using namespace korvalo::analysis;

namespace {

const QString kDegreeC = QStringLiteral("\u00B0C");
const QString kDegreeSign = QStringLiteral("\u2103");
const QString kDegreeF = QStringLiteral("\u00B0F");

// Four channels: °C, %RH, " ℃ " (a temperature unit after trimming) and "C" (not one).
// Two samples each; statistics, scales and limits set by hand.
UserRecord celsiusRecord() {
    UserRecord record;
    record.ChannelCount = 4;
    const QString units[] = {kDegreeC, QStringLiteral("%RH"), QLatin1Char(' ') + kDegreeSign + ' ',
                             QStringLiteral("C")};
    for (int slot = 0; slot < 4; ++slot)
        record.ChannelInfo[slot] = {
            QString::number(slot + 1), QStringLiteral("ch"), units[slot], {}};
    record.SampleCount = 2;
    record.SampleTime[0] = QStringLiteral("2026-12-01 00:00:00");
    record.SampleTime[1] = QStringLiteral("2026-12-01 00:01:00");
    record.SampleValue[0] = {25.0f, 50.0f, -40.0f, 25.0f, 9.0f};
    record.SampleValue[1] = {21.3f, 55.5f, 100.0f, 21.3f, 9.0f};
    record.SampleValue[2] = {7.0f, 7.0f, 7.0f, 7.0f, 7.0f}; // beyond SampleCount: not a sample
    for (int slot = 0; slot < 4; ++slot) {
        record.ChannelStats[StatMax][slot] = 25.0;
        record.ChannelStats[StatMin][slot] = 0.0;
        record.ChannelStats[StatAverage][slot] = 37.0;
        record.DisplayLimit[2 * slot] = 120.0f;
        record.DisplayLimit[2 * slot + 1] = -40.0f;
        record.AnalysisLimits[slot] = {20.0, std::nullopt};
        record.ChartMax[slot] = 30.0f;
        record.ChartMin[slot] = 10.0f;
    }
    record.Fahrenheit = kTrue;
    return record;
}

TEST(FahrenheitDisplay, ConvertsTemperatureChannelsOnly) {
    UserRecord shown = celsiusRecord();
    recordToFahrenheit(shown);
    recordToFahrenheit(shown); // converting twice changes nothing

    struct Case {
        int slot;
        QString unit;
        float first, second;   // the two samples
        double max, min, mean; // the statistics
        float up, down;        // the fixed scale
        double high;           // the analysis limit
    } const cases[] = {
        // 25 °C = 77 °F, 21.3 °C = 70.34 °F, 0 °C = 32 °F, 37 °C = 98.6 °F, 120 °C = 248 °F,
        // -40 °C = -40 °F, 20 °C = 68 °F.
        {0, kDegreeF, 77.0f, sampleToFahrenheit(21.3f), 77.0, 32.0, 98.6, 248.0f, -40.0f, 68.0},
        // Humidity and a unit that is not a temperature unit stay as they are.
        {1, QStringLiteral("%RH"), 50.0f, 55.5f, 25.0, 0.0, 37.0, 120.0f, -40.0f, 20.0},
        {2, kDegreeF, -40.0f, 212.0f, 77.0, 32.0, 98.6, 248.0f, -40.0f, 68.0},
        {3, QStringLiteral("C"), 25.0f, 21.3f, 25.0, 0.0, 37.0, 120.0f, -40.0f, 20.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        EXPECT_EQ(shown.ChannelInfo[c.slot].Unit, c.unit);
        EXPECT_EQ(shown.SampleValue[0][c.slot], c.first);
        EXPECT_EQ(shown.SampleValue[1][c.slot], c.second);
        EXPECT_DOUBLE_EQ(shown.ChannelStats[StatMax][c.slot], c.max);
        EXPECT_DOUBLE_EQ(shown.ChannelStats[StatMin][c.slot], c.min);
        EXPECT_DOUBLE_EQ(shown.ChannelStats[StatAverage][c.slot], c.mean);
        EXPECT_EQ(shown.DisplayLimit[2 * c.slot], c.up);
        EXPECT_EQ(shown.DisplayLimit[2 * c.slot + 1], c.down);
        EXPECT_DOUBLE_EQ(*shown.AnalysisLimits[c.slot].high, c.high);
        EXPECT_FALSE(shown.AnalysisLimits[c.slot].low);
        // What the chart left stays in the units it drew.
        EXPECT_EQ(shown.ChartMax[c.slot], 30.0f);
        EXPECT_EQ(shown.ChartMin[c.slot], 10.0f);
        // Samples beyond the dataset are not touched.
        EXPECT_EQ(shown.SampleValue[2][c.slot], 7.0f);
    }
    EXPECT_EQ(shown.SampleValue[0][4], 9.0f); // the unused fifth slot
    // F of the stored 32-bit value, in double, kept as the nearest float.
    EXPECT_EQ(sampleToFahrenheit(21.3f), static_cast<float>(double(21.3f) * 9.0 / 5.0 + 32.0));
}

TEST(FahrenheitDisplay, DisplayRecordCopiesOnlyWhenFahrenheitIsOn) {
    UserRecord record = celsiusRecord();
    record.Fahrenheit = kFalse;
    {
        const DisplayRecord display(record);
        EXPECT_FALSE(display.fahrenheit());
        EXPECT_EQ(&display.get(), &record); // °F off: the record itself, no copy
    }
    record.Fahrenheit = kTrue;
    const DisplayRecord display(record);
    EXPECT_TRUE(display.fahrenheit());
    EXPECT_NE(&display.get(), &record);
    EXPECT_EQ(display.get().SampleValue[0][0], 77.0f);
    EXPECT_EQ(display.get().ChannelInfo[0].Unit, kDegreeF);
    // The record itself keeps °C.
    EXPECT_EQ(record.SampleValue[0][0], 25.0f);
    EXPECT_EQ(record.ChannelInfo[0].Unit, kDegreeC);
    EXPECT_DOUBLE_EQ(*record.AnalysisLimits[0].high, 20.0);
    EXPECT_EQ(record.DisplayLimit[0], 120.0f);
}

TEST(FahrenheitDisplay, ShowsFahrenheitForTemperatureChannelsWhileOn) {
    UserRecord record = celsiusRecord();
    EXPECT_TRUE(showsFahrenheit(record, 0));
    EXPECT_FALSE(showsFahrenheit(record, 1));
    EXPECT_TRUE(showsFahrenheit(record, 2));
    EXPECT_FALSE(showsFahrenheit(record, 3));
    EXPECT_FALSE(showsFahrenheit(record, 4)); // beyond the channels
    record.ChannelCount = 1;
    EXPECT_FALSE(showsFahrenheit(record, 2));
    record.Fahrenheit = kFalse;
    EXPECT_FALSE(showsFahrenheit(record, 0));

    // Limits kept in °C, shown in °F, and back.
    const UserRecord full = celsiusRecord();
    LimitSet limits{};
    limits[0] = {25.0, -40.0};
    limits[1] = {80.0, std::nullopt};
    const LimitSet shown = limitsToFahrenheit(limits, viewOf(full));
    EXPECT_DOUBLE_EQ(*shown[0].high, 77.0);
    EXPECT_DOUBLE_EQ(*shown[0].low, -40.0);
    EXPECT_EQ(*shown[1].high, 80.0);
    EXPECT_FALSE(shown[1].low);
    const LimitSet back = limitsToCelsius(shown, viewOf(full));
    EXPECT_DOUBLE_EQ(*back[0].high, 25.0);
}

} // namespace
