// Layout arithmetic of the printouts: pagination, the texts of a report page, copy counts,
// the graph page's positions.
#include "core/print/CopyCount.h"
#include "core/print/GraphLayout.h"
#include "core/print/ReportLayout.h"
#include "core/state/User.h"
#include "support/core/PrintDataset.h"
#include "support/core/QtPrinters.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <vector>

using namespace korvalo;
using namespace korvalo::print;

namespace {

// One input pair and the page split it must give. Rows count from 0 and pages from 1.
struct PaginationCase {
    int channels;
    int rows;
    int pages;
    int firstPageRows;
    int lastPageFirst; // report row (from 0) that starts the last page
    int lastPageRows;
};

// The first page holds 51 rows less one per channel, each later page 57. With 4 channels, 104 rows
// fill 47 + 57 exactly, and row 105 opens a third page. For 30001 rows, 29954 remain after the
// first page: 525 full pages and 29 rows, so 527 pages in all, the last starting at 47 + 525 * 57
// = 29972. No rows at all still make one page.
const PaginationCase kPagination[] = {
    {1, 50, 1, 50, 0, 50},          {1, 51, 2, 50, 50, 1},   {4, 47, 1, 47, 0, 47},
    {4, 48, 2, 47, 47, 1},          {4, 104, 2, 47, 47, 57}, {4, 105, 3, 47, 104, 1},
    {2, 49, 1, 49, 0, 49},          {2, 50, 2, 49, 49, 1},   {3, 0, 1, 0, 0, 0},
    {4, 30001, 527, 47, 29972, 29},
};

TEST(ReportPagination, PagesAndRowsPerPage) {
    for (const PaginationCase& c : kPagination) {
        SCOPED_TRACE(testing::Message() << c.channels << " channels, " << c.rows << " rows");
        const ReportPagination p = paginateReport(c.rows, c.channels);
        // onepagerow is the capacity of the first page, not of the later ones.
        EXPECT_EQ(p.onepagerow, 51 - c.channels);
        EXPECT_EQ(p.Print_Pages, c.pages);
        EXPECT_EQ(reportPageRows(p, 1).count, c.firstPageRows);
        const PageRows last = reportPageRows(p, c.pages);
        EXPECT_EQ(last.first, c.lastPageFirst);
        EXPECT_EQ(last.count, c.lastPageRows);
        // Asking for a page past the end must give no rows instead of a negative or left-over
        // count.
        EXPECT_EQ(reportPageRows(p, c.pages + 1).count, 0);
        int total = 0;
        for (int page = 1; page <= c.pages; ++page)
            total += reportPageRows(p, page).count;
        EXPECT_EQ(total, c.rows) << "every row on exactly one page";
    }
}

class ReportTexts : public ::testing::Test {
protected:
    // The reset comes first, since it would otherwise wipe the two channels and 300 samples just
    // loaded.
    void SetUp() override {
        resetUser();
        test::loadPrintDataset(2, 300);
    }
    // Finds a text by its column and row. The positions are computed doubles, so they are compared
    // with a small tolerance. The pointer refers into the vector passed in and is valid no longer
    // than that; null means the place is blank.
    static const PlacedText* at(const std::vector<PlacedText>& texts, double x, int row) {
        for (const PlacedText& t : texts)
            if (std::fabs(t.xMm - x) < 1e-9 && std::fabs(t.yMm - reportRowY(row)) < 1e-9)
                return &t;
        return nullptr;
    }
};

TEST_F(ReportTexts, FirstPageOfAWindowStartingAtSample100) {
    UserRecord& data = user();
    data.DataTitle.clear();
    // With the start at 100, the window covers samples 100 to 159, fewer than the 300 loaded.
    data.ViewCount = 60;
    data.SampleValue[100][0] = 23.456f;
    data.SampleValue[100][1] = -0.5f;
    const ReportPagination p = paginateReport(data.ViewCount, data.ChannelCount);
    const auto texts = reportPageTexts(data, 100, p, 1);

    EXPECT_EQ(at(texts, 31.7, 1)->text, QStringLiteral("Title："));
    EXPECT_EQ(at(texts, 31.7, 2)->text, QStringLiteral("Channels: 2"));
    EXPECT_EQ(at(texts, 31.7, 3)->text, QStringLiteral("Length: 60"));
    EXPECT_EQ(at(texts, 31.7, 4)->text, QStringLiteral("Start Time：") + data.SampleTime[100]);
    // The end is the last sample shown, 100 + 60 - 1 = 159.
    EXPECT_EQ(at(texts, 31.7, 5)->text, QStringLiteral("End Time：") + data.SampleTime[159]);
    EXPECT_TRUE(
        at(texts, 31.7, 6)
            ->text.startsWith(QStringLiteral("Channel No.1,Channel Name:Temp，Unit:C,Max.:")));
    EXPECT_TRUE(at(texts, 31.7, 7)->text.contains(QStringLiteral(",Min.:")));
    // The channel lines take one row each, here 6 and 7. Then come a blank row, the column
    // headings in row 9 and the data from row 10.
    EXPECT_EQ(at(texts, 31.7, 8), nullptr);
    EXPECT_EQ(at(texts, 31.7, 9)->text, QStringLiteral("Number"));
    EXPECT_EQ(at(texts, 111.7, 9)->text, QStringLiteral("Humidity(%RH)"));
    // Numbers count from 1 within the window, whatever sample it starts at, and carry a leading
    // space.
    EXPECT_EQ(at(texts, 31.7, 10)->text, QStringLiteral(" 1"));
    EXPECT_EQ(at(texts, 51.7, 10)->text, data.SampleTime[100]);
    EXPECT_EQ(at(texts, 91.7, 10)->text, QStringLiteral("23.46"));
    EXPECT_EQ(at(texts, 111.7, 10)->text, QStringLiteral("-0.50"));
    // Two channels leave 51 - 2 = 49 rows on this page, so the data runs from row 10 to row 58 and
    // row 59 is blank.
    EXPECT_EQ(at(texts, 31.7, 58)->text, QStringLiteral(" 49"));
    EXPECT_EQ(at(texts, 31.7, 59), nullptr);
    // The page number is the last text of a page. On page 1 it has no leading space, unlike the
    // later page checked in the next test.
    EXPECT_EQ(texts.back().text, QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(texts.back().xMm, 105.0);
    EXPECT_DOUBLE_EQ(texts.back().yMm, 277.2);
}

TEST_F(ReportTexts, ContinuationPageNumbersCarryOnAndPagesBeyondTheEndAreEmpty) {
    UserRecord& data = user();
    data.ViewCount = 200;
    const ReportPagination p = paginateReport(data.ViewCount, data.ChannelCount);
    // 49 + 57 + 57 = 163 rows fill three pages, and the remaining 37 go on the fourth.
    ASSERT_EQ(p.Print_Pages, 4);
    const auto page3 = reportPageTexts(data, 10, p, 3);
    // Later pages leave out the title and channel lines, so the column headings move up to row 1.
    EXPECT_EQ(at(page3, 31.7, 1)->text, QStringLiteral("Number"));
    EXPECT_EQ(at(page3, 31.7, 2)->text, QStringLiteral(" 107")); // 49 + 57 + 1
    // Page 3 starts at report row 106 counted from 0, and the window starts at sample 10: 10 + 106
    // = 116.
    EXPECT_EQ(at(page3, 51.7, 2)->text, data.SampleTime[116]);
    EXPECT_EQ(page3.back().text, QStringLiteral(" 3"));
    EXPECT_TRUE(reportPageTexts(data, 10, p, 5).empty());
    EXPECT_TRUE(reportPageTexts(data, 10, p, 0).empty());
}

TEST(CopyCount, TextsGiveTheRoundedNumberOrOne) {
    // Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The range is judged on
    // the rounded number: 32767.4 still fits, while 32767.5 becomes 32768 and gives no count. Text
    // that is no number gives 1, and so do nan and inf.
    const struct {
        const char* text;
        std::optional<int16_t> copies;
    } cases[] = {
        {"1", 1},
        {"abc", 1},
        {"", 1},
        {"2.5", 2},
        {"3.5", 4},
        {"0", 0},
        {" 7 ", 7},
        {"100", 100},
        {"32767", 32767},
        {"32767.4", 32767},
        {"-1", -1},
        {"1e2", 100},
        {"32767.5", std::nullopt},
        {"32768", std::nullopt},
        {"99999999", std::nullopt},
        {"-40000", std::nullopt},
        {"nan", 1},
        {"inf", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(copyCountFromText(QString::fromLatin1(c.text)), c.copies) << c.text;
}

TEST(GraphLayout, TimeLabelPositionsRoundHalvesToEven) {
    using Positions = std::array<int, 5>;
    EXPECT_EQ(timeLabelPositions(5), (Positions{0, 1, 2, 3, 4}));
    // The labels stand at quarters of the last index: 0, 2.5, 5, 7.5 and 10. The halves go to the
    // even neighbour, giving 2 and 8.
    EXPECT_EQ(timeLabelPositions(11), (Positions{0, 2, 5, 8, 10}));
    EXPECT_EQ(timeLabelPositions(2), (Positions{0, 0, 0, 1, 1})); // 0.25, 0.5, 0.75
    // A single sample has no span to divide, so there are no label positions.
    EXPECT_EQ(timeLabelPositions(1), std::nullopt);
    EXPECT_EQ(timeLabelPositions(0), std::nullopt);
    EXPECT_DOUBLE_EQ(timeX(0, 11), 20.0);
    EXPECT_DOUBLE_EQ(timeX(10, 11), 190.0);
}

// The scale runs from 75 at the upper limit to 265 at the lower one, and each slot is shifted down
// by 0.1 so that equal curves stay apart. The value 20 lies halfway: 75 + 95 + 0.1 = 170.1 for
// slot 1.
TEST(GraphLayout, CurveHeightsOnTheScale) {
    EXPECT_NEAR(*curveY(30.0f, 30.0f, 10.0f, 0), 75.0, 1e-4);
    EXPECT_NEAR(*curveY(10.0f, 30.0f, 10.0f, 0), 265.0, 1e-4);
    EXPECT_NEAR(*curveY(10.0f, 30.0f, 10.0f, 2), 265.2, 1e-4);
    EXPECT_NEAR(*curveY(20.0f, 30.0f, 10.0f, 1), 170.1, 1e-4);
    EXPECT_NEAR(*curveY(40.0f, 30.0f, 10.0f, 0), -20.0, 1e-4) << "outside values are not clipped";
    // Equal limits leave a range of zero to divide by, so there is no height.
    EXPECT_EQ(curveY(20.0f, 20.0f, 20.0f, 0), std::nullopt);
}

TEST(GraphLayout, PrintedSlotsFollowTheChannelBoxesWithinTheChannelCount) {
    EXPECT_EQ(printedSlots({0, 0, 1, 0, 0}, 2), (std::vector<int>{1}));
    EXPECT_EQ(printedSlots({0, 1, 1, 1, 1}, 4), (std::vector<int>{0, 1, 2, 3}));
    // Box n stands for slot n - 1. Boxes 1, 3 and 4 are ticked, but with three channels slot 3
    // does not exist and is dropped.
    EXPECT_EQ(printedSlots({0, 1, 0, 1, 1}, 3), (std::vector<int>{0, 2}));
    EXPECT_TRUE(printedSlots({1, 0, 0, 0, 0}, 4).empty()) << "index 0 is not a channel";
}

TEST(GraphLayout, LandscapeStretch) {
    const GraphStretch portrait = graphStretch(11907, 16839.9);
    EXPECT_DOUBLE_EQ(portrait.kx, 1.0);
    EXPECT_FLOAT_EQ(portrait.ky, 1.0f);
    // Swapping the sides gives factors of 16839.9 / 11907 = 1.414 across and 0.707 down. The left
    // edge goes from 20 to 28.3 and the bottom from 265 to 187.4.
    const GraphStretch landscape = graphStretch(16839.9, 11907);
    EXPECT_NEAR(kPlotLeft * landscape.kx, 28.3, 0.05);
    EXPECT_NEAR(kPlotRight * landscape.kx, 268.7, 0.05);
    EXPECT_NEAR(kPlotTop * landscape.ky, 53.0, 0.05);
    EXPECT_NEAR(kPlotBottom * landscape.ky, 187.4, 0.05);
}

} // namespace
