/*
 * Shows the graph page on a canvas shaped like the printer's page and prints it on request.
 * activate() sizes the canvas from the printer's orientation and installs a drawer that builds a
 * new input for each drawing. The two scroll bars move the canvas beneath the viewport, each along
 * its own axis. Printing takes the same input and replaces only the screen's colours.
 */
#include "ui/print/frmGraphView.h"

#include "core/print/PrintUnits.h"
#include "ui/print/PageCanvas.h"
#include "ui/print/PageScrollInput.h"
#include "ui/print/PreviewLayout.h"
#include "ui/print/PrinterChoice.h"
#include "ui/shell/AppServices.h"

#include <QPushButton>
#include <QScrollBar>

namespace korvalo {

namespace {

constexpr PreviewFrame kFrame{
    {270, 135, 405, 405},   // cmdPrint
    {2115, 135, 1005, 405}, // Command2
    {0, 630, 9060, 7305},   // Picture2
    {8685, 0, 330, 7260},   // VScroll1
};
constexpr TwipRect kHorizontalBar{0, 0, 9015, 375};
constexpr double kLongSideTwips = 297 * print::kTwipsPerMm;
constexpr double kShortSideTwips = 210 * print::kTwipsPerMm;
// A portrait page opens scrolled to the middle of its width.
constexpr int kPortraitStartColumn = 5;

} // namespace

frmGraphView::frmGraphView(const AppServices& services, ChartSource chart, QWidget* parent)
    : PreviewWindow(services, std::move(chart), parent, QStringLiteral("frmGraphView"),
                    QStringLiteral("Graph Preview"), kFrame) {
    m_hscroll = pagePositionBar(Qt::Horizontal, viewport(), "HScroll1");
    placeAtTwips(*m_hscroll, kHorizontalBar);
    pageInput().setHorizontal(m_hscroll);

    connect(printButton(), &QPushButton::clicked, this, &frmGraphView::cmdPrint_Click);
    connect(m_hscroll, &QScrollBar::valueChanged, this, &frmGraphView::HScroll1_Change);
    connect(verticalBar(), &QScrollBar::valueChanged, this, &frmGraphView::VScroll1_Change);
}

frmGraphView::~frmGraphView() = default;

void frmGraphView::activate() {
    // Layout, done once: the viewport fills the window below its top edge, the horizontal bar
    // runs along its top, the vertical bar down its right side below it.
    fillViewport();
    m_hscroll->setGeometry(0, 0, viewport()->width(), m_hscroll->height());
    placeVerticalBar(m_hscroll->height());
    canvas()->move(0, m_hscroll->height());

    PrinterChoice& choice = *services().printer;
    // The orientation is only read here, not set: the printout uses the printer's own, and the
    // canvas has to match it.
    if (choice.landscape()) {
        canvas()->setSizeTwips(kLongSideTwips, kShortSideTwips);
    } else {
        canvas()->setSizeTwips(kShortSideTwips, kLongSideTwips);
        // Comes after the canvas is sized, because the change handler works out its travel from
        // the canvas width. With a travel of 450 pixels, value 5 moves the page to -450 * 4 / 9 =
        // -200.
        m_hscroll->setValue(kPortraitStartColumn);
    }
    m_hscroll->raise();
    verticalBar()->raise();
    // The preview shows the stamp the printout will carry.
    if (services().outputStamp)
        m_stamp = services().outputStamp();
    canvas()->setDrawer([this](QPainter& painter, const print::CanvasMetrics& metrics) {
        print::drawGraphPage(painter, metrics, graphInput());
    });
    choice.setPaperA4();
}

// Asks the chart source again on each call, so preview and printout follow the chart as it is
// then. Without a source a default ChartWindow is used.
print::GraphPageInput frmGraphView::graphInput() const {
    print::GraphPageInput input = graphInputOf(shown(), chart() ? chart()() : print::ChartWindow{});
    input.text = canvas()->palette().color(QPalette::Text);
    input.background = canvas()->palette().color(QPalette::Base);
    input.stamp = m_stamp;
    return input;
}

void frmGraphView::HScroll1_Change(int value) {
    // The vertical bar covers part of the viewport, so its width and inset are added to the
    // travel; otherwise the page's right edge would stay hidden behind it.
    const int travel =
        canvas()->width() - viewport()->width() + verticalBar()->width() + scrollBarInset();
    canvas()->move(-travel * (value - 1) / 9, canvas()->y());
}

void frmGraphView::VScroll1_Change(int value) {
    // The page's top rests below the horizontal bar. With a canvas of 1100 pixels, a viewport of
    // 495 and a bar of 25, the travel is 630: value 1 puts the top at 25, and value 10 at -605,
    // where the page's bottom meets the viewport's.
    const int travel = canvas()->height() - viewport()->height() + m_hscroll->height();
    canvas()->move(canvas()->x(), m_hscroll->height() - travel * (value - 1) / 9);
}

void frmGraphView::cmdPrint_Click() {
    print::GraphPageInput input = graphInput();
    input.text = Qt::black;
    input.background = Qt::white;
    if (PrintGraphPage(services(), this, input))
        auditPrint(services(), QStringLiteral("graph"));
}

} // namespace korvalo
