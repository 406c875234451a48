/*
 * Shows one of three reports page by page on a single canvas and prints it on request. activate()
 * lays the chosen report out, fills the page list and installs the drawer; from then on,
 * m_currentPage decides what drawPage() paints. The page buttons, the page list and the scroll bar
 * meet in showPage() and applyScrollRule(), which share the vertical offsets in m_pageTops.
 * Printing reuses the input that the preview draws from, with the text turned black.
 */
#include "ui/print/frmDataView.h"

#include "core/print/PrintUnits.h"
#include "core/report/ReportMetadata.h"
#include "core/state/User.h"
#include "ui/print/PageCanvas.h"
#include "ui/print/PageScrollInput.h"
#include "ui/print/PreviewLayout.h"
#include "ui/print/PrinterChoice.h"
#include "ui/print/ReleaseReportSource.h"
#include "ui/shell/AppServices.h"

#include <QComboBox>
#include <QFont>
#include <QPushButton>
#include <QScrollBar>

namespace korvalo {

namespace {

constexpr PreviewFrame kFrame{
    {630, 105, 405, 405},   // cmdPrint
    {4320, 105, 1005, 405}, // Command2
    {-45, 585, 9060, 7305}, // Picture2
    {8685, 0, 330, 7260},   // VScroll1
};
constexpr TwipRect kPrevButton{1725, 105, 315, 405};
constexpr TwipRect kNextButton{2085, 105, 315, 405};
constexpr TwipRect kPageList{2580, 180, 1380, 315};
// A4 in portrait, 210 by 297 mm, in the twips that the canvas is sized in.
constexpr double kPageWidthTwips = 210 * print::kTwipsPerMm;
constexpr double kPageHeightTwips = 297 * print::kTwipsPerMm;

QPushButton* boldButton(const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    QFont font = button->font();
    font.setBold(true);
    button->setFont(font);
    return button;
}

} // namespace

frmDataView::frmDataView(const AppServices& services, ChartSource chart, QWidget* parent,
                         Report report)
    : PreviewWindow(services, std::move(chart), parent, QStringLiteral("frmDataView"),
                    QStringLiteral("Report Preview"), kFrame),
      m_report(report) {
    m_cmdPrevPage = boldButton(QStringLiteral("<"), this);
    m_cmdPrevPage->setObjectName(QStringLiteral("cmdPrevPage"));
    m_cmdPrevPage->setToolTip(QStringLiteral("Prev page"));
    m_cmdNextPage = boldButton(QStringLiteral(">"), this);
    m_cmdNextPage->setObjectName(QStringLiteral("cmdNextPage"));
    m_cmdNextPage->setToolTip(QStringLiteral("Next page"));
    m_txtPage = new QComboBox(this);
    m_txtPage->setObjectName(QStringLiteral("txtPage"));
    // Hidden until activate() has paginated the report and installed the drawer.
    canvas()->hide();
    // The page controls sit between the print and the Quit button, for the Tab key too.
    setTabOrder(printButton(), m_cmdPrevPage);
    setTabOrder(m_cmdPrevPage, m_cmdNextPage);
    setTabOrder(m_cmdNextPage, m_txtPage);

    // The page list keeps its arrows for choosing a page.
    pageInput().watch(m_cmdPrevPage);
    pageInput().watch(m_cmdNextPage);

    placeAtTwips(*m_cmdPrevPage, kPrevButton);
    placeAtTwips(*m_cmdNextPage, kNextButton);
    placeAtTwips(*m_txtPage, kPageList);

    connect(printButton(), &QPushButton::clicked, this, &frmDataView::cmdPrint_Click);
    connect(m_cmdNextPage, &QPushButton::clicked, this, &frmDataView::cmdNextPage_Click);
    connect(m_cmdPrevPage, &QPushButton::clicked, this, &frmDataView::cmdPrevPage_Click);
    // The activated signal comes only from the operator's own pick, so showPage() can set the
    // index without coming back through txtPage_Click().
    connect(m_txtPage, &QComboBox::activated, this, &frmDataView::txtPage_Click);
    connect(verticalBar(), &QScrollBar::valueChanged, this, &frmDataView::VScroll1_Change);
}

frmDataView::~frmDataView() = default;

// A release choice must be set before this runs: the release report is built here, and printing
// does not build it again.
void frmDataView::activate() {
    // Layout, done once: the viewport fills the window below its top edge.
    fillViewport();
    placeVerticalBar(0);

    const UserRecord& u = user();
    // The preview shows the stamp the printout will carry.
    if (services().outputStamp)
        m_stamp = services().outputStamp();
    // The sheet's pagination is computed for every kind of report; the other two then replace
    // Print_Pages with their own page count.
    const print::ReportPagination pagination = print::paginateReport(u.ViewCount, u.ChannelCount);
    Print_Len = pagination.Print_Len;
    onepagerow = pagination.onepagerow;
    Print_Pages = pagination.Print_Pages;
    if (m_report == Report::Analysis) {
        m_analysis = print::analysisReportInputOf(u);
        m_analysis.stamp = m_stamp;
        Print_Pages = static_cast<int16_t>(m_analysis.pages.size());
    } else if (m_report == Report::Release) {
        m_release = windowReleaseReport(services(), m_releaseChoice);
        m_releasePages = print::releaseReportInputOf(*m_release);
        Print_Pages = static_cast<int16_t>(m_releasePages.pages.size());
    }

    canvas()->setSizeTwips(kPageWidthTwips, kPageHeightTwips);
    canvas()->move((viewport()->width() - canvas()->width()) / 2, 0);
    // One offset per page, page n at index n - 1, each starting at the top edge.
    m_pageTops.assign(size_t(std::max<int>(Print_Pages, 0)), 0);
    m_txtPage->clear();
    for (int page = 1; page <= Print_Pages; ++page)
        m_txtPage->addItem(QString::number(page));
    verticalBar()->raise();

    m_currentPage = 1;
    m_txtPage->setCurrentIndex(0);
    canvas()->setDrawer([this](QPainter& painter, const print::CanvasMetrics& metrics) {
        drawPage(painter, metrics);
    });
    canvas()->show();

    PrinterChoice& choice = *services().printer;
    // This changes the printer choice that the print jobs use too, so opening this preview leaves
    // it in portrait on A4.
    choice.setLandscape(false);
    choice.setPaperA4();
}

void frmDataView::drawPage(QPainter& painter, const print::CanvasMetrics& metrics) {
    if (m_report == Report::Release) {
        // The colour is read at each drawing, so the text follows a changed palette.
        m_releasePages.text = canvas()->palette().color(QPalette::Text);
        print::drawReleasePage(painter, metrics, m_releasePages, m_currentPage);
        return;
    }
    if (m_report == Report::Analysis) {
        m_analysis.text = canvas()->palette().color(QPalette::Text);
        print::drawAnalysisPage(painter, metrics, m_analysis, m_currentPage);
        return;
    }
    const print::ReportInput input = reportInput();
    if (m_currentPage == 1)
        print::drawReportFirstPage(painter, metrics, input);
    else
        print::drawReportPage(painter, metrics, input, m_currentPage);
}

// The input points to the record instead of copying it, so it is built afresh for each drawing or
// print and not kept. Without a chart source the report starts at sample 0.
print::ReportInput frmDataView::reportInput() const {
    print::ReportInput input;
    input.data = &shown();
    input.start = chart() ? chart()().start : 0;
    input.pagination = {Print_Len, onepagerow, Print_Pages};
    input.text = canvas()->palette().color(QPalette::Text);
    input.stamp = m_stamp;
    return input;
}

// Expects a page from 1 to Print_Pages, which the click handlers check. It restores the page's
// stored offset; the page buttons then override that through applyScrollRule().
void frmDataView::showPage(int page) {
    m_currentPage = page;
    m_txtPage->setCurrentIndex(page - 1);
    canvas()->move(canvas()->x(), m_pageTops[size_t(page - 1)]);
    canvas()->update();
}

void frmDataView::applyScrollRule() {
    // Page 0 means that activate() has not got as far as choosing a page, and there is no offset
    // to store.
    if (m_currentPage < 1)
        return;
    const int value = verticalBar()->value();
    // Nine equal steps cover the hidden part of the page. With a canvas of 1100 pixels and a
    // viewport of 500, value 1 gives 0, value 4 gives -600 * 3 / 9 = -200 and value 10 gives -600.
    // Multiplying before dividing keeps the integer result from losing more than the last
    // fraction.
    const int top = -(canvas()->height() - viewport()->height()) * (value - 1) / 9;
    m_pageTops[size_t(m_currentPage - 1)] = top;
    canvas()->move(canvas()->x(), top);
}

void frmDataView::cmdNextPage_Click() {
    if (m_currentPage < 1 || m_currentPage >= Print_Pages)
        return;
    // A page reached by button takes the scroll bar's present position, unlike one picked from the
    // list.
    showPage(m_currentPage + 1);
    applyScrollRule();
}

void frmDataView::cmdPrevPage_Click() {
    if (m_currentPage <= 1)
        return;
    showPage(m_currentPage - 1);
    applyScrollRule();
}

void frmDataView::txtPage_Click(int index) {
    if (index < 0 || index >= Print_Pages)
        return;
    // The chosen page keeps the vertical offset it was last shown with.
    showPage(index + 1);
}

void frmDataView::VScroll1_Change(int) {
    applyScrollRule();
}

// Each branch prints a copy of the preview's input, so the screen keeps its own text colour, and
// writes the audit entry only when the job has succeeded.
void frmDataView::cmdPrint_Click() {
    if (m_report == Report::Release) {
        print::ReleaseReportInput input = m_releasePages;
        input.text = Qt::black;
        // The pages, the XMP packet and the audit entry all derive from m_release, so they
        // describe the same report even if the state record has changed since activation.
        if (PrintReleaseReport(services(), this, input,
                               report::reportXmpPacket(m_release->content.metadata)))
            auditReleaseReport(services(), m_release->content.metadata, 1);
        return;
    }
    if (m_report == Report::Analysis) {
        print::AnalysisReportInput input = m_analysis;
        input.text = Qt::black;
        if (PrintAnalysisReport(services(), this, input))
            auditPrint(services(), QStringLiteral("analysis"));
        return;
    }
    print::ReportInput input = reportInput();
    input.text = Qt::black; // paper, whatever the screen's colours are
    if (PrintReport(services(), this, input))
        auditPrint(services(), QStringLiteral("sheet"));
}

} // namespace korvalo
