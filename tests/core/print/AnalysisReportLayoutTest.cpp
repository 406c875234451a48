// The analysis report's pages: header, figures per printed channel, excursions, page breaks.
#include "core/print/AnalysisReportLayout.h"
#include "core/analysis/DatasetAnalysis.h"
#include "core/state/User.h"
#include "support/core/HistoryDataset.h"

#include <gtest/gtest.h>

using namespace korvalo;
using namespace korvalo::print;

namespace {

// Compares whole texts, not parts of them, so a heading must be spelled exactly as printed, unit
// included. A text known only by its beginning needs its own loop with startsWith.
bool hasText(const std::vector<PlacedText>& page, const QString& text) {
    for (const PlacedText& placed : page)
        if (placed.text == text)
            return true;
    return false;
}

// Undoes reportRowY: the distance from row 0 divided by the row step. The rounding absorbs
// floating-point error, where cutting off could give the row before.
int rowOf(const PlacedText& text) {
    return qRound((text.yMm - reportRowY(0)) / kReportRowStep);
}

// The figure printed beside `label` under the heading of channel `channel` (empty if none).
QString figureAfter(const std::vector<PlacedText>& page, const QString& heading,
                    const QString& label) {
    bool inChannel = false;
    for (size_t i = 0; i < page.size(); ++i) {
        if (page[i].text.startsWith(QStringLiteral("Channel ")))
            inChannel = page[i].text.startsWith(heading);
        if (inChannel && page[i].text == label && i + 1 < page.size() &&
            page[i + 1].yMm == page[i].yMm && page[i + 1].xMm == kAnalysisValueX)
            return page[i + 1].text;
    }
    return QString();
}

class AnalysisReportLayoutTest : public ::testing::Test {
protected:
    // The user record is shared by the whole program, so without the reset the limits and units
    // set in one test would reach the next.
    void SetUp() override { resetUser(); }
};

} // namespace

TEST_F(AnalysisReportLayoutTest, OnePageWithHeaderFiguresAndExcursions) {
    // 20 minutes at 20 °C with 25 °C from sample 5 to 7; high limit 22 on channel 1.
    test::fillDataset(20, 2, 60, [](int j, int slot) {
        return slot == 1 ? 50.0f : (j >= 5 && j <= 7 ? 25.0f : 20.0f);
    });
    UserRecord& u = user();
    u.ChannelInfo[0].Unit = QStringLiteral("\u00B0C");
    u.AnalysisLimits[0].high = 22.0;
    // The list of channel boxes counts from 1 and its entry 0 is no channel, while ChannelInfo and
    // AnalysisLimits count from 0. {0, 1, 1, 0, 0} therefore prints slots 0 and 1.
    const AnalysisPages pages = analysisReportPages(u, analysisForPrint(u), {0, 1, 1, 0, 0});
    ASSERT_EQ(pages.size(), 1u);
    const std::vector<PlacedText>& page = pages[0];
    EXPECT_EQ(page.front().text, "Analysis Report");
    EXPECT_TRUE(hasText(page, "Title: Cold store 3"));
    EXPECT_TRUE(hasText(page, "Channel 1 (No. 1): Temperature \u00B0C"));
    EXPECT_TRUE(hasText(page, "Channel 2 (No. 2): Humidity %RH"));
    // Samples 5, 6 and 7 are above the limit, and three samples of 60 s make three minutes.
    EXPECT_TRUE(hasText(page, "00:03:00"));            // time above and the excursion's duration
    // Sample 5 lies 5 * 60 s after the first sample, which is at 14:07:30.
    EXPECT_TRUE(hasText(page, "2007-03-05 14:12:30")); // the excursion's start
    bool dewPoint = false;
    for (const PlacedText& placed : page)
        dewPoint = dewPoint || placed.text.startsWith("Dew point (channel 1 with channel 2)");
    EXPECT_TRUE(dewPoint);
    // The page number sits where the sheet report has it.
    EXPECT_EQ(page.back().text, "1");
    EXPECT_EQ(page.back().yMm, kPageNumberY);
}

