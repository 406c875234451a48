// The sheet report printed to PDF: page counts, and where the texts land on the paper.
#include "PdfPrinter.h"
#include "core/print/ReportLayout.h"
#include "core/state/User.h"
#include "support/core/PdfText.h"
#include "support/core/PrintDataset.h"
#include "support/core/QtPrinters.h"
#include "support/ui/ScriptedDialogs.h"
#include "ui/print/PrintOperations.h"

#include <gtest/gtest.h>

using namespace korvalo;
using korvalo::test::kPositionToleranceMm;
using korvalo::test::PdfText;

namespace {

// Prints a report from the shared user() record to a PDF, then reads its texts back with page and
// millimetre position. The order matters: SetUp resets the record, a test loads a dataset and
// adjusts fields, and only then prints, because the input built here points at user() and
// paginates from ViewCount and ChannelCount as they stand at that moment. The checks then find
// texts by page and row height, or by their wording.
print::ReportInput reportOf(int32_t start) {
    print::ReportInput input;
    input.data = &user();
    input.start = start;
    input.pagination = print::paginateReport(user().ViewCount, user().ChannelCount);
    return input;
}

// Reads back the job started last, so one printer can serve several calls. A refused print is
// recorded with EXPECT, since ASSERT cannot be used in a function that returns a value; the read
// is then still attempted.
PdfText printReport(test::ScriptedDialogs& dialogs, test::PdfPrinter& printer, int32_t start = 0) {
    EXPECT_TRUE(PrintReport(test::printServices(dialogs, printer), nullptr, reportOf(start)));
    return test::readPdfText(printer.jobPath(printer.jobsStarted()));
}

double rowY(int row) {
    return print::reportRowY(row);
}

class ReportPrintTest : public ::testing::Test {
protected:
    void SetUp() override { resetUser(); }
    test::ScriptedDialogs m_dialogs;
    test::PdfPrinter m_printer;
};

// The numbers follow from the last table row of a page, row 58. With 4 channels page 1 has its
// header on row 11 and cells on rows 12 to 58, which is 47 samples; a later page has its header on
// row 1 and cells on rows 2 to 58, which is 57.
struct PageCountCase {
    int channels;
    int samples;
    int pages;
    int lastPageFirstNumber; // running number on the last page's first row
    int lastPageRows;
};

void PrintTo(const PageCountCase& c, std::ostream* os) {
    *os << c.channels << " channels, " << c.samples << " samples";
}

class ReportPageCountTest : public ReportPrintTest,
                            public ::testing::WithParamInterface<PageCountCase> {};

TEST_P(ReportPageCountTest, PrintsEveryPageWithRunningNumbers) {
    const PageCountCase c = GetParam();
    test::loadPrintDataset(c.channels, c.samples);
    const PdfText pdf = printReport(m_dialogs, m_printer);
    ASSERT_EQ(pdf.pages, c.pages);
    // On page 1 the table starts below a block that grows by one row per channel; later pages
    // start with the table at once. For 4 channels the header is on row 11 of page 1, but on row 1
    // of pages 2 and 3.
    const int headerRow = c.pages == 1 ? c.channels + 7 : 1;
    const int firstCellRow = headerRow + 1;
    const auto first = pdf.row(c.pages, rowY(firstCellRow));
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front().text, QString::number(c.lastPageFirstNumber));
    const auto last = pdf.row(c.pages, rowY(firstCellRow + c.lastPageRows - 1));
    ASSERT_FALSE(last.empty());
    // Numbers run on across pages from 1, so the last row's number equals the sample count.
    EXPECT_EQ(last.front().text, QString::number(c.samples));
    // One row further down must be blank, which catches a surplus row that the two number checks
    // would miss.
    EXPECT_TRUE(pdf.row(c.pages, rowY(firstCellRow + c.lastPageRows)).empty());
}

