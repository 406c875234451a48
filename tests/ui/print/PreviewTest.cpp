// The report and graph previews: paging, scrolling, what the canvas shows, printing, and the
// controls they share.
#include "PdfPrinter.h"
#include "core/print/PrintUnits.h"
#include "core/state/User.h"
#include "support/core/PdfText.h"
#include "support/core/PrintDataset.h"
#include "support/core/QtPrinters.h"
#include "support/ui/ScriptedDialogs.h"
#include "ui/print/PageCanvas.h"
#include "ui/print/frmDataView.h"
#include "ui/print/frmGraphView.h"

#include <QComboBox>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace korvalo;

namespace {

// Captures the start by value and reads user() at each call, so a source can outlive the call that
// made it.
ChartSource chartStartingAt(int32_t start) {
    return [start] {
        print::ChartWindow chart = print::chartWindowOf(user(), start);
        return chart;
    };
}

// The words the canvas shows, read back from a PDF of the widget's own painting.
QStringList canvasWords(QWidget& canvas, const QString& folder) {
    // The file is written into the caller's folder, which must exist until this returns.
    const QString path = folder + QStringLiteral("/canvas.pdf");
    {
        // The inner block ends the painter and then the writer, which completes the file. Without
        // it pdftotext would read an unfinished PDF.
        QPdfWriter writer(path);
        QPainter painter(&writer);
        canvas.render(&painter);
    }
    QProcess process;
    // The dash sends the text to standard output. If the tool cannot be started, the output is
    // empty and so is the list of words.
    process.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    process.waitForFinished(30000);
    // Splitting at white space breaks a text with spaces into several words, so the tests look for
    // single words.
    return QString::fromUtf8(process.readAllStandardOutput())
        .split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
}

// Holds the preview in a pointer because the dataset has to be loaded before the window is built,
// and each test loads its own. The window is declared last and so destroyed first, while the
// dialogs and the printer behind its services still exist.
class ReportPreviewTest : public ::testing::Test {
protected:
    void SetUp() override { resetUser(); }

