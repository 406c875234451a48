#pragma once

#include "core/archive/OutputStamp.h"
#include "ui/print/PrintOperations.h"

#include <QDialog>

#include <memory>

class QPushButton;
class QScrollBar;

namespace korvalo {

namespace analysis {
class DisplayRecord;
}
struct AppServices;

class PageCanvas;

// "Graph Preview": the graph page on a canvas of the printer's page size and orientation,
// with scroll bars and a print button. The canvas is drawn whenever it is shown or exposed.
class frmGraphView : public QDialog {
    Q_OBJECT
public:
    frmGraphView(const AppServices& services, ChartSource chart, QWidget* parent = nullptr);
    ~frmGraphView() override;

    PageCanvas* canvas() const { return m_pic; }
    QWidget* viewport() const { return m_picture2; }
    QScrollBar* horizontalBar() const { return m_hscroll; }
    QScrollBar* verticalBar() const { return m_vscroll; }

    void cmdPrint_Click(); // PrintGraphPage, one copy
    void HScroll1_Change(int value);
    void VScroll1_Change(int value);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void activate();
    print::GraphPageInput graphInput() const;

    const AppServices& m_services;
    ChartSource m_chart;
    std::unique_ptr<analysis::DisplayRecord> m_shown; // the dataset as the graph shows it
    OutputStamp m_stamp; // the page's closing lines, looked up on activation
    QPushButton* m_cmdPrint = nullptr;
    QPushButton* m_command2 = nullptr;
    QWidget* m_picture2 = nullptr;
    QScrollBar* m_hscroll = nullptr;
    QScrollBar* m_vscroll = nullptr;
    PageCanvas* m_pic = nullptr;
    bool m_activated = false;
};

} // namespace korvalo