// The cases sit on the page limits: 1 channel fills page 1 with 50 rows, 4 channels with 47.
// Sample 48 opens page 2, 47 + 57 = 104 fills it, and 105 opens page 3 with a single row.
INSTANTIATE_TEST_SUITE_P(Samples, ReportPageCountTest,
                         ::testing::Values(PageCountCase{1, 50, 1, 1, 50},
                                           PageCountCase{4, 47, 1, 1, 47},
                                           PageCountCase{4, 48, 2, 48, 1},
                                           PageCountCase{4, 104, 2, 48, 57},
                                           PageCountCase{4, 105, 3, 105, 1}),
                         [](const auto& instance) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // each name must be unique, so both numbers go in, as in C4_N48.
                             return "C" + std::to_string(instance.param.channels) + "_N" +
                                    std::to_string(instance.param.samples);
                         });

TEST_F(ReportPrintTest, FirstPageTextsLieAtTheirMillimetrePositions) {
    test::loadPrintDataset(4, 105);
    const PdfText pdf = printReport(m_dialogs, m_printer);
    ASSERT_EQ(pdf.pages, 3);
    EXPECT_NEAR(pdf.pageWidthMm, 210.0, 0.1);
    EXPECT_NEAR(pdf.pageHeightMm, 297.0, 0.1);

    const auto title = pdf.find(1, QStringLiteral("Title：Cold"));
    ASSERT_EQ(title.size(), 1u);
    EXPECT_NEAR(title[0].xMin, 31.7, kPositionToleranceMm);
    EXPECT_NEAR(title[0].yMin, rowY(1), kPositionToleranceMm);

    const auto stats = pdf.row(1, rowY(7));
    ASSERT_FALSE(stats.empty());
    EXPECT_TRUE(stats.front().text.startsWith(QStringLiteral("Channel")));
    EXPECT_TRUE(pdf.row(1, rowY(10)).empty()) << "row C + 6 stays empty";

    // Table header on row C + 7 = 11: Number, Time, then one column per channel.
    const auto header = pdf.row(1, rowY(11));
    ASSERT_EQ(header.size(), 6u);
    // Number takes 20 mm from the left margin at 31.7, Time takes 40 mm because it holds date and
    // clock, and each channel takes 20 mm: 31.7, 51.7, 91.7, then 20 more each time.
    const double headerX[] = {31.7, 51.7, 91.7, 111.7, 131.7, 151.7};
    const QStringList headerText{"Number",        "Time",   "Temp(C)",
                                 "Humidity(%RH)", "Dew(C)", "Probe(C)"};
    for (size_t i = 0; i < header.size(); ++i) {
        EXPECT_EQ(header[i].text, headerText[int(i)]);
        EXPECT_NEAR(header[i].xMin, headerX[i], kPositionToleranceMm) << i;
    }

    // First row on row 12, last of page 1 (number 47) on row 58.
    const auto firstRow = pdf.row(1, rowY(12));
    // A cell of the Time column comes back as two texts, the date at index 1 and the clock at
    // index 2, so data rows have more entries than the header has columns.
    ASSERT_GE(firstRow.size(), 3u);
    EXPECT_EQ(firstRow[0].text, QStringLiteral("1"));
    EXPECT_EQ(firstRow[1].text, QStringLiteral("2007-03-05"));
    EXPECT_NEAR(firstRow[1].xMin, 51.7, kPositionToleranceMm);
    const auto lastRow = pdf.row(1, rowY(58));
    ASSERT_FALSE(lastRow.empty());
    EXPECT_EQ(lastRow[0].text, QStringLiteral("47"));

    const auto number = pdf.row(1, print::kPageNumberY);
    ASSERT_EQ(number.size(), 1u);
    EXPECT_EQ(number[0].text, QStringLiteral("1"));
    // 105 mm is half the paper width, and it is where the number's left edge lies: the number
    // starts at the middle and is not centred on it.
    EXPECT_NEAR(number[0].xMin, 105.0, kPositionToleranceMm);
}