    // Start is the first sample of the chart window. Calling this loads the dataset again and
    // replaces the open window.
    void open(int channels, int samples, int32_t start = 0) {
        test::loadPrintDataset(channels, samples);
        m_view = std::make_unique<frmDataView>(m_services, chartStartingAt(start));
        m_view->show();
    }
    // Looks the button up by its object name and gives null when there is none.
    QPushButton* button(const char* name) const {
        return m_view->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    int canvasTop() const { return m_view->canvas()->y(); }
    // The y at which the bottom edge of the page meets that of the viewport. A page 1100 pixels
    // high in a viewport of 600 gives -500.
    int bottomTop() const { return -(m_view->canvas()->height() - m_view->viewport()->height()); }

    test::ScriptedDialogs m_dialogs;
    test::PdfPrinter m_printer;
    AppServices m_services = test::printServices(m_dialogs, m_printer);
    std::unique_ptr<frmDataView> m_view;
};

// With a single page, both buttons must leave page 1 showing.
TEST_F(ReportPreviewTest, OnePageReportListsOnePageAndItsButtonsDoNothing) {
    open(1, 50);
    EXPECT_EQ(m_view->windowTitle(), QStringLiteral("Report Preview"));
    EXPECT_EQ(m_view->Print_Pages, 1);
    EXPECT_EQ(m_view->pageList()->count(), 1);
    EXPECT_EQ(m_view->pageList()->currentText(), QStringLiteral("1"));
    button("cmdNextPage")->click();
    button("cmdPrevPage")->click();
    EXPECT_EQ(m_view->currentPage(), 1);
    EXPECT_TRUE(m_view->canvas()->isVisible());
    // One A4 page at the screen's resolution.
    EXPECT_EQ(m_view->canvas()->width(), twipsToPixelsX(*m_view, 210 * print::kTwipsPerMm));
    EXPECT_EQ(m_view->canvas()->height(), twipsToPixelsY(*m_view, 297 * print::kTwipsPerMm));
}

// Two clicks lead from page 1 to page 3, and a third one changes nothing. The page list must
// follow the buttons as well.
TEST_F(ReportPreviewTest, PageButtonsStopAtTheEnds) {
    open(4, 105);
    ASSERT_EQ(m_view->Print_Pages, 3);
    EXPECT_EQ(m_view->Print_Len, 105);
    EXPECT_EQ(m_view->onepagerow, 47);
    EXPECT_EQ(m_view->pageList()->itemText(1), QStringLiteral("2")); // plain digits
    button("cmdNextPage")->click();
    button("cmdNextPage")->click();
    EXPECT_EQ(m_view->currentPage(), 3);
    EXPECT_EQ(m_view->pageList()->currentText(), QStringLiteral("3"));
    button("cmdNextPage")->click();
    EXPECT_EQ(m_view->currentPage(), 3);
    button("cmdPrevPage")->click();
    EXPECT_EQ(m_view->currentPage(), 2);
    EXPECT_EQ(m_view->pageList()->currentText(), QStringLiteral("2"));
}

// The page buttons take the bar's position over to the new page, unlike a choice from the page
// list.
TEST_F(ReportPreviewTest, ScrollingMovesThePageAndTheNextPageFollowsTheBar) {
    open(4, 105);
    EXPECT_EQ(canvasTop(), 0);
    m_view->scrollBar()->setValue(10);
    EXPECT_EQ(canvasTop(), bottomTop());
    button("cmdNextPage")->click();
    EXPECT_EQ(m_view->currentPage(), 2);
    EXPECT_EQ(canvasTop(), bottomTop()) << "shown scrolled to its bottom as well";
    m_view->scrollBar()->setValue(4);
    // Positions 1 to 10 make nine steps, and 4 is three steps from the top. Multiplying before
    // dividing keeps the fraction: -500 gives -166.
    EXPECT_EQ(canvasTop(), bottomTop() * 3 / 9);
}

// The argument is the index in the page list, which starts at 0, so 2 means page 3. Each page
// comes back at the offset it was left with.
TEST_F(ReportPreviewTest, ChoosingAPageKeepsThatPagesOwnOffset) {
    open(4, 105);
    m_view->scrollBar()->setValue(10); // page 1 at its bottom
    m_view->txtPage_Click(2);          // page 3, never scrolled
    EXPECT_EQ(m_view->currentPage(), 3);
    EXPECT_EQ(canvasTop(), 0);
    m_view->txtPage_Click(0);
    EXPECT_EQ(m_view->currentPage(), 1);
    EXPECT_EQ(canvasTop(), bottomTop());
}

TEST_F(ReportPreviewTest, AnyPageOfALongReportCanBeShown) {
    open(1, 22800); // 50 + 399 * 57 + 7 rows: 401 pages
    ASSERT_EQ(m_view->Print_Pages, 401);
    EXPECT_EQ(m_view->pageList()->count(), 401);
    // Index 349 is page 350.
    m_view->txtPage_Click(349);
    EXPECT_EQ(m_view->currentPage(), 350);
    QTemporaryDir folder;
    const QStringList words = canvasWords(*m_view->canvas(), folder.path());
    // Page 350 starts with row (350 - 2) * 57 + 50 + 1 and carries its number.
    EXPECT_TRUE(words.contains(QStringLiteral("19887")));
    // A page after the first holds 57 rows, so this one ends at 19887 + 56 = 19943, and 19944
    // belongs to the next page.
    EXPECT_TRUE(words.contains(QStringLiteral("19943")));
    EXPECT_FALSE(words.contains(QStringLiteral("19944")));
    EXPECT_EQ(words.last(), QStringLiteral("350"));
}

// Sample 0 is at 14:00:00 and sample 100 at 15:40:00, which is 100 minutes later, so the samples
// lie a minute apart.
TEST_F(ReportPreviewTest, TheCanvasShowsTheChartWindowFromItsStart) {
    open(2, 300, 100);
    user().ViewCount = 40;
    // The window is built again after ViewCount has changed, so that it opens on 40 samples from
    // number 100.
    m_view = std::make_unique<frmDataView>(m_services, chartStartingAt(100));
    m_view->show();
    QTemporaryDir folder;
    const QStringList words = canvasWords(*m_view->canvas(), folder.path());
    EXPECT_TRUE(words.contains(QStringLiteral("Length:")));
    EXPECT_TRUE(words.contains(QStringLiteral("15:40:00"))) << "sample 100";
    EXPECT_FALSE(words.contains(QStringLiteral("14:00:00"))) << "sample 0 is not in the window";
}

TEST_F(ReportPreviewTest, PrintButtonPrintsTheWholeReportOnce) {
    open(4, 105);
    // The printer is turned to landscape on purpose: the report must still come out 210 mm wide.
    m_printer.setLandscape(true);
    button("cmdPrint")->click();
    ASSERT_EQ(m_printer.jobsStarted(), 1);
    const test::PdfText pdf = test::readPdfText(m_printer.jobPath(1));
    EXPECT_EQ(pdf.pages, 3);
    EXPECT_NEAR(pdf.pageWidthMm, 210.0, 0.1) << "the report is printed in portrait";
    EXPECT_TRUE(m_dialogs.messages().isEmpty());
}

// The output path lies in a folder that does not exist. The print must give one message, leave the
// window open and not create the file.
TEST(ReportPreviewErrors, AFileThatCannotBeWrittenIsReportedAndThePreviewStays) {
    resetUser();
    test::ScriptedDialogs dialogs;
    test::PdfPrinter printer(test::PdfPrinter::Fault::UnwritableFile);
    const AppServices services = test::printServices(dialogs, printer);
    test::loadPrintDataset(1, 20);
    frmDataView view(services, chartStartingAt(0));
    view.show();
    view.cmdPrint_Click();
    EXPECT_EQ(dialogs.messages(), QStringList{"Default Printer Error"});
    EXPECT_TRUE(view.isVisible());
    EXPECT_FALSE(QFile::exists(printer.folder() + QStringLiteral("/missing/folder/job.pdf")));
}

// Loads the dataset and the channels to print before the test builds its window, since the tests
// set the printer's orientation first where they need to.
class GraphPreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetUser();
        test::loadPrintDataset(2, 40);
        user().PrintChannel = {0, 1, 1, 0, 0};
    }
    test::ScriptedDialogs m_dialogs;
    test::PdfPrinter m_printer;
    AppServices m_services = test::printServices(m_dialogs, m_printer);
};

