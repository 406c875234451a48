#pragma once

#include "core/archive/OutputStamp.h"
#include "ui/print/PreviewWindow.h"

class QScrollBar;

namespace korvalo {

// "Graph Preview": the graph page on a canvas of the printer's page size and orientation,
// with scroll bars and a print button. The canvas is drawn whenever it is shown or exposed.
class frmGraphView : public PreviewWindow {
    Q_OBJECT
public:
    frmGraphView(const AppServices& services, ChartSource chart, QWidget* parent = nullptr);
    ~frmGraphView() override;

    QScrollBar* horizontalBar() const { return m_hscroll; }
    using PreviewWindow::verticalBar;

    void cmdPrint_Click(); // PrintGraphPage, one copy
    void HScroll1_Change(int value);
    void VScroll1_Change(int value);

private:
    void activate() override;
    print::GraphPageInput graphInput() const;

    QScrollBar* m_hscroll = nullptr;
    OutputStamp m_stamp; // the page's closing lines, looked up on activation
};

} // namespace korvalo
