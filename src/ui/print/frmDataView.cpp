#include "ui/print/frmDataView.h"

#include "core/analysis/Fahrenheit.h"
#include "core/print/PrintUnits.h"
#include "ui/print/PageCanvas.h"
#include "ui/print/PreviewLayout.h"
#include "ui/print/PrinterChoice.h"
#include "ui/shell/AppServices.h"

#include <QComboBox>
#include <QFont>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>

namespace korvalo {

namespace {

constexpr TwipRect kPrintButton{630, 105, 405, 405};
constexpr TwipRect kPrevButton{1725, 105, 315, 405};
constexpr TwipRect kNextButton{2085, 105, 315, 405};
constexpr TwipRect kPageList{2580, 180, 1380, 315};
constexpr TwipRect kQuitButton{4320, 105, 1005, 405};
constexpr TwipRect kViewport{-45, 585, 9060, 7305};
constexpr TwipRect kScrollBar{8685, 0, 330, 7260};
constexpr double kScrollBarInset = 80; // twips between the scroll bar and the viewport's edge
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
    : QDialog(parent), m_services(services), m_chart(std::move(chart)), m_report(report),
      m_shown(std::make_unique<analysis::DisplayRecord>(user())) {
    setObjectName(QStringLiteral("frmDataView"));
    setWindowTitle(QStringLiteral("Report Preview"));
    setModal(true);

    m_cmdPrint = previewPrintButton(this);
    m_cmdPrevPage = boldButton(QStringLiteral("<"), this);
    m_cmdPrevPage->setObjectName(QStringLiteral("cmdPrevPage"));
    m_cmdPrevPage->setToolTip(QStringLiteral("Prev page"));
    m_cmdNextPage = boldButton(QStringLiteral(">"), this);
    m_cmdNextPage->setObjectName(QStringLiteral("cmdNextPage"));
    m_cmdNextPage->setToolTip(QStringLiteral("Next page"));
    m_txtPage = new QComboBox(this);
    m_txtPage->setObjectName(QStringLiteral("txtPage"));
    m_command2 = new QPushButton(QStringLiteral("Quit"), this);
    m_command2->setObjectName(QStringLiteral("Command2"));
    m_picture2 = new QWidget(this);
    m_picture2->setObjectName(QStringLiteral("Picture2"));
    m_pic = new PageCanvas(m_picture2);
    m_pic->setObjectName(QStringLiteral("Pic"));
    m_pic->hide();
    m_vscroll = pagePositionBar(Qt::Vertical, m_picture2, "VScroll1");

    placeAtTwips(*m_cmdPrint, kPrintButton);
    placeAtTwips(*m_cmdPrevPage, kPrevButton);
    placeAtTwips(*m_cmdNextPage, kNextButton);
    placeAtTwips(*m_txtPage, kPageList);
    placeAtTwips(*m_command2, kQuitButton);
    placeAtTwips(*m_picture2, kViewport);
    placeAtTwips(*m_vscroll, kScrollBar);
    resize(previewWindowSize(*this, kViewport.top, kScrollBar.width, kScrollBarInset));

    connect(m_cmdPrint, &QPushButton::clicked, this, &frmDataView::cmdPrint_Click);
    connect(m_cmdNextPage, &QPushButton::clicked, this, &frmDataView::cmdNextPage_Click);
    connect(m_cmdPrevPage, &QPushButton::clicked, this, &frmDataView::cmdPrevPage_Click);
    connect(m_txtPage, &QComboBox::activated, this, &frmDataView::txtPage_Click);
    connect(m_vscroll, &QScrollBar::valueChanged, this, &frmDataView::VScroll1_Change);
    connect(m_command2, &QPushButton::clicked, this, &QDialog::close);
}

frmDataView::~frmDataView() = default;

void frmDataView::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!m_activated) {
        m_activated = true;
        activate();
    }
}

