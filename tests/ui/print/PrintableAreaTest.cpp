// Every printout keeps its words inside the printable area: no word of the PDF's text layer
// within 5 mm of the paper's edges (or within a larger printer margin), and no two words on
// top of each other, for each form with short and long channel names, with and without the
// stamp lines, and the release report with its footer.
#include "PdfPrinter.h"
#include "core/print/AnalysisReportLayout.h"
#include "core/print/ReportLayout.h"
#include "core/state/User.h"
#include "render/print/AnalysisPage.h"
#include "render/print/GraphPage.h"
#include "render/print/ReportPage.h"
#include "render/text/Fonts.h"
#include "support/core/PdfText.h"
#include "support/core/PrintDataset.h"
#include "support/core/QtPrinters.h"
#include "support/ui/ScriptedDialogs.h"
#include "ui/print/PrintOperations.h"
#include "ui/print/ReleaseReportSource.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace korvalo;

namespace {

// Prints each form to a PDF, reads the text layer back as word boxes in millimetres and reports
// words that enter a margin or cover each other. loadCase fills the global user() data, the input
// builders read it, and faultsOf judges the result, so loadCase has to run before a page is drawn.
// PrintableArea goes through the print operations with their services and a PDF printer.
// PrinterMargin skips both and calls the page drawing functions on a QPdfWriter with wider
// margins.
constexpr double kEdgeMm = 5.0;
constexpr double kSlackMm = 0.15; // rounding of word boxes

// The two graph forms share one print path in printCase and differ only in the printer's
// orientation.
enum class Form { Sheet, PortraitGraph, LandscapeGraph, Analysis, Release };

struct Case {
    // Becomes the suffix of the test's name, so it has to be unique in its table and made of
    // letters, digits or underscores.
    const char* name;
    Form form;
    // From 1 to 4: loadCase has four names and units and sets four print slots.
    int channels;
    bool longNames;
    bool stamp;
    int samples;
};

// GoogleTest finds this overload through the namespace of Case and shows the name in messages
// instead of the struct's raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// The reset comes first because user() is shared by the tests of one process and the lines below
// set only parts of it. Of the case only channels, samples and longNames are read here; form and
// stamp are left to the caller.
void loadCase(const Case& c) {
    resetUser();
    test::loadPrintDataset(c.channels, c.samples);
    static const char* const names[] = {"Door Probe Temperature", "Relative Humidity",
                                        "Cold Room Air Temperature", "Evaporator Coil Probe"};
    // The first unit is the single character U+2103, the others a degree sign followed by a C, so
    // both spellings get printed.
    static const char* const units[] = {"\u2103", "%RH", "\u00B0C", "\u00B0C"};
    for (int k = 0; k < c.channels; ++k) {
        if (c.longNames) {
            user().ChannelInfo[size_t(k)].Name = QString::fromUtf8(names[k]);
            user().ChannelInfo[size_t(k)].Unit = QString::fromUtf8(units[k]);
        }
        // The widest scale texts.
        user().ChartMax[size_t(k)] = 120.0f;
        user().ChartMin[size_t(k)] = -40.0f;
    }
    // Mixes four CJK characters with Latin text, so one title needs glyphs of both scripts.
    if (c.longNames)
        user().DataTitle =
            QString::fromUtf8("\u6E29\u5EA6\u8BB0\u5F55 of the north cold room store");
    // Slots count from 1 while the channel arrays count from 0: with two channels, slots 1 and 2
    // are on, 3 and 4 are off, and slot 0 is not touched.
    for (int slot = 1; slot <= 4; ++slot)
        user().PrintChannel[size_t(slot)] = slot <= c.channels ? 1 : 0;
    // Limits the curves cross: the release report then has a verdict's reasons and excursions.
    for (int k = 0; k < c.channels; ++k) {
        // The band is 6 wide and moves up by 10 per channel: 17 to 23 for the first, 47 to 53 for
        // the fourth.
        user().AnalysisLimits[size_t(k)].high = 23.0 + 10.0 * k;
        user().AnalysisLimits[size_t(k)].low = 17.0 + 10.0 * k;
    }
}

// Both hashes are runs of 64 characters without a blank, the length of a SHA-256 in hex, so each
// is one very long word on the page. Different letters tell the two apart.
const OutputStamp kStamp{QString(64, QLatin1Char('d')),
                         QStringLiteral("9 %1 2027-01-03T09:00:00.000Z").arg(QString(64, 'e'))};

// The input points at the global data instead of copying it, so the data must not be reset or
// reloaded before the page is drawn.
print::GraphPageInput graphInput() {
    print::GraphPageInput input;
    input.data = &user();
    input.chart = print::wholeDatasetChart(user());
    input.chart.viewCount = user().ViewCount;
    input.printChannel = user().PrintChannel;
    return input;
}

// The pagination is computed from the counts at the time of the call, so an input built before
// loadCase would not fit the data.
print::ReportInput reportInput() {
    print::ReportInput input;
    input.data = &user();
    input.pagination = print::paginateReport(user().ViewCount, user().ChannelCount);
    return input;
}

// Words that come within `margins` of the paper's edges, and pairs of words that overlap.
QStringList faultsOf(const test::PdfText& pdf, const QMarginsF& margins) {
    // All faults are collected instead of stopping at the first, so one failing run shows
    // everything that is wrong on the pages.
    QStringList faults;
    for (size_t a = 0; a < pdf.words.size(); ++a) {
        const test::PdfWord& w = pdf.words[a];
        // The slack widens the allowed area on each side: with a 5 mm margin a word starting at
        // 4.9 mm passes and one at 4.8 mm is reported. Right and bottom are measured from the page
        // size in the PDF, which covers landscape too.
        if (w.xMin < margins.left() - kSlackMm || w.yMin < margins.top() - kSlackMm ||
            w.xMax > pdf.pageWidthMm - margins.right() + kSlackMm ||
            w.yMax > pdf.pageHeightMm - margins.bottom() + kSlackMm)
            faults << QStringLiteral("\"%1\" on page %2 reaches into the margin: %3 .. %4 mm "
                                     "across, %5 .. %6 mm down")
                          .arg(w.text)
                          .arg(w.page)
                          .arg(w.xMin, 0, 'f', 1)
                          .arg(w.xMax, 0, 'f', 1)
                          .arg(w.yMin, 0, 'f', 1)
                          .arg(w.yMax, 0, 'f', 1);
        // Starting after a compares each pair once and never a word with itself.
        for (size_t b = a + 1; b < pdf.words.size(); ++b) {
            const test::PdfWord& v = pdf.words[b];
            // Two boxes overlap only if they share more than the slack in both directions on the
            // same page. Words at 10 to 20 mm and 19.9 to 30 mm across share 0.1 mm and pass;
            // starting at 19.8 mm, the second would count if the heights overlap as well.
            if (v.page == w.page && w.xMin + kSlackMm < v.xMax && v.xMin + kSlackMm < w.xMax &&
                w.yMin + kSlackMm < v.yMax && v.yMin + kSlackMm < w.yMax)
                faults << QStringLiteral("\"%1\" overlaps \"%2\" on page %3 at %4, %5 mm")
                              .arg(w.text, v.text)
                              .arg(w.page)
                              .arg(w.xMin, 0, 'f', 1)
                              .arg(w.yMin, 0, 'f', 1);
        }
    }
    return faults;
}

class PrintableArea : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        // With a font family missing, the words would be set in another font and their boxes would
        // say nothing about the real layout. A failure here also keeps the test body from running.
        ASSERT_EQ(text::missingTextFamilies(), QStringList());
        loadCase(GetParam());
    }

    // The case's form printed as the windows print it, to a PDF of the whole sheet.
    test::PdfText printCase() {
        const Case& c = GetParam();
        AppServices services = test::printServices(m_dialogs, m_printer);
        // A case without a stamp still sets the callback, which then returns an empty stamp.
        const OutputStamp stamp = c.stamp ? kStamp : OutputStamp{};
        services.outputStamp = [stamp] { return stamp; };
        // Has to be set before printing starts, as the graph page takes its orientation from the
        // printer and not from its input.
        m_printer.setLandscape(c.form == Form::LandscapeGraph);
        bool printed = false;
        switch (c.form) {
        case Form::Sheet:
            printed = PrintReport(services, nullptr, reportInput());
            break;
        case Form::PortraitGraph:
        case Form::LandscapeGraph:
            printed = PrintGraphPage(services, nullptr, graphInput());
            break;
        case Form::Analysis:
            printed = PrintAnalysisReport(services, nullptr, print::analysisReportInputOf(user()));
            break;
        case Form::Release: {
            // The release form takes three steps: the services make the report, the report gives
            // the page input, and the input is printed.
            const auto made = windowReleaseReport(services, windowReleaseChoice(nullptr));
            printed = PrintReleaseReport(services, nullptr, print::releaseReportInputOf(*made));
            break;
        }
        }
        // An ASSERT would not compile here, because it returns without a value and this function
        // returns one.
        EXPECT_TRUE(printed);
        // Jobs are numbered from 1, so the count of started jobs is also the number of the latest
        // one.
        return test::readPdfText(m_printer.jobPath(m_printer.jobsStarted()));
    }

    test::ScriptedDialogs m_dialogs;
    test::PdfPrinter m_printer;
};

