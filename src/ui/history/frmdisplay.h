#pragma once

#include "core/history/ChartScale.h"
#include "core/layout/LayoutScale.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QFrame;
class QLabel;
class QPushButton;
class QSlider;
class QTabWidget;
class QTableView;
class QTreeWidget;
class QVBoxLayout;

namespace korvalo {

namespace analysis {
class DisplayRecord;
}
namespace sheet {
class SheetView;
}
struct UserRecord;

class AnalysisPanel;
struct AppServices;
class ChartCanvas;
class ChartFrame;
class HistorySheetModel;
class LayoutScaler;

// The historical data window: list of facts and statistics (lv1), and a tab control (SSTab1)
// with the chart ("Data Graph"), the data sheet ("Data Sheet", MSFlG1) and the analysis
// ("Analysis", tab 2).
class frmdisplay : public QWidget {
    Q_OBJECT
public:
    explicit frmdisplay(const AppServices& services, QWidget* parent = nullptr);
    ~frmdisplay() override;

    const AppServices& services() const { return m_services; }

    // Index of the first sample of the chart window; read by the display-time dialog and the
    // printouts.
    int32_t start = 0;

    // The window's load step: statistics, list, sheet, chart labels and legend, and the chart.
    // Run when the window is created; run it again after the dataset was replaced.
    void loadFromDataset();
    // View > Temperature in °F was switched: the list, the sheet, the chart's scales, labels,
    // limit lines and cursor readout, and the analysis show the temperatures in the unit now
    // chosen. The chart window, the zoom and the cursor stay where they are.
    void refreshTemperatureUnit();
    // The dataset as the window shows it: the state record, or its °F copy while °F is on.
    const UserRecord& shown() const;

    // Redraws the chart from the slider, ViewCount and the display settings; leaves start,
    // ChartMax / ChartMin and the scale labels for the printouts.
    void RedrawHistoryChart();

    // Handlers the main window's commands and the chart's buttons run.
    void cmd_Click(int index);  // 1 zoom in, 0 zoom out
    void displayLimitCommand(); // Frmwarn, then redraw
    void displayTimeCommand();  // frmdate (redraws on Ok)

    // A press on the plot at x (twips): the cursor snaps to the nearest sample.
    void Pic1_MouseDown(double xTwips);
    // A Shift-drag across the plot from one x to another (twips): the samples nearest its ends
    // become the Analysis tab's From..To.
    void markSpan(double fromTwips, double toTwips);
    // The cursor moves this many samples (Left/Right on the plot), within the window.
    void stepCursor(int samples);

    // The slider Slider1 without redrawing (the display-time dialog redraws itself).
    void setSliderPosition(int position);
    QSlider* slider() const { return m_slider; }

    // Text of the scale label Label4(index), index 0 .. 35.
    QString scaleLabelText(int index) const;
    // The plot Pic1 and its size in twips (W x H), the cursor line's x in twips.
    ChartCanvas* plot() const { return m_plot; }
    QSizeF plotSizeTwips() const;
    double cursorX() const { return m_cursorX; }
    // The sheet MSFlG1 as a grid with its header row.
    const HistorySheetModel& sheet() const { return *m_sheetModel; }
    // The Analysis tab.
    AnalysisPanel* analysis() const { return m_analysis; }

    // Moves the chart window so that it starts at sample first (as near as the slider's steps
    // allow), ViewCount unchanged.
    void moveChartStartTo(int32_t first);

    // How much the frame the controls are placed in exceeds the design, in pixels: nothing
    // for a frame the size of the design or smaller, where every control is as designed.
    QSize layoutGrowth() const;
    // Places the controls for the frame now rather than at the next display frame.
    void flushLayout();

private:
    void buildWindow();
    void buildChartTab(QWidget* page);
    void placeWindowControls();
    int factListGrowth() const;
    int chartPageTop() const;
    void relayout(QSize growth);
    void showDesignState();
    void prepareChart();
    void fillFactList();
    void showChannelLabels();
    void updateCursorReadout(double x0);
    void showCursorSample(int32_t k, double x0);
    void placeCursorLine(double xTwips);
    int px(double twips) const;
    QRect pxRect(double left, double top, double width, double height) const;

    const AppServices& m_services;
    layout::TwipMapper m_mapper;
    LayoutScaler* m_scaler = nullptr;
    QSize m_growth{0, 0};
    QVBoxLayout* m_sheetLayout = nullptr;
    std::unique_ptr<ChartFrame> m_frame;     // the chart tab's controls
    QTreeWidget* m_list = nullptr;           // lv1
    QTabWidget* m_tabs = nullptr;            // SSTab1
    sheet::SheetView* m_sheetView = nullptr; // MSFlG1
    HistorySheetModel* m_sheetModel = nullptr;
    AnalysisPanel* m_analysis = nullptr;
    ChartCanvas* m_plot = nullptr;                                  // Pic1
    QFrame* m_cursorLine = nullptr;                                 // Line2
    QLabel* m_cursorTime = nullptr;                                 // Label5
    std::array<QLabel*, history::kScaleLabelCount> m_scaleLabels{}; // Label4
    std::array<QLabel*, 12> m_channelLabels{};                      // Label3
    std::array<QFrame*, 4> m_legendLines{};                         // Line1
    QLabel* m_firstTime = nullptr;                                  // Label1
    QLabel* m_lastTime = nullptr;                                   // Label2
    QSlider* m_slider = nullptr;                                    // Slider1
    std::array<QPushButton*, 2> m_zoomButtons{};                    // cmd(0) "-", cmd(1) "+"
    QPushButton* m_limitButton = nullptr;                           // Cmd2 "S"
    QPushButton* m_timeButton = nullptr;                            // Cmd6 "D"

    std::unique_ptr<analysis::DisplayRecord> m_display; // what the list, sheet and chart show
    int32_t m_lastIndex = 0;
    double m_cursorX = 0;
    double m_cursorFraction = 0; // of the plot's width, kept as the plot is resized
    bool m_drawn = false;
    std::vector<history::ChannelWindow> m_windows;
    std::vector<history::ChannelScale> m_scales;
    chart::PointTable m_points;
};

} // namespace korvalo