void frmDataView::activate() {
    // Layout, done once: the viewport fills the window below its top edge.
    m_picture2->setGeometry(0, m_picture2->y(), width(), height() - m_picture2->y());
    const int inset = twipsToPixelsX(*this, kScrollBarInset);
    m_vscroll->setGeometry(m_picture2->width() - m_vscroll->width() - inset, 0, m_vscroll->width(),
                           m_picture2->height());

    const UserRecord& u = user();
    // The preview shows the stamp the printout will carry.
    if (m_services.outputStamp)
        m_stamp = m_services.outputStamp();
    const print::ReportPagination pagination = print::paginateReport(u.ViewCount, u.ChannelCount);
    Print_Len = pagination.Print_Len;
    onepagerow = pagination.onepagerow;
    Print_Pages = pagination.Print_Pages;
    if (m_report == Report::Analysis) {
        m_analysis = print::analysisReportInputOf(u);
        m_analysis.stamp = m_stamp;
        Print_Pages = static_cast<int16_t>(m_analysis.pages.size());
    }

    m_pic->setSizeTwips(kPageWidthTwips, kPageHeightTwips);
    m_pic->move((m_picture2->width() - m_pic->width()) / 2, 0);
    m_pageTops.assign(size_t(std::max<int>(Print_Pages, 0)), 0);
    m_txtPage->clear();
    for (int page = 1; page <= Print_Pages; ++page)
        m_txtPage->addItem(QString::number(page));
    m_vscroll->raise();

    m_currentPage = 1;
    m_txtPage->setCurrentIndex(0);
    m_pic->setDrawer([this](QPainter& painter, const print::CanvasMetrics& canvas) {
        drawPage(painter, canvas);
    });
    m_pic->show();

    PrinterChoice& choice = *m_services.printer;
    choice.setLandscape(false);
    choice.setPaperA4();
}

void frmDataView::drawPage(QPainter& painter, const print::CanvasMetrics& canvas) {
    if (m_report == Report::Analysis) {
        m_analysis.text = m_pic->palette().color(QPalette::Text);
        print::drawAnalysisPage(painter, canvas, m_analysis, m_currentPage);
        return;
    }
    const print::ReportInput input = reportInput();
    if (m_currentPage == 1)
        print::drawReportFirstPage(painter, canvas, input);
    else
        print::drawReportPage(painter, canvas, input, m_currentPage);
}

print::ReportInput frmDataView::reportInput() const {
    print::ReportInput input;
    input.data = &m_shown->get();
    input.start = m_chart ? m_chart().start : 0;
    input.pagination = {Print_Len, onepagerow, Print_Pages};
    input.text = m_pic->palette().color(QPalette::Text);
    input.stamp = m_stamp;
    return input;
}

void frmDataView::showPage(int page) {
    m_currentPage = page;
    m_txtPage->setCurrentIndex(page - 1);
    m_pic->move(m_pic->x(), m_pageTops[size_t(page - 1)]);
    m_pic->update();
}

void frmDataView::applyScrollRule() {
    if (m_currentPage < 1)
        return;
    const int value = m_vscroll->value();
    const int top = -(m_pic->height() - m_picture2->height()) * (value - 1) / 9;
    m_pageTops[size_t(m_currentPage - 1)] = top;
    m_pic->move(m_pic->x(), top);
}

void frmDataView::cmdNextPage_Click() {
    if (m_currentPage < 1 || m_currentPage >= Print_Pages)
        return;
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

void frmDataView::cmdPrint_Click() {
    if (m_report == Report::Analysis) {
        print::AnalysisReportInput input = m_analysis;
        input.text = Qt::black;
        if (PrintAnalysisReport(m_services, this, input))
            auditPrint(m_services, QStringLiteral("analysis"));
        return;
    }
    print::ReportInput input = reportInput();
    input.text = Qt::black; // paper, whatever the screen's colours are
    if (PrintReport(m_services, this, input))
        auditPrint(m_services, QStringLiteral("sheet"));
}

} // namespace korvalo
