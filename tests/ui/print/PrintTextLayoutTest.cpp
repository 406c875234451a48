// Every text of the sheet report and the graph page can be read: measured from what the page
// routines draw (a recording paint engine) and from the PDF's text layer (pdftotext).
#include "PdfPrinter.h"
#include "core/print/GraphLayout.h"
#include "core/print/PrintUnits.h"
#include "core/print/ReportLayout.h"
#include "core/state/User.h"
#include "render/print/GraphPage.h"
#include "render/print/ReportPage.h"
#include "render/text/Fonts.h"
#include "support/core/PdfText.h"
#include "support/core/PrintDataset.h"
#include "support/core/QtPrinters.h"
#include "support/ui/ScriptedDialogs.h"
#include "support/ui/TextLayoutCheck.h"
#include "ui/print/PrintOperations.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

using namespace korvalo;

namespace {

constexpr int kDpi = 300;
// About 11.81 dots to a millimetre, which makes an A4 page 2480 by 3508 dots.
constexpr double kDotsPerMm = kDpi / 25.4;
constexpr double kSlackMm = 0.15; // rounding of glyph boxes
const QSize kA4Dots(qRound(210 * kDotsPerMm), qRound(297 * kDotsPerMm));

// One combination to lay out; with short names the dataset keeps the names it was loaded with.
struct Case {
    int channels;
    bool longNames;
    int samples;
};

// GoogleTest finds this by its name and uses it to describe the case when a test fails.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.channels << " channels, " << (c.longNames ? "long" : "short") << " names, "
        << c.samples << " samples";
}

// Starts from a fresh state, then replaces names, units, scales and title with wide ones. The
// tables hold four entries, so a case may have at most four channels.
void loadCase(const Case& c) {
    resetUser();
    test::loadPrintDataset(c.channels, c.samples);
    static const char* const names[] = {"Door Probe Temperature", "Relative Humidity",
                                        "Cold Room Air Temperature", "Evaporator Coil Probe"};
    static const char* const units[] = {"\u00B0C", "%RH", "\u00B0C", "\u00B0C"};
    for (int k = 0; k < c.channels; ++k) {
        if (c.longNames) {
            user().ChannelInfo[size_t(k)].Name = QString::fromUtf8(names[k]);
            user().ChannelInfo[size_t(k)].Unit = QString::fromUtf8(units[k]);
        }
        // The widest scale texts.
        user().ChartMax[size_t(k)] = 120.0f;
        user().ChartMin[size_t(k)] = -40.0f;
    }
    // The long title mixes Chinese and Latin characters, so both kinds of glyph are measured in
    // one text.
    if (c.longNames)
        user().DataTitle = QString::fromUtf8("\u6E29\u5EA6\u8BB0\u5F55 of the north cold room");
}

// Faults of the texts of one page: a pair that intersects; a text that runs past the next
// text of its row (its box) or the page's edge, unless it is cut with "…".
QStringList pageFaults(const std::vector<test::RecordedText>& texts,
                       double pageRight = kA4Dots.width()) {
    QStringList faults;
    for (size_t a = 0; a < texts.size(); ++a) {
        const test::RecordedText& t = texts[a];
        // The box of a text reaches to the nearest text that starts to its right in the same row,
        // or to the page's edge if there is none. Tops less than 0.3 mm apart, about 3.5 dots,
        // count as one row.
        double boxRight = pageRight;
        for (const test::RecordedText& other : texts)
            if (std::abs(other.rect.top() - t.rect.top()) < 0.3 * kDotsPerMm &&
                other.rect.left() > t.rect.left() + 0.01)
                boxRight = std::min(boxRight, other.rect.left());
        if (t.rect.right() > boxRight + kSlackMm * kDotsPerMm)
            faults << QStringLiteral("\"%1\" (%2 pt) at %3 mm runs %4 mm past its box")
                          .arg(t.text)
                          .arg(t.font.pointSizeF())
                          .arg(t.rect.left() / kDotsPerMm, 0, 'f', 1)
                          .arg((t.rect.right() - boxRight) / kDotsPerMm, 0, 'f', 1);
        // Shrinking one rectangle by the slack on every side lets neighbours touch without being
        // reported.
        const QRectF core = t.rect.adjusted(kSlackMm * kDotsPerMm, kSlackMm * kDotsPerMm,
                                            -kSlackMm * kDotsPerMm, -kSlackMm * kDotsPerMm);
        // Starting after a reports each pair once.
        for (size_t b = a + 1; b < texts.size(); ++b)
            if (core.intersects(texts[b].rect))
                faults << QStringLiteral("\"%1\" overlaps \"%2\" at %3, %4 mm")
                              .arg(t.text, texts[b].text)
                              .arg(t.rect.left() / kDotsPerMm, 0, 'f', 1)
                              .arg(t.rect.top() / kDotsPerMm, 0, 'f', 1);
    }
    return faults;
}

