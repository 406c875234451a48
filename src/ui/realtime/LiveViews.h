#pragma once

#include "core/history/ChartScale.h"
#include "core/layout/LayoutScale.h"
#include "core/realtime/LiveChart.h"
#include "core/realtime/LiveMonitor.h"
#include "ui/sheet/SheetView.h"

#include <QByteArray>
#include <QObject>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>
#include <utility>

class QFrame;
class QLabel;
class QPushButton;
class QSlider;
class QTabWidget;
class QTableView;
class QWidget;

namespace korvalo {

class frmrealtime;
class ChartCanvas;
class ChartFrame;
class LiveGraphPage;
class LayoutScaler;

// The lower half of the real-time window: the tab control SSTab3 with the live chart, the live
// data sheet MSFlG1 and the warn list MSFlG2; the poll tick and the online recording.
class LiveViews : public QObject {
    Q_OBJECT
public:
    LiveViews(frmrealtime& window, QWidget* host);
    ~LiveViews() override; // writes the samples polled since the last online-record file

    // Part of the window's load, before the recorder's information is read.
    void load();
    // The last step of ReadRecorderInfo, for the channels of the chosen type.
    void PrepareLiveViews(int channels);
    // The poll timer's tick: posts the poll unless a job holds the link.
    void PollTick();
    // Shows the channels in the window's units (°C, or temperature channels in °F): sheets,
    // warn list, legend, scales and cursor readout. The buffer and the files keep °C.
    void showUnits();

    // --- What other windows read and set ------------------------------------------------------
    int LenValues2() const { return m_monitor->buffer().count(); }
    int RecordLen() const { return m_monitor->recorder().recordLen(); }
    LiveMonitor& monitor() { return *m_monitor; }
    // Before the window unloads (Unlink, the main window closing): the pending samples to their
    // file; samples that are then in no file and not in the journal are offered to another
    // folder ("Yes" until they are written or "No" drops them).
    void saveBeforeUnload();
    // The online-record dialog's "Ok": pending samples to their file, then an empty buffer.
    void restartLiveBuffer();

    // --- The chart -------------------------------------------------------------------------
    int LiveViewCount = kLiveViewCountAfterLoad;
    int LiveViewStart = 0;
    int LiveViewEnd = 0;
    void RedrawLiveChart();
    void UpdateLiveCursor();
    void cmd_Click(int index);
    void chartPress(double xTwips);
    // Keys on the chart: the cursor moves this many samples; the window this many windows.
    void stepCursor(int samples);
    void stepWindow(int windows);
    // A press on the tab page at x twips from the page's left edge.
    void tabPagePress(double xTwips);
    // Places the "Data Graph" page's controls and the chart again for a page `growth` pixels
    // larger than designed; runs by itself as the page is resized.
    void relayout(QSize growth);
    QSize layoutGrowth() const;
    // Places the page for its size now rather than at the next display frame.
    void flushLayout();

    QTabWidget* SSTab3() const { return m_tabs; }
    QTableView* MSFlG1() const { return m_sheet; }
    QTableView* MSFlG2() const { return m_warn; }
    QSlider* Slider1() const { return m_slider; }
    ChartCanvas* Pic1() const { return m_canvas; }
    QLabel* Label1() const { return m_firstTime; }
    QLabel* Label2() const { return m_lastTime; }
    QLabel* Label3(int index) const { return m_label3[index]; }
    QLabel* Label5() const { return m_cursorTime; }
    QLabel* Label7(int index) const { return m_cursorValues[index]; }
    double cursorLineX() const { return m_cursorX; } // Line2 x1, twips in Pic1

signals:
    // A poll tick has been dealt with (answered or failed); for tests and benchmarks.
    void pollTickDone(bool answered);

private:
    void buildViews(QWidget* host);
    void applyUnits();
    void pollAnswered(const std::optional<std::vector<float>>& polled, const QStringList& up,
                      const QStringList& down, const LiveUnits& boxUnits);
    void reportFiles(const OnlineRecorder::WriteReport& report, const QString& time,
                     const LiveValues& values);
    void reportJournal(OnlineRecorder::JournalState state, const QString& time,
                       const LiveValues& values);
    void reportUnloadFiles(const OnlineRecorder::WriteReport& report);
    void reportArchiveFailure(const QString& text, const QString& time);
    QString journalPath() const;
    OnlineRecordHeader recordHeader() const;
    void placeCursorLine(double xTwips);
    void showReadout(int k);
    void describeChart();
    void moveReadout();
    void placeOwnControls();
    void placeSheetColumns();
    double canvasWidthTwips() const;

    frmrealtime& m_window;
    std::unique_ptr<LiveMonitor> m_monitor;
    OnlineRecordHeader m_lastHeader;
    // When this window began polling: the key of its online recording in the archive.
    QString m_recordingStart;
    chart::PointTable m_points;
    int m_channels = 0;
    LiveUnits m_units;            // what the views show; set with the channels
    bool m_journalWarned = false; // the warn list shows the journal's current failure
    // An archive failure that came before the warn list had its columns: (time, text).
    std::optional<std::pair<QString, QString>> m_archiveFailureWaiting;
    double m_cursorX = 0;

    QTabWidget* m_tabs = nullptr;
    std::unique_ptr<ChartFrame> m_frame; // the chart's controls on the "Data Graph" page
    LiveGraphPage* m_graph = nullptr;
    LayoutScaler* m_scaler = nullptr; // places the "Data Graph" page as it grows
    QLabel* m_caption = nullptr;      // Label9
    ChartCanvas* m_canvas = nullptr;
    QFrame* m_cursorLine = nullptr;
    QLabel* m_cursorTime = nullptr;
    std::array<QLabel*, 4> m_cursorValues{};
    std::array<QLabel*, history::kScaleLabelCount> m_scaleLabels{};
    std::array<QLabel*, 12> m_label3{};
    std::array<QFrame*, 4> m_legendLines{};
    QLabel* m_firstTime = nullptr;
    QLabel* m_lastTime = nullptr;
    QSlider* m_slider = nullptr;
    std::array<QPushButton*, 2> m_zoom{};
    sheet::SheetView* m_sheet = nullptr;
    sheet::SheetView* m_warn = nullptr;
};

} // namespace korvalo