// Every figure reads with its unit, as on the Analysis tab; degree-minutes and MKT of a
// humidity channel are "—", a value there is none of "-"; in °F the temperature's units follow.
TEST_F(AnalysisReportLayoutTest, FiguresCarryTheirUnits) {
    struct Case {
        const char* label;
        bool fahrenheit;
        const char* temperature; // channel 1
        const char* humidity;    // channel 2
    };
    const Case cases[] = {
        {"High limit", false, "22.00 \u00B0C", "-"},
        {"Max.", false, "25.00 \u00B0C", "50.00 %RH"},
        {"Max.", true, "77.00 \u00B0F", "50.00 %RH"},
        {"Time above", false, "00:03:00 h:mm:ss", "-"},
        {"Share above", false, "15.00 %", "-"},
        {"Excursions above", false, "1", "-"},
        {"Degree-minutes above", false, "9.00 \u00B0C\u00B7min", "\u2014"},
        {"Degree-minutes above", true, "16.20 \u00B0F\u00B7min", "\u2014"},
        {"Degree-minutes below", false, "-", "\u2014"},
        {"MKT", false, nullptr, "\u2014"},
        {"MKT", true, nullptr, "\u2014"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.label << (c.fahrenheit ? " in \u00B0F" : ""));
        resetUser();
        // 20 minutes at 20 °C with 25 °C from sample 5 to 7 (an excursion over 22 °C).
        test::fillDataset(20, 2, 60, [](int j, int slot) {
            return slot == 1 ? 50.0f : (j >= 5 && j <= 7 ? 25.0f : 20.0f);
        });
        UserRecord& u = user();
        u.ChannelInfo[0].Unit = QStringLiteral("\u00B0C");
        u.AnalysisLimits[0].high = 22.0;
        u.Fahrenheit = c.fahrenheit ? kTrue : kFalse;
        const AnalysisPages pages = analysisReportPages(u, analysisForPrint(u), {0, 1, 1, 0, 0});
        ASSERT_EQ(pages.size(), 1u);
        const QString temperature = figureAfter(pages[0], "Channel 1 ", c.label);
        if (c.temperature)
            EXPECT_EQ(temperature, QString::fromUtf8(c.temperature));
        else
            EXPECT_TRUE(temperature.endsWith(c.fahrenheit ? QStringLiteral(" \u00B0F")
                                                          : QStringLiteral(" \u00B0C")))
                << temperature.toStdString();
        EXPECT_EQ(figureAfter(pages[0], "Channel 2 ", c.label), QString::fromUtf8(c.humidity));
    }
}

TEST_F(AnalysisReportLayoutTest, ManyExcursionsRunOntoNumberedPages) {
    // Every other sample above the limit: 150 one-sample excursions on channel 1.
    test::fillDataset(300, 1, 60, [](int j, int) { return j % 2 ? 30.0f : 20.0f; });
    UserRecord& u = user();
    u.AnalysisLimits[0].high = 25.0;
    // Of the 300 samples the odd ones, 1 to 299, are at 30 and above the limit of 25, each with a
    // sample at 20 after it that ends the excursion.
    const AnalysisPages pages = analysisReportPages(u, analysisForPrint(u), {0, 1, 0, 0, 0});
    ASSERT_GE(pages.size(), 3u);
    int excursionRows = 0;
    for (size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(pages[p].back().text, QString::number(p + 1));
        // Stops before the last text, which is the page number and stands outside the counted
        // rows.
        for (size_t i = 0; i + 1 < pages[p].size(); ++i) {
            EXPECT_LT(rowOf(pages[p][i]), kAnalysisRowsPerPage);
            if (pages[p][i].text == QLatin1String("above"))
                ++excursionRows;
        }
    }
    // The sum over all pages shows that no excursion is lost or printed twice at a page break.
    EXPECT_EQ(excursionRows, 150);
}

TEST_F(AnalysisReportLayoutTest, ChannelsNotChosenAreLeftOut) {
    test::fillDataset(10, 2);
    UserRecord& u = user();
    const AnalysisPages pages = analysisReportPages(u, analysisForPrint(u), {0, 0, 1, 0, 0});
    EXPECT_FALSE(hasText(pages[0], "Channel 1 (No. 1): Temperature C"));
    EXPECT_TRUE(hasText(pages[0], "Channel 2 (No. 2): Humidity %RH"));
}