TEST_F(GraphPreviewTest, PortraitCanvasOpensScrolledToTheMiddle) {
    frmGraphView view(m_services, chartStartingAt(0));
    view.show();
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Graph Preview"));
    PageCanvas* canvas = view.canvas();
    EXPECT_EQ(canvas->width(), twipsToPixelsX(view, 210 * print::kTwipsPerMm));
    EXPECT_EQ(canvas->height(), twipsToPixelsY(view, 297 * print::kTwipsPerMm));
    EXPECT_EQ(view.horizontalBar()->value(), 5);
    // The distance the page can move sideways: what the viewport does not show, plus the width of
    // the vertical bar and a margin of 80 twips.
    const int travel = canvas->width() - view.viewport()->width() + view.verticalBar()->width() +
                       twipsToPixelsX(view, 80);
    // Position 5 is four of the nine steps. A travel of 450 pixels would put the page at -200.
    EXPECT_EQ(canvas->x(), -travel * 4 / 9);
    view.verticalBar()->setValue(10);
    const int hbar = view.horizontalBar()->height();
    // The bar's height cancels out, which leaves the viewport height minus the canvas height: the
    // page's bottom edge meets the viewport's. At position 1 the page instead starts one bar
    // height down.
    EXPECT_EQ(canvas->y(), hbar - (canvas->height() - view.viewport()->height() + hbar));
    view.verticalBar()->setValue(1);
    EXPECT_EQ(canvas->y(), hbar);
}

