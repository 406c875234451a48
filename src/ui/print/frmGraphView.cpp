#include "ui/print/frmGraphView.h"

#include "core/analysis/Fahrenheit.h"
#include "core/print/PrintUnits.h"
#include "ui/print/PageCanvas.h"
#include "ui/print/PreviewLayout.h"
#include "ui/print/PrinterChoice.h"
#include "ui/shell/AppServices.h"

#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>

namespace korvalo {

namespace {

constexpr TwipRect kPrintButton{270, 135, 405, 405};
constexpr TwipRect kQuitButton{2115, 135, 1005, 405};
constexpr TwipRect kViewport{0, 630, 9060, 7305};
constexpr TwipRect kHorizontalBar{0, 0, 9015, 375};
constexpr TwipRect kVerticalBar{8685, 0, 330, 7260};
constexpr double kScrollBarInset = 80; // twips between the vertical bar and the viewport's edge
constexpr double kLongSideTwips = 297 * print::kTwipsPerMm;
constexpr double kShortSideTwips = 210 * print::kTwipsPerMm;
// A portrait page opens scrolled to the middle of its width.
constexpr int kPortraitStartColumn = 5;

} // namespace

frmGraphView::frmGraphView(const AppServices& services, ChartSource chart, QWidget* parent)
    : QDialog(parent), m_services(services), m_chart(std::move(chart)),
      m_shown(std::make_unique<analysis::DisplayRecord>(user())) {
    setObjectName(QStringLiteral("frmGraphView"));
    setWindowTitle(QStringLiteral("Graph Preview"));
    setModal(true);

    m_cmdPrint = previewPrintButton(this);
    m_command2 = new QPushButton(QStringLiteral("Quit"), this);
    m_command2->setObjectName(QStringLiteral("Command2"));
    m_picture2 = new QWidget(this);
    m_picture2->setObjectName(QStringLiteral("Picture2"));
    m_pic = new PageCanvas(m_picture2);
    m_pic->setObjectName(QStringLiteral("Pic"));
    m_hscroll = pagePositionBar(Qt::Horizontal, m_picture2, "HScroll1");
    m_vscroll = pagePositionBar(Qt::Vertical, m_picture2, "VScroll1");

    placeAtTwips(*m_cmdPrint, kPrintButton);
    placeAtTwips(*m_command2, kQuitButton);
    placeAtTwips(*m_picture2, kViewport);
    placeAtTwips(*m_hscroll, kHorizontalBar);
    placeAtTwips(*m_vscroll, kVerticalBar);
    resize(previewWindowSize(*this, kViewport.top, kVerticalBar.width, kScrollBarInset));

    connect(m_cmdPrint, &QPushButton::clicked, this, &frmGraphView::cmdPrint_Click);
    connect(m_command2, &QPushButton::clicked, this, &QDialog::close);
    connect(m_hscroll, &QScrollBar::valueChanged, this, &frmGraphView::HScroll1_Change);
    connect(m_vscroll, &QScrollBar::valueChanged, this, &frmGraphView::VScroll1_Change);
}

frmGraphView::~frmGraphView() = default;

void frmGraphView::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!m_activated) {
        m_activated = true;
        activate();
    }
}

void frmGraphView::activate() {
    // Layout, done once: the viewport fills the window below its top edge, the horizontal bar
    // runs along its top, the vertical bar down its right side below it.
    m_picture2->setGeometry(0, m_picture2->y(), width(), height() - m_picture2->y());
    m_hscroll->setGeometry(0, 0, m_picture2->width(), m_hscroll->height());
    const int inset = twipsToPixelsX(*this, kScrollBarInset);
    m_vscroll->setGeometry(m_picture2->width() - m_vscroll->width() - inset, m_hscroll->height(),
                           m_vscroll->width(), m_picture2->height() - m_hscroll->height());
    m_pic->move(0, m_hscroll->height());

    PrinterChoice& choice = *m_services.printer;
    if (choice.landscape()) {
        m_pic->setSizeTwips(kLongSideTwips, kShortSideTwips);
    } else {
        m_pic->setSizeTwips(kShortSideTwips, kLongSideTwips);
        m_hscroll->setValue(kPortraitStartColumn);
    }
    m_hscroll->raise();
    m_vscroll->raise();
    // The preview shows the stamp the printout will carry.
    if (m_services.outputStamp)
        m_stamp = m_services.outputStamp();
    m_pic->setDrawer([this](QPainter& painter, const print::CanvasMetrics& canvas) {
        print::drawGraphPage(painter, canvas, graphInput());
    });
    choice.setPaperA4();
}

print::GraphPageInput frmGraphView::graphInput() const {
    print::GraphPageInput input =
        graphInputOf(m_shown->get(), m_chart ? m_chart() : print::ChartWindow{});
    input.text = m_pic->palette().color(QPalette::Text);
    input.stamp = m_stamp;
    return input;
}

void frmGraphView::HScroll1_Change(int value) {
    const int travel = m_pic->width() - m_picture2->width() + m_vscroll->width() +
                       twipsToPixelsX(*this, kScrollBarInset);
    m_pic->move(-travel * (value - 1) / 9, m_pic->y());
}

void frmGraphView::VScroll1_Change(int value) {
    const int travel = m_pic->height() - m_picture2->height() + m_hscroll->height();
    m_pic->move(m_pic->x(), m_hscroll->height() - travel * (value - 1) / 9);
}

void frmGraphView::cmdPrint_Click() {
    print::GraphPageInput input = graphInput();
    input.text = Qt::black;
    if (PrintGraphPage(m_services, this, input))
        auditPrint(m_services, QStringLiteral("graph"));
}

} // namespace korvalo