TEST_P(PrintableArea, NoWordNearTheEdgesAndNoneOverlapping) {
    const test::PdfText pdf = printCase();
    // A PDF without text has no faults and would pass the check below without proving anything.
    ASSERT_FALSE(pdf.words.empty());
    const QStringList faults = faultsOf(pdf, QMarginsF(kEdgeMm, kEdgeMm, kEdgeMm, kEdgeMm));
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// The two flags are longNames and then stamp. Every stamped row has long names as well, so the
// stamp lines meet the fullest pages.
const Case kCases[] = {
    {"SheetShortNames", Form::Sheet, 1, false, false, 6},
    {"SheetLongNames", Form::Sheet, 4, true, false, 120},
    {"SheetStamped", Form::Sheet, 4, true, true, 120},
    {"PortraitGraphShortNames", Form::PortraitGraph, 2, false, false, 30},
    {"PortraitGraphLongNames", Form::PortraitGraph, 4, true, false, 120},
    {"PortraitGraphStamped", Form::PortraitGraph, 4, true, true, 120},
    {"LandscapeGraphShortNames", Form::LandscapeGraph, 4, false, false, 30},
    {"LandscapeGraphLongNames", Form::LandscapeGraph, 4, true, false, 120},
    {"LandscapeGraphStamped", Form::LandscapeGraph, 4, true, true, 120},
    {"LandscapeGraphOneChannel", Form::LandscapeGraph, 1, true, true, 5},
    {"AnalysisShortNames", Form::Analysis, 2, false, false, 30},
    {"AnalysisLongNames", Form::Analysis, 4, true, false, 120},
    {"AnalysisStamped", Form::Analysis, 4, true, true, 120},
    {"ReleaseShortNames", Form::Release, 2, false, false, 30},
    {"ReleaseLongNames", Form::Release, 4, true, false, 1500},
};

INSTANTIATE_TEST_SUITE_P(Forms, PrintableArea, ::testing::ValuesIn(kCases),
                         [](const auto& instance) { return std::string(instance.param.name); });

// A printer whose printable margin is wider than 5 mm (a quarter inch, the widest that common
// printers report) draws from the corner of its printable area: the words stay inside that
// area on every side, the page's foot moving up as far as it has to.
struct MarginCase {
    const char* name;
    QPageLayout::Orientation orientation;
    // Called with a painter already open on the first page and with the metrics of that page.
    std::function<void(QPainter&, const print::CanvasMetrics&)> draw;
};

class PrinterMargin : public ::testing::TestWithParam<MarginCase> {};

TEST_P(PrinterMargin, WordsStayInsideTheWiderPrintableArea) {
    // Only the channel count, the long names and the sample count matter here. The form and the
    // stamp flag have no effect in this suite, since each draw function picks its own page and
    // sets its own stamp.
    loadCase({"", Form::PortraitGraph, 4, true, true, 120});
    constexpr double kMarginMm = 6.35;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("margins.pdf"));
    {
        // The block ends the painter and then the writer before the file is read; until then the
        // PDF is not complete.
        QPdfWriter writer(path);
        writer.setResolution(1200);
        // The layout is set before the painter opens, because painting starts the first page and
        // the metrics are taken from the same writer.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), GetParam().orientation,
                                         QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                         QPageLayout::Millimeter));
        QPainter painter(&writer);
        GetParam().draw(painter, print::CanvasMetrics::of(writer));
    }
    const QStringList faults =
        faultsOf(test::readPdfText(path), QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm));
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// Draws the first page only; the sheet's later pages are covered by the PrintableArea cases.
void drawSheet(QPainter& painter, const print::CanvasMetrics& canvas) {
    print::ReportInput input = reportInput();
    input.stamp = kStamp;
    print::drawReportFirstPage(painter, canvas, input);
}