// The orientation is set before the window is built. Width and height change places, and the
// horizontal bar opens at its first position instead of the middle.
TEST_F(GraphPreviewTest, LandscapePrinterGivesALandscapeCanvas) {
    m_printer.setLandscape(true);
    frmGraphView view(m_services, chartStartingAt(0));
    view.show();
    EXPECT_EQ(view.canvas()->width(), twipsToPixelsX(view, 297 * print::kTwipsPerMm));
    EXPECT_EQ(view.canvas()->height(), twipsToPixelsY(view, 210 * print::kTwipsPerMm));
    EXPECT_EQ(view.horizontalBar()->value(), 1);
}

TEST_F(GraphPreviewTest, CanvasShowsTheGraphAndPrintWritesOneJob) {
    frmGraphView view(m_services, chartStartingAt(0));
    view.show();
    QTemporaryDir folder;
    const QStringList words = canvasWords(*view.canvas(), folder.path());
    // The full-width colon is not white space, so the label and the first word of the title are
    // read back as one word.
    EXPECT_TRUE(words.contains(QStringLiteral("Title：Cold")));
    EXPECT_TRUE(words.contains(QStringLiteral("Humidity")));
    view.findChild<QPushButton*>(QStringLiteral("cmdPrint"))->click();
    ASSERT_EQ(m_printer.jobsStarted(), 1);
    EXPECT_EQ(test::readPdfText(m_printer.jobPath(1)).pages, 1);
    EXPECT_TRUE(m_dialogs.messages().isEmpty());
}

// The printer is set to PDF output with an empty file name, and the print must end in the same
// message as a file that cannot be written.
TEST(GraphPreviewErrors, NoPrinterIsReportedAndThePreviewStays) {
    resetUser();
    test::ScriptedDialogs dialogs;
    test::PdfPrinter printer(test::PdfPrinter::Fault::NoPrinter);
    const AppServices services = test::printServices(dialogs, printer);
    test::loadPrintDataset(1, 20);
    user().PrintChannel = {0, 1, 0, 0, 0};
    frmGraphView view(services, chartStartingAt(0));
    view.show();
    view.cmdPrint_Click();
    EXPECT_EQ(dialogs.messages(), QStringList{"Default Printer Error"});
    EXPECT_TRUE(view.isVisible());
}

// The controls Tab reaches, in order, from the window itself.
QStringList tabChain(QWidget& window) {
    QStringList names;
    // The focus chain is a ring, so the walk ends when it is back at the window. Widgets that Tab
    // does not stop at are in the ring too and are left out by their focus policy.
    for (QWidget* w = window.nextInFocusChain(); w != &window; w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus)
            names << w->objectName();
    return names;
}

TEST(PreviewWindows, TabGoesThroughTheControlsInTheirOrderAndQuitCloses) {
    resetUser();
    test::ScriptedDialogs dialogs;
    test::PdfPrinter printer;
    const AppServices services = test::printServices(dialogs, printer);
    test::loadPrintDataset(1, 20);
    frmDataView report(services, chartStartingAt(0));
    frmGraphView graph(services, chartStartingAt(0));
    // The expected names are in Tab order, so adding or moving a control in either window means
    // changing its row here.
    const struct {
        QDialog* window;
        QStringList chain;
    } cases[] = {
        {&report, {"cmdPrint", "cmdPrevPage", "cmdNextPage", "txtPage", "Command2"}},
        {&graph, {"cmdPrint", "Command2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window->objectName().toStdString());
        c.window->show();
        EXPECT_EQ(tabChain(*c.window), c.chain);
        // Command2 is the button that closes either window.
        c.window->findChild<QPushButton*>(QStringLiteral("Command2"))->click();
        EXPECT_FALSE(c.window->isVisible());
    }
}

} // namespace