// Word boxes of the PDF's text layer that intersect, or leave the page.
QStringList pdfFaults(const test::PdfText& pdf) {
    QStringList faults;
    for (size_t a = 0; a < pdf.words.size(); ++a) {
        const test::PdfWord& w = pdf.words[a];
        if (w.xMin < 0 || w.yMin < 0 || w.xMax > pdf.pageWidthMm + kSlackMm ||
            w.yMax > pdf.pageHeightMm)
            faults << QStringLiteral("\"%1\" leaves page %2").arg(w.text).arg(w.page);
        for (size_t b = a + 1; b < pdf.words.size(); ++b) {
            const test::PdfWord& v = pdf.words[b];
            // Words collide only if they share a page and overlap by more than the slack in both
            // directions. A word ending at 50.1 mm beside one starting at 50.0 overlaps by 0.1 and
            // passes.
            if (v.page == w.page && w.xMin + kSlackMm < v.xMax && v.xMin + kSlackMm < w.xMax &&
                w.yMin + kSlackMm < v.yMax && v.yMin + kSlackMm < w.yMax)
                faults << QStringLiteral("\"%1\" overlaps \"%2\" on page %3")
                              .arg(w.text, v.text)
                              .arg(w.page);
        }
    }
    return faults;
}

// Puts one fault on each line of the failure message.
std::string joined(const QStringList& faults) {
    return faults.join(u'\n').toStdString();
}

class PrintTextLayout : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        // With a family missing, other fonts would be used and the measured widths would say
        // nothing about the real page.
        ASSERT_EQ(text::missingTextFamilies(), QStringList());
        loadCase(GetParam());
    }
    test::ScriptedDialogs m_dialogs;
    test::PdfPrinter m_printer;
};

// Checks the same report twice: first the rectangles drawn by the page routines, then the words in
// the PDF that a real print job writes.
TEST_P(PrintTextLayout, SheetReportTextsFitAndDoNotOverlap) {
    print::ReportInput input;
    input.data = &user();
    input.pagination = print::paginateReport(user().ViewCount, user().ChannelCount);
    const auto canvas = print::CanvasMetrics::ofTwips(210 * print::kTwipsPerMm,
                                                      297 * print::kTwipsPerMm, kDpi, kDpi);
    // The first page has a routine of its own and the later ones share another, so two pages cover
    // both.
    for (int page = 1; page <= std::min<int>(input.pagination.Print_Pages, 2); ++page) {
        const auto texts = test::recordTexts(kA4Dots, kDpi, [&](QPainter& painter) {
            if (page == 1)
                print::drawReportFirstPage(painter, canvas, input);
            else
                print::drawReportPage(painter, canvas, input, page);
        });
        // A page without texts has no faults either, so an empty recording must fail here.
        ASSERT_FALSE(texts.empty());
        const QStringList faults = pageFaults(texts);
        EXPECT_TRUE(faults.isEmpty()) << "page " << page << ":\n" << joined(faults);
    }
    ASSERT_TRUE(PrintReport(test::printServices(m_dialogs, m_printer), nullptr, input));
    const QStringList faults = pdfFaults(test::readPdfText(m_printer.jobPath(1)));
    EXPECT_TRUE(faults.isEmpty()) << joined(faults);
}

TEST_P(PrintTextLayout, GraphPageTextsFitAndDoNotOverlap) {
    print::GraphPageInput input;
    input.data = &user();
    input.chart = print::wholeDatasetChart(user());
    input.chart.viewCount = user().ViewCount;
    // The same four channels are switched on in every case, even where fewer are loaded.
    input.printChannel = {0, 1, 1, 1, 1};
    for (const bool landscape : {false, true}) {
        const QSize dots = landscape ? kA4Dots.transposed() : kA4Dots;
        // The size goes from dots back to twips, so the canvas matches the rounded dot size that
        // the recording uses.
        const auto canvas = print::CanvasMetrics::ofTwips(
            dots.width() / kDotsPerMm * print::kTwipsPerMm,
            dots.height() / kDotsPerMm * print::kTwipsPerMm, kDpi, kDpi);
        const auto texts = test::recordTexts(
            dots, kDpi, [&](QPainter& painter) { print::drawGraphPage(painter, canvas, input); });
        ASSERT_FALSE(texts.empty());
        QStringList faults = pageFaults(texts, dots.width());
        // Captions wrap to a second line rather than shrink below 6 pt; nothing else on the
        // page is smaller either.
        for (const test::RecordedText& t : texts)
            if (t.font.pointSizeF() < 6.0 - 1e-9)
                faults << QStringLiteral("\"%1\" at %2 pt").arg(t.text).arg(t.font.pointSizeF());
        EXPECT_TRUE(faults.isEmpty()) << (landscape ? "landscape" : "portrait") << ":\n"
                                      << joined(faults);
    }

    // Only one job is printed, after both orientations have been measured, so its file is that of
    // job 1.
    ASSERT_TRUE(PrintGraphPage(test::printServices(m_dialogs, m_printer), nullptr, input));
    const QStringList pdf = pdfFaults(test::readPdfText(m_printer.jobPath(1)));
    EXPECT_TRUE(pdf.isEmpty()) << joined(pdf);
}

// Four channel counts, two kinds of names and four sample counts make 32 cases, and both tests run
// on each of them.
std::vector<Case> cases() {
    std::vector<Case> all;
    for (int channels = 1; channels <= 4; ++channels)
        for (bool longNames : {false, true})
            for (int samples : {2, 4, 6, 120})
                all.push_back({channels, longNames, samples});
    return all;
}

INSTANTIATE_TEST_SUITE_P(Pages, PrintTextLayout, ::testing::ValuesIn(cases()));

} // namespace
