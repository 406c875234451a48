#pragma once

#include "core/state/UserTypes.h"
#include "ui/print/PreviewLayout.h"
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
class PageScrollInput;

// Design positions, in twips, of the controls every preview has.
struct PreviewFrame {
    TwipRect printButton; // cmdPrint
    TwipRect quitButton;  // Command2
    TwipRect viewport;    // Picture2
    TwipRect verticalBar; // VScroll1, in the viewport
};

// What the report and graph previews share: a modal window with the print button cmdPrint, the
// Quit button Command2 and the viewport Picture2 holding the page canvas Pic and the vertical
// page-position bar VScroll1; the dataset as the printouts show it, taken when it opens; and
// the window's own layout, done once when it is first shown (activate).
class PreviewWindow : public QDialog {
    Q_OBJECT
public:
    ~PreviewWindow() override;

    PageCanvas* canvas() const { return m_pic; }
    QWidget* viewport() const { return m_picture2; }

protected:
    PreviewWindow(const AppServices& services, ChartSource chart, QWidget* parent,
                  const QString& name, const QString& title, const PreviewFrame& frame);

    void showEvent(QShowEvent* event) override;
    virtual void activate() = 0;

    // Stretches the viewport over the window below its top edge.
    void fillViewport();
    // Sets the vertical bar down the viewport's right side, inset from it, from `top` down.
    void placeVerticalBar(int top);
    // Pixels between the vertical bar and the viewport's right edge.
    int scrollBarInset() const;

    const AppServices& services() const { return m_services; }
    const ChartSource& chart() const { return m_chart; }
    const UserRecord& shown() const; // the record, or its °F display copy
    QPushButton* printButton() const { return m_cmdPrint; }
    QScrollBar* verticalBar() const { return m_vscroll; }
    // Keys and wheel of the window's own controls, routed to the page-position bars.
    PageScrollInput& pageInput() const { return *m_pageInput; }

private:
    const AppServices& m_services;
    ChartSource m_chart;
    std::unique_ptr<analysis::DisplayRecord> m_shown;
    QPushButton* m_cmdPrint = nullptr;
    QPushButton* m_command2 = nullptr;
    QWidget* m_picture2 = nullptr;
    PageCanvas* m_pic = nullptr;
    QScrollBar* m_vscroll = nullptr;
    PageScrollInput* m_pageInput = nullptr;
    bool m_activated = false;
};

} // namespace korvalo
