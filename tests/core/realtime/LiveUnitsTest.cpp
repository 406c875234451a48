// The real-time views in °F: what is shown, how limits typed in °F reach the recorder's word
// and the warn check, and that the buffer and the journal keep °C.
#include "core/realtime/LiveUnits.h"
#include "core/link/LimitWord.h"
#include "core/realtime/LiveJournal.h"
#include "core/realtime/LiveLimits.h"
#include "core/realtime/LiveMonitor.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace korvalo {
namespace {

const QStringList kUnits{QStringLiteral("\u00B0C"), QStringLiteral("%RH"),
                         QStringLiteral(" \u2103 "), QStringLiteral("V")};

TEST(LiveUnits, OnlyTemperatureChannelsAreShownInFahrenheitAndOnlyWhenOn) {
    const LiveUnits on = liveUnits(kUnits, true);
    const LiveUnits off = liveUnits(kUnits, false);
    const struct {
        int channel;
        float stored;
        const char* on;
        const char* off;
    } cases[] = {
        {0, 25.0f, "77", "25"},                                 // 25 x 9/5 + 32
        {0, -40.0f, "-40", "-40"},                              // where both scales meet
        {0, 25.13f, "77.234", "25.13"}, {1, 25.0f, "25", "25"}, // %RH is no temperature
        {2, 0.0f, "32", "0"}, // "℃" with blanks around it counts
        {3, 3.5f, "3.5", "3.5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(on.shownText(c.channel, c.stored), QLatin1String(c.on)) << c.channel;
        EXPECT_EQ(off.shownText(c.channel, c.stored), QLatin1String(c.off)) << c.channel;
    }
    EXPECT_EQ(on.shownUnit(0, kUnits[0]), QStringLiteral("\u00B0F"));
    EXPECT_EQ(on.shownUnit(1, kUnits[1]), QStringLiteral("%RH"));
    EXPECT_EQ(off.shownUnit(0, kUnits[0]), kUnits[0]);
}

TEST(LiveUnits, ScaleKeepsItsHeightsAndReadsThemInFahrenheit) {
    const char* fahrenheit[] = {"248.00", "212", "176", "140", "104", "68", "32", "-4", "-40"};
    const char* celsius[] = {"120.00", "100", "80", "60", "40", "20", "0", "-20", "-40"};
    for (int m = 0; m < 9; ++m) {
        EXPECT_EQ(liveScaleText(m, true), QLatin1String(fahrenheit[m])) << m;
        EXPECT_EQ(liveScaleText(m, false), QLatin1String(celsius[m])) << m;
    }
}

// The recorder's word is built from the °C double; only the word itself rounds.
TEST(LiveUnits, LimitTypedInFahrenheitGivesTheWordOfTheSameLimitInCelsius) {
    const struct {
        const char* fahrenheit;
        const char* celsius; // the same limit typed in °C
    } cases[] = {
        {"77.0", "25.0"},                  // 0x1900
        {"14", "-10"},                     // 0xF600
        {" 77.5 ", "25.2777777777777777"}, // 6471.1 words: 6471, not the 6472 of "25.28"
        {"262.4", "128"},                  // the highest limit a read brings back
        {"32", "0"},
    };
    for (const auto& c : cases) {
        const auto word = limitWordFromText(celsiusLimitText(QLatin1String(c.fahrenheit)));
        ASSERT_TRUE(word) << c.fahrenheit;
        EXPECT_EQ(word, limitWordFromText(QLatin1String(c.celsius))) << c.fahrenheit;
    }
    EXPECT_EQ(limitWordFromText(celsiusLimitText(QStringLiteral("77.5"))), 6471);
    // Outside what the recorder takes, and not numbers: refused as in °C.
    for (const char* refused : {"-198.4", "262.5", "warm", "", "1e400"})
        EXPECT_FALSE(limitWordFromText(celsiusLimitText(QLatin1String(refused)))) << refused;
    EXPECT_EQ(celsiusLimitText(QStringLiteral("warm")), QStringLiteral("warm"));
    // A read limit shown in °F and sent back unchanged keeps its word through the exact value.
    const double read = 6402 / 256.0; // shows as "77.01", which alone would give 6401
    EXPECT_EQ(shownLimitText(read, true), QStringLiteral("77.01"));
    EXPECT_EQ(limitWordFromText(exactCelsiusText(read)), 6402);
    EXPECT_EQ(limitWordFromText(celsiusLimitText(QStringLiteral("77.01"))), 6401);
}

TEST(LiveUnits, WarnCheckReadsFahrenheitBoxesAsCelsius) {
    const LiveUnits on = liveUnits(kUnits, true);
    const QStringList names{QStringLiteral("T"), QStringLiteral("H")};
    const struct {
        float temperature;
        const char* up;
        const char* down;
        bool out;
    } cases[] = {
        {25.0f, "77", "32", false},  // exactly at the up limit: inside
        {25.0f, "76.9", "32", true}, // above 24.94 °C
        {-0.5f, "77", "32", true},   // below 0 °C
        {25.0f, "30", "0", true},    // 30 °F is -1.1 °C: taken in °C it would be inside
        {25.0f, "x", "0", true},     // not a number
    };
    for (const auto& c : cases) {
        const LimitCheck check =
            checkLiveLimits({c.temperature, 50.0f}, {QLatin1String(c.up), QStringLiteral("60")},
                            {QLatin1String(c.down), QStringLiteral("40")}, names, on);
        EXPECT_EQ(check.out, c.out) << c.up << " " << c.down;
        EXPECT_EQ(check.message, c.out ? QStringLiteral("TOut Of Range    ") : QString());
    }
    // The humidity boxes stay in %RH: 50 %RH is outside 60 .. 55 whatever the unit.
    EXPECT_TRUE(checkLiveLimits({25.0f, 50.0f}, {QStringLiteral("77"), QStringLiteral("60")},
                                {QStringLiteral("32"), QStringLiteral("55")}, names, on)
                    .out);
}

TEST(LiveUnits, SheetsShowFahrenheitWhileTheBufferAndJournalKeepCelsius) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    LiveMonitor monitor(dir.path());
    monitor.recorder().setJournalSyncToDisk(false);
    const QStringList names{QStringLiteral("Temp"), QStringLiteral("Humi")};
    monitor.setUpSheets({QStringLiteral("Temp \u00B0C"), QStringLiteral("Humi %RH")}, names);
    OnlineRecordHeader header;
    header.channels = 2;
    header.channelInfo[0] = {QStringLiteral("1"), names[0], QStringLiteral("\u00B0C"), {}};
    header.channelInfo[1] = {QStringLiteral("2"), names[1], QStringLiteral("%RH"), {}};
    const LiveUnits on = liveUnits(kUnits, true);
    const QDateTime now(QDate(2026, 12, 18), QTime(10, 0));
    // The up limit 76 °F (24.4 °C) puts 25 °C out: a warn row.
    monitor.pollSucceeded({25.0f, 40.0f}, {QStringLiteral("76"), QStringLiteral("90")},
                          {QStringLiteral("32"), QStringLiteral("10")},
                          QStringLiteral("2026-12-18 10:00:00"), header, now, on);
    monitor.showIn({QStringLiteral("Temp \u00B0F"), QStringLiteral("Humi %RH")}, on);

    EXPECT_EQ(monitor.sheet().headers().value(2), QStringLiteral("Temp \u00B0F"));
    EXPECT_EQ(monitor.sheet().headers().value(3), QStringLiteral("Humi %RH"));
    EXPECT_EQ(monitor.sheet().cell(0, 2), QStringLiteral("77"));
    EXPECT_EQ(monitor.sheet().cell(0, 3), QStringLiteral("40"));
    ASSERT_EQ(monitor.warnList().rowCount(), 1);
    EXPECT_EQ(monitor.warnList().headers().value(2), QStringLiteral("Temp \u00B0F"));
    EXPECT_EQ(monitor.warnList().cell(0, 2), QStringLiteral("77"));
    EXPECT_EQ(monitor.warnList().cell(0, 3), QStringLiteral("40"));
    EXPECT_EQ(monitor.warnList().cell(0, 4), QStringLiteral("TempOut Of Range    "));

    EXPECT_EQ(monitor.buffer().valuesAt(0)[0], 25.0f);
    const auto journal = LiveJournal::read(LiveJournal::pathIn(dir.path()));
    ASSERT_TRUE(journal);
    EXPECT_EQ(journal->header.channelInfo[0].Unit, QStringLiteral("\u00B0C"));
    ASSERT_EQ(journal->samples.count(), 1);
    EXPECT_EQ(journal->samples.values[0][0], 25.0f);

    // Back to °C: the same rows read as they were stored.
    monitor.showIn({QStringLiteral("Temp \u00B0C"), QStringLiteral("Humi %RH")}, {});
    EXPECT_EQ(monitor.sheet().cell(0, 2), QStringLiteral("25"));
    EXPECT_EQ(monitor.warnList().cell(0, 2), QStringLiteral("25"));
}

} // namespace
} // namespace korvalo