void drawStampedGraph(QPainter& painter, const print::CanvasMetrics& canvas) {
    print::GraphPageInput input = graphInput();
    input.stamp = kStamp;
    print::drawGraphPage(painter, canvas, input);
}

void drawGraph(QPainter& painter, const print::CanvasMetrics& canvas) {
    print::drawGraphPage(painter, canvas, graphInput());
}

// Makes the report straight from the data and its limits, without services or a window. The
// stamp's anchor goes in as part of the report's source, not as a stamp on the input.
void drawRelease(QPainter& painter, const print::CanvasMetrics& canvas) {
    const auto made = report::makeReleaseReport(
        viewOf(user()), analysis::customProfile(user().AnalysisLimits), {},
        {QStringLiteral("series"), {7}, kStamp.anchor, QStringLiteral("North wall")},
        QStringLiteral("2027-01-03T11:22:16Z"), 83.144);
    const print::ReleaseReportInput input = print::releaseReportInputOf(*made);
    for (int page = 1; page <= int(input.pages.size()); ++page) {
        // The painter already stands on page one, so a new page is started only from the second
        // on. The cast holds because the test opens the painter on a QPdfWriter, which is a
        // QPagedPaintDevice.
        if (page > 1)
            static_cast<QPagedPaintDevice*>(painter.device())->newPage();
        print::drawReleasePage(painter, canvas, input, page);
    }
}

void drawAnalysis(QPainter& painter, const print::CanvasMetrics& canvas) {
    print::AnalysisReportInput input = print::analysisReportInputOf(user());
    input.stamp = kStamp;
    print::drawAnalysisPage(painter, canvas, input, 1);
}

// The landscape graph runs with and without the stamp, since the stamp lines take room at the foot
// of the lower page.
INSTANTIATE_TEST_SUITE_P(
    Forms, PrinterMargin,
    ::testing::Values(MarginCase{"Sheet", QPageLayout::Portrait, drawSheet},
                      MarginCase{"PortraitGraph", QPageLayout::Portrait, drawStampedGraph},
                      MarginCase{"LandscapeGraph", QPageLayout::Landscape, drawGraph},
                      MarginCase{"StampedLandscapeGraph", QPageLayout::Landscape, drawStampedGraph},
                      MarginCase{"Analysis", QPageLayout::Portrait, drawAnalysis},
                      MarginCase{"Release", QPageLayout::Portrait, drawRelease}),
    [](const auto& instance) { return std::string(instance.param.name); });

} // namespace