TEST_F(ReportPrintTest, ContinuationPagesCarryTheTableAndABlankBeforeTheirNumber) {
    test::loadPrintDataset(4, 105);
    const PdfText pdf = printReport(m_dialogs, m_printer);
    ASSERT_EQ(pdf.pages, 3);
    for (int page = 2; page <= 3; ++page) {
        const auto header = pdf.row(page, rowY(1));
        ASSERT_FALSE(header.empty());
        EXPECT_EQ(header[0].text, QStringLiteral("Number"));
        const auto number = pdf.row(page, print::kPageNumberY);
        ASSERT_EQ(number.size(), 1u);
        EXPECT_EQ(number[0].text, QString::number(page));
        // " 3": the blank before the digits moves the glyphs right of 105 mm.
        EXPECT_GT(number[0].xMin, 105.5);
        EXPECT_LT(number[0].xMin, 107.5);
    }
    // Page 1 ended with number 47, so the first cell row under the repeated header goes on with
    // 48.
    EXPECT_EQ(pdf.row(2, rowY(2)).front().text, QStringLiteral("48"));
}

TEST_F(ReportPrintTest, WindowStartingLaterShowsItsOwnSamples) {
    test::loadPrintDataset(2, 300);
    // Shortens the window after loading, because loading sets ViewCount to the whole dataset. With
    // 2 channels page 1 has room on rows 10 to 58, so 40 samples stay on one page.
    user().ViewCount = 40;
    const PdfText pdf = printReport(m_dialogs, m_printer, 100);
    ASSERT_EQ(pdf.pages, 1);
    const auto start = pdf.row(1, rowY(4));
    ASSERT_GE(start.size(), 2u);
    EXPECT_EQ(start[0].text, QStringLiteral("Start"));
    EXPECT_EQ(start[1].text, QStringLiteral("Time：2007-03-05"));
    EXPECT_EQ(start[2].text, QStringLiteral("15:40:00")); // sample 100
    // Channels + 7 is the header row and one more the first cell row, here row 10. Its number is 1
    // although the sample is the one at index 100: numbering counts from the window's start, while
    // the clock belongs to the sample.
    const auto first = pdf.row(1, rowY(2 + 7 + 1));
    ASSERT_GE(first.size(), 3u);
    EXPECT_EQ(first[0].text, QStringLiteral("1"));
    EXPECT_EQ(first[2].text, QStringLiteral("15:40:00"));
    EXPECT_EQ(pdf.row(1, rowY(2)).front().text, QStringLiteral("Channels:"));
}

// The layout was made for a sans face of Arial's widths, and the stand-in must keep them: a
// wider face (the desktop's default sans is some 12 % wider) would push every long column
// header further into its neighbour. Names of this length overrun the 20 mm column pitch even
// at Arial's widths; the layout neither measures nor clips, so they overlap there too.
TEST_F(ReportPrintTest, ColumnHeadersKeepTheWidthsOfTheFaceTheLayoutWasMadeFor) {
    test::loadPrintDataset(2, 3);
    // Renames the second channel, whose column starts at 91.7 + 20 = 111.7 mm. This has to come
    // after the load and before the print, which reads the names from user().
    user().ChannelInfo[1].Name = QStringLiteral("Humidity");
    user().ChannelInfo[1].Unit = QStringLiteral("%RH");
    const PdfText pdf = printReport(m_dialogs, m_printer);
    const auto header = pdf.find(1, QStringLiteral("Humidity(%RH)"));
    ASSERT_EQ(header.size(), 1u);
    // Arial's advance widths of these 13 characters: 14109 / 2048 em at 10.5 points.
    constexpr double kArialWidthMm = 14109.0 / 2048.0 * 10.5 * 25.4 / 72.0;
    EXPECT_NEAR(header[0].xMax - header[0].xMin, kArialWidthMm, kPositionToleranceMm);
    EXPECT_NEAR(header[0].xMin, 111.7, kPositionToleranceMm);
}

} // namespace
