/*
 * Shows the loaded dataset as a fact list, a chart, a sheet and an analysis tab, and keeps them in
 * step. Loading computes the statistics on the shared record user(), builds the display record
 * that shown() returns in the chosen temperature unit, and fills the views from it. The slider,
 * zoom buttons, keyboard and dialogs change the slider, ViewCount or display settings, and
 * RedrawHistoryChart then derives the window, scales, curves and readout from these. Chart
 * positions are kept in twips and become pixels when a control is placed.
 */
#include "ui/history/frmdisplay.h"

#include "core/analysis/Fahrenheit.h"
#include "core/files/DataFile.h"
#include "core/history/ChartGeometry.h"
#include "core/history/FactList.h"
#include "core/history/ValueText.h"
#include "core/state/Statistics.h"
#include "core/state/User.h"
#include "render/chart/ChartPainter.h"
#include "render/text/Fonts.h"
#include "ui/chart/ChartButton.h"
#include "ui/chart/ChartCanvas.h"
#include "ui/chart/ChartFrame.h"
#include "ui/history/AnalysisPanel.h"
#include "ui/history/CalibrationNotice.h"
#include "ui/history/Frmwarn.h"
#include "ui/history/HistorySheetModel.h"
#include "ui/history/SignaturesBox.h"
#include "ui/history/frmdate.h"
#include "ui/layout/LayoutScaler.h"
#include "ui/sheet/SheetView.h"
#include "ui/shell/AppServices.h"

#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace korvalo {

using namespace history;

namespace {

// The value column runs past the fact list's edge as designed: what shows of it is the room
// right of the label column.
int shownFactValueWidth(const QTreeWidget& list, int listWidth, int labelWidth, int valueWidth) {
    // With a list 300 px wide, a frame of 1 px, a label column of 120 and a value column of 200,
    // the room is 300 - 2 - 120 = 178, so 178 is returned rather than 200.
    return std::min(valueWidth, listWidth - 2 * list.frameWidth() - labelWidth);
}

// What the empty chart says before any dataset is loaded.
const QString kNoDataHint = QStringLiteral(
    "No data yet: File > Open a data file, or Tool > Link to a recorder and Read Data");

// The slot's scale with the record's display settings; a fixed scale, kept in °C, is shown in
// °F with the slot's values.
ChannelScale shownScaleFor(const UserRecord& record, int slot, const ChannelWindow& window) {
    // The window passed in must already be in the unit shown, since its range is used as it is.
    if (!analysis::showsFahrenheit(record, slot))
        return channelScaleFor(record, slot, window);
    // The limits lie in pairs, so slot 1 uses entries 2 and 3. They are converted on the way and
    // the record keeps its °C values; switching the unit back therefore loses nothing to rounding.
    return channelScale(windowRange(window), record.LimitAuto[slot] == 1,
                        analysis::sampleToFahrenheit(record.DisplayLimit[2 * slot]),
                        analysis::sampleToFahrenheit(record.DisplayLimit[2 * slot + 1]));
}

} // namespace

// The order matters: buildWindow converts lengths with m_mapper, the scaler's callback runs
// relayout on controls that must exist by then, and loading fills those controls last.
frmdisplay::frmdisplay(const AppServices& services, QWidget* parent)
    : QWidget(parent), m_services(services) {
    setObjectName(QStringLiteral("frmdisplay"));
    setWindowTitle(QStringLiteral("Historical Data"));
    m_mapper = layout::TwipMapper(logicalDpiX(), 1.0);
    buildWindow();
    m_scaler = new LayoutScaler(*this, QSize(px(kWindowDesignWidth), px(kWindowDesignHeight)),
                                [this](QSize growth) { relayout(growth); });
    loadFromDataset();
}

// Defined here and not in the header, because the unique_ptr members hold types the header only
// declares; deleting them needs the full types.
frmdisplay::~frmdisplay() = default;

int frmdisplay::px(double twips) const {
    return m_mapper.px(twips);
}

QRect frmdisplay::pxRect(double left, double top, double width, double height) const {
    return m_mapper.rect(left, top, width, height);
}

QSize frmdisplay::layoutGrowth() const {
    return m_growth;
}

void frmdisplay::flushLayout() {
    m_scaler->flush();
}

void frmdisplay::buildWindow() {

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lv1"));
    m_list->setColumnCount(3);
    m_list->setHeaderLabels({QString(), QString::fromUtf8("名称"), QString::fromUtf8("值")});
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setMinimumSectionSize(0);
    // Column 0 stays empty at zero width. Labels are therefore in column 1 and values in column 2,
    // the indexes fillFactList and factListGrowth use.
    m_list->setColumnWidth(0, 0);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    auto* graphPage = new QWidget;
    auto* sheetPage = new QWidget;
    m_tabs->addTab(graphPage, QStringLiteral("Data Graph"));
    m_tabs->addTab(sheetPage, QStringLiteral("Data Sheet"));
    // m_growth is still zero here, so the controls get their design geometry, from which the
    // minimum size is taken at the end of this method.
    placeWindowControls();
    // Called once the tab row has tabs, because chartPageTop measures the height of that row.
    buildChartTab(graphPage);
    m_analysis = new AnalysisPanel(m_services);
    m_tabs->addTab(m_analysis, QStringLiteral("Analysis"));
    // The calibration's note and due-date warning head the Analysis tab.
    m_calibrationNotice = new CalibrationNotice(m_analysis);
    // The notice takes the top place only if the panel is laid out by a QVBoxLayout; with another
    // layout nothing is inserted.
    if (auto* column = qobject_cast<QVBoxLayout*>(m_analysis->layout()))
        column->insertWidget(0, m_calibrationNotice);
    connect(m_analysis, &AnalysisPanel::excursionChosen, this, &frmdisplay::moveChartStartTo);
    // The limit lines are fetched from the panel during a redraw, so changed limits reach the plot
    // only through one.
    connect(m_analysis, &AnalysisPanel::limitsChanged, this, [this] { RedrawHistoryChart(); });
    new SignaturesBox(m_services, *m_analysis);

    m_sheetModel = new HistorySheetModel(this);
    m_sheetView = new sheet::SheetView(sheetPage);
    m_sheetView->setObjectName(QStringLiteral("MSFlG1"));
    m_sheetView->setModel(m_sheetModel);
    m_sheetView->verticalHeader()->hide();
    m_sheetView->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_sheetView->setEditTriggers(QAbstractItemView::NoEditTriggers);

    m_sheetLayout = new QVBoxLayout(sheetPage);
    m_sheetLayout->addWidget(m_sheetView);
    // The designed row height and time column are the floor; a larger font widens them.
    m_sheetView->setRowFloor(px(kSheetRowHeight));
    m_sheetView->setContentColumn(0, QStringLiteral(" 00000"));
    m_sheetView->setContentColumn(1, QStringLiteral("0000-00-00 00:00:00"),
                                  px(kSheetTimeColumnWidth));
    const int margin = px(kSheetMargin);
    m_sheetLayout->setContentsMargins(margin, margin, margin, margin);

    // The design's own size is the least: the window never shrinks below scale 1.
    const QRect area = m_tabs->geometry().united(m_list->geometry());
    setMinimumSize(area.right() + px(kWindowMargin), area.bottom() + px(kWindowMargin));
}

// Returns the extra pixels for the list, taken from the frame's growth; at design size the growth
// is zero and so is the result.
int frmdisplay::factListGrowth() const {
    // The list may grow to show its longest value whole, as far as the frame has room to
    // spare and up to 35 % of the window.
    const QFontMetrics metrics(m_list->font());
    int longest = 0;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        longest = qMax(longest, metrics.horizontalAdvance(m_list->topLevelItem(i)->text(2)));
    constexpr int kCellPadding = 16;
    // Measured against the design width and not the list's present width, so repeated calls give
    // the same answer and do not add growth to growth.
    const int designWidth = px(kFactListRect.width);
    const int shown = shownFactValueWidth(*m_list, designWidth, px(kFactLabelColumnWidth),
                                          px(kFactValueColumnWidth));
    // If the longest text is 180 px and 150 px show, 180 + 16 - 150 = 46 px are wanted. With 100
    // allowed and a frame growth of 30, the list gets 30.
    const int wanted = qMax(0, longest + kCellPadding - shown);
    const int allowed = qMax(0, qRound(width() * kFactListMostOfWindow) - designWidth);
    return std::min({wanted, allowed, m_growth.width()});
}

// Shares the frame's growth between list and tabs. With 100 px of growth and 30 for the list, the
// tabs' left edge moves by 30 and their right edge by 100, so they widen by 70 and the gap between
// the two stays the same.
void frmdisplay::placeWindowControls() {
    const int listGrowth = factListGrowth();
    const layout::TwipMapper& m = m_mapper;
    const QRect list =
        m.rect(kFactListRect.left, kFactListRect.top, kFactListRect.width, kFactListRect.height);
    m_list->setGeometry(list.adjusted(0, 0, listGrowth, m_growth.height()));
    m_list->setColumnWidth(1, px(kFactLabelColumnWidth));
    // A widened list shows more of the value column, which keeps its designed width at least.
    const int shown = shownFactValueWidth(*m_list, list.width(), px(kFactLabelColumnWidth),
                                          px(kFactValueColumnWidth));
    m_list->setColumnWidth(2, std::max(px(kFactValueColumnWidth), shown + listGrowth));
    const QRect tabs = m.rect(kTabRect.left, kTabRect.top, kTabRect.width, kTabRect.height);
    m_tabs->setGeometry(tabs.adjusted(listGrowth, 0, m_growth.width(), m_growth.height()));
}

// The chart tab's page begins below the tab row; chart positions count from the tab control.
int frmdisplay::chartPageTop() const {
    return m_tabs->tabBar()->sizeHint().height() + 1;
}

// Runs when the frame's size changes, and after a load into a grown frame. m_growth must be stored
// first, since factListGrowth and placeWindowControls read it; the chart frame then gets the width
// the list left over.
void frmdisplay::relayout(QSize growth) {
    m_growth = growth;
    placeWindowControls();
    m_frame->relayout(QSize(growth.width() - factListGrowth(), growth.height()), chartPageTop());
    // The plot has other pixels now: the curves, the cursor line and its readout follow its
    // new size; the window, the scales and start stay as they are.
    if (m_drawn) {
        // The cursor keeps its share of the width: at 1500 of 6000 twips the fraction is 0.25, so
        // at 8000 it moves to 2000. It is placed before the redraw, which reads m_cursorX for the
        // readout.
        const double plotWidth = plotSizeTwips().width();
        placeCursorLine(m_cursorFraction * plotWidth);
        RedrawHistoryChart();
    } else {
        placeCursorLine(m_cursorX);
    }
}

void frmdisplay::buildChartTab(QWidget* page) {
    // chartPageTop is in pixels and the frame wants twips: 30 px at 96 dpi are 30 * 1440 / 96 =
    // 450.
    const double pageTop = chartPageTop() * kTwipsPerInch / logicalDpiY();
    m_frame = std::make_unique<ChartFrame>(*page, kChartFrame, pageTop, ChartFrameStyle{});
    m_plot = m_frame->canvas();
    m_cursorLine = m_frame->cursorLine();
    m_cursorTime = m_frame->cursorTime();
    m_scaleLabels = m_frame->scaleLabels();
    m_channelLabels = m_frame->channelLabels();
    m_legendLines = m_frame->legendLines();
    m_firstTime = m_frame->firstTime();
    m_lastTime = m_frame->lastTime();
    m_slider = m_frame->slider();
    m_zoomButtons = {m_frame->zoomButton(0), m_frame->zoomButton(1)};
    connect(m_plot, &ChartCanvas::pressed, this, &frmdisplay::Pic1_MouseDown);
    m_plot->setSpanDragging(true);
    connect(m_plot, &ChartCanvas::spanDragged, this, &frmdisplay::markSpan);
    m_slider->setRange(0, 0);
    // A changed slider value redraws by itself, so code that sets the slider either relies on this
    // or blocks the signal and redraws on its own.
    connect(m_slider, &QSlider::valueChanged, this, [this] { RedrawHistoryChart(); });

    ChartButton* limitButton =
        m_frame->addButton(QStringLiteral("Cmd2"), QStringLiteral("S"), kLimitButtonTop);
    limitButton->setFace(QStringLiteral("limit"), QStringLiteral("Display Limit Set"));
    ChartButton* timeButton =
        m_frame->addButton(QStringLiteral("Cmd6"), QStringLiteral("D"), kTimeButtonTop);
    timeButton->setFace(QStringLiteral("setdisplaytime"), QStringLiteral("Display Time Set"));
    m_limitButton = limitButton;
    m_timeButton = timeButton;
    connect(m_zoomButtons[0], &QPushButton::clicked, this, [this] { cmd_Click(0); });
    connect(m_zoomButtons[1], &QPushButton::clicked, this, [this] { cmd_Click(1); });
    connect(m_limitButton, &QPushButton::clicked, this, &frmdisplay::displayLimitCommand);
    connect(m_timeButton, &QPushButton::clicked, this, &frmdisplay::displayTimeCommand);

    // The chart from the keyboard, as the mouse, the slider and the buttons work it.
    connect(m_plot, &ChartCanvas::cursorStepRequested, this, &frmdisplay::stepCursor);
    // From start 200 with ViewCount 50, a step of -1 asks for 150. QSlider bounds the value to its
    // range, so a step past either end stops there.
    connect(m_plot, &ChartCanvas::windowStepRequested, this, [this](int windows) {
        // The slider's position is the window's first sample.
        m_slider->setValue(start + windows * user().ViewCount);
    });
    connect(m_plot, &ChartCanvas::windowEndRequested, this, [this](bool last) {
        m_slider->setValue(last ? m_slider->maximum() : m_slider->minimum());
    });
    connect(m_plot, &ChartCanvas::zoomRequested, this, [this](bool in) { cmd_Click(in ? 1 : 0); });
}

// Brings the window back to its empty look before each load. Clearing m_drawn makes the cursor,
// span and window-moving handlers return early until the next redraw, and the plot lets go of the
// point table.
void frmdisplay::showDesignState() {
    m_list->clear();
    m_sheetModel->clear();
    m_drawn = false;
    start = 0;
    m_plot->setPicture(nullptr);
    m_plot->setLimitLines({});
    m_cursorLine->hide(); // no cursor over an empty plot
    for (QLabel* label : m_scaleLabels) {
        label->clear();
        label->hide();
    }
    for (QLabel* label : m_channelLabels) {
        label->clear();
        label->hide();
    }
    for (QFrame* line : m_legendLines)
        line->hide();
    m_firstTime->clear();
    m_lastTime->clear();
    m_cursorTime->clear();
    placeCursorLine(0);
}

// Falls back to the state record while no display record exists. The reference should not be kept
// across a load or a unit change, as both replace m_display.
const UserRecord& frmdisplay::shown() const {
    return m_display ? m_display->get() : user();
}

// Can be run repeatedly: it first empties the window, and with no samples it stops there with the
// hint shown.
void frmdisplay::loadFromDataset() {
    showDesignState();
    m_display.reset();
    UserRecord& u = user();
    m_plot->setEmptyHint(u.SampleCount <= 0 ? kNoDataHint : QString());
    if (u.SampleCount <= 0)
        return;

    ComputeStatistics();
    // Built after the statistics, so that it starts from the computed ones, and before the list
    // and the sheet, which read it through shown().
    m_display = std::make_unique<analysis::DisplayRecord>(u);

    fillFactList();
    m_sheetModel->load(shown());
    // The list's longest value may ask for more of a grown frame.
    if (!m_growth.isNull())
        relayout(m_growth);

    prepareChart();
    // The panel is loaded before the first redraw, because the redraw asks it for the limits to
    // draw.
    m_analysis->loadFromDataset();
    m_calibrationNotice->showCalibration(u.Calibration, m_services.localNow().date());

    // A single sample fills the list, the sheet and the analysis but gives no chart, as a line
    // needs two.
    if (u.SampleCount > 1) {
        {
            // Lowering the maximum can change the slider's value, which would redraw with the
            // ViewCount of the previous dataset. Blocking the signal leaves just the redraw below,
            // after ViewCount is set to the whole dataset.
            const QSignalBlocker block(m_slider);
            m_slider->setMaximum(u.SampleCount - 1);
        }
        u.ViewCount = u.SampleCount;
        RedrawHistoryChart();
    }
}

// Builds a new display record from the same data; neither ViewCount nor the slider is touched,
// which is what keeps the window and the zoom.
void frmdisplay::refreshTemperatureUnit() {
    const UserRecord& u = user();
    if (u.SampleCount > 0) {
        m_display = std::make_unique<analysis::DisplayRecord>(u);
        fillFactList();
        m_sheetModel->reload(shown());
        // Goes before the redraw, because the cursor readout is put together from the texts of
        // these labels.
        showChannelLabels();
        if (m_drawn)
            RedrawHistoryChart();
    }
    m_analysis->refreshUnit();
}

// The unit refresh is used here for its side effect: it builds the list and the sheet again from
// the record, so changed calibration data shows there too. The notice is then judged against
// today's date.
void frmdisplay::refreshCalibration() {
    refreshTemperatureUnit();
    m_calibrationNotice->showCalibration(user().Calibration, m_services.localNow().date());
}

void frmdisplay::fillFactList() {
    const std::vector<FactRow> rows = buildFactRows(shown());
    // Same rows as shown: the texts change in place, so the list keeps its scroll position.
    if (m_list->topLevelItemCount() == static_cast<int>(rows.size())) {
        for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
            m_list->topLevelItem(i)->setText(1, rows[size_t(i)].label);
            m_list->topLevelItem(i)->setText(2, rows[size_t(i)].value);
        }
        return;
    }
    m_list->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<int>(rows.size()));
    for (const FactRow& row : rows)
        items << new QTreeWidgetItem(QStringList{QString(), row.label, row.value});
    // The list takes ownership of the items, and its clear() deletes them.
    m_list->addTopLevelItems(items);
}

// The unit comes from shown(), so it changes with the values. ChannelCount is bounded because the
// chart has labels for kUsedChannels at most.
void frmdisplay::showChannelLabels() {
    const UserRecord& s = shown();
    const int channels = qBound<int>(0, s.ChannelCount, kUsedChannels);
    for (int k = 0; k < channels; ++k)
        m_frame->setChannelLabel(k,
                                 s.ChannelInfo[k].Name + QLatin1Char(' ') + s.ChannelInfo[k].Unit);
}

void frmdisplay::prepareChart() {
    m_frame->showChannels(qBound<int>(0, shown().ChannelCount, kUsedChannels));
    showChannelLabels();
    placeCursorLine(0);
    m_cursorTime->clear();
}

QSizeF frmdisplay::plotSizeTwips() const {
    return m_plot->sizeInTwips();
}

// An index out of range gives an empty text.
QString frmdisplay::scaleLabelText(int index) const {
    return index >= 0 && index < kScaleLabelCount ? m_scaleLabels[index]->text() : QString();
}

// Moves the line and remembers its place both in twips and as a fraction of the width, the latter
// for resizing. The readout is left alone, so callers update it themselves. A plot without width
// gives fraction 0 and avoids a division by zero.
void frmdisplay::placeCursorLine(double xTwips) {
    m_cursorX = xTwips;
    const double plotWidth = plotSizeTwips().width();
    m_cursorFraction = plotWidth > 0 ? xTwips / plotWidth : 0.0;
    m_cursorLine->move(qRound(xTwips / m_plot->twipsPerPixel()), 0);
}

// The one place where start, m_lastIndex and the scales are derived. It does nothing below two
// samples, and it writes a corrected ViewCount back to the record, so the zoom and cursor code
// work with the same window.
void frmdisplay::RedrawHistoryChart() {
    UserRecord& u = user();
    const int32_t count = qBound<int32_t>(0, u.SampleCount, kMaxSamples);
    if (count < 2)
        return;
    const int32_t position = m_slider->value();
    const int32_t maximum = m_slider->maximum();
    if (u.ViewCount > count)
        u.ViewCount = count;
    // A window of fewer than two samples has no line to draw.
    if (u.ViewCount < 2)
        u.ViewCount = 2;
    const int32_t view = u.ViewCount;
    start = windowStart(position, maximum, count, view);
    // Inclusive: start 20 with a view of 50 ends at sample 69.
    m_lastIndex = start + view - 1;
    m_firstTime->setText(u.SampleTime[start]);
    m_lastTime->setText(u.SampleTime[m_lastIndex]);

    const QSizeF plot = plotSizeTwips();
    const int channels = qBound<int>(0, u.ChannelCount, kUsedChannels);
    m_windows.clear();
    m_scales.clear();
    for (int c = 0; c < channels; ++c) {
        // Values come from shown(), already in the chosen unit, while the settings come from u;
        // shownScaleFor brings fixed limits into the same unit.
        m_windows.push_back(datasetWindow(shown(), c, start, view));
        m_scales.push_back(shownScaleFor(u, c, m_windows.back()));
        const ChannelScale& scale = m_scales.back();
        for (int label = 0; label < kScaleLabelsPerChannel; ++label)
            m_frame->setScaleText(scaleLabelIndex(c, label), scale.labels[label]);
        u.ChartRange = {scale.hi, scale.lo};
        u.ChartMax[c] = scale.hi;
        u.ChartMin[c] = scale.lo;
    }
    buildPointTable(m_points, m_windows, m_scales, plot.width(), plot.height());
    // Set before the readout is updated at the end, which returns at once while m_drawn is false.
    m_drawn = true;
    m_analysis->setChartWindow(u.SampleTime[start], u.SampleTime[m_lastIndex]);
    // The limits of the profile the Analysis tab judges by.
    const analysis::LimitSet chosen = m_analysis->chartLimits();
    // The panel's limits are in °C. With °F on they are converted, or the lines would be placed
    // wrongly against scales in °F.
    const analysis::LimitSet limits =
        u.Fahrenheit != kFalse ? analysis::limitsToFahrenheit(chosen, viewOf(u)) : chosen;
    m_plot->setLimitLines(limitLines(limits, m_scales, plot.height()));
    // The plot is handed a pointer, so the table is a member that lives on after this call.
    m_plot->setPicture(&m_points);
    m_cursorLine->show();
    // The line stays where it is on the plot while the data under it may have moved, so the
    // readout is taken anew for the sample now there.
    updateCursorReadout(m_cursorX);
}

void frmdisplay::updateCursorReadout(double x0) {
    const UserRecord& u = user();
    if (!m_drawn)
        return;
    // Unlike a press or a step, this reads the nearest sample without snapping the line to it.
    showCursorSample(cursorSample(x0, plotSizeTwips().width(), u.ViewCount), x0);
}

// k counts from the window's first sample: with start 200, k = 15 is sample 215. The bound keeps
// the index inside the dataset.
void frmdisplay::showCursorSample(int32_t k, double x0) {
    const UserRecord& u = user();
    const int channels = qBound<int>(0, u.ChannelCount, kUsedChannels);
    const int32_t sample = qBound<int32_t>(0, start + k, u.SampleCount - 1);
    // Entries from 0 hold the channel names and entries from 8 the values, so channel 1 has its
    // name in 1 and its value in 9.
    for (int c = 0; c < channels; ++c)
        m_channelLabels[8 + c]->setText(plainNumberText(shown().SampleValue[sample][c]));
    const double width = plotSizeTwips().width();
    const double left = cursorTimeLeft(x0, width);
    m_cursorTime->setText(u.SampleTime[sample]);
    m_frame->placeCursorReadout(qRound(left / m_plot->twipsPerPixel()));
    QStringList readout;
    for (int c = 0; c < channels; ++c)
        readout << m_channelLabels[c]->text() + QLatin1Char(' ') + m_channelLabels[8 + c]->text();
    m_frame->describeChart(readout);
}

// Goes from x to a sample and back to x, so that the line stands exactly on the sample whose
// values are shown.
void frmdisplay::Pic1_MouseDown(double xTwips) {
    const UserRecord& u = user();
    if (u.SampleCount < 2 || !m_drawn)
        return;
    const double width = plotSizeTwips().width();
    const int32_t k = cursorSample(xTwips, width, u.ViewCount);
    const double snapped = sampleX(k, width, u.ViewCount);
    placeCursorLine(snapped);
    showCursorSample(k, snapped);
}

// Both ends become window positions, then dataset indexes by adding start. The panel gets the
// samples' time texts, not indexes, and the cursor stays where it was.
void frmdisplay::markSpan(double fromTwips, double toTwips) {
    const UserRecord& u = user();
    if (u.SampleCount < 2 || !m_drawn)
        return;
    const double width = plotSizeTwips().width();
    const int32_t last = u.SampleCount - 1;
    const int32_t first =
        qBound<int32_t>(0, start + cursorSample(fromTwips, width, u.ViewCount), last);
    const int32_t end = qBound<int32_t>(0, start + cursorSample(toTwips, width, u.ViewCount), last);
    m_analysis->setSpan(u.SampleTime[first], u.SampleTime[end]);
}

// Starts from the sample nearest the line, which may lie between samples after a zoom. The bound
// stops at the window's edges without scrolling: at 49 of a 50-sample window, a step of +1 stays
// at 49.
void frmdisplay::stepCursor(int samples) {
    const UserRecord& u = user();
    if (u.SampleCount < 2 || !m_drawn)
        return;
    const double width = plotSizeTwips().width();
    const int32_t k =
        qBound<int32_t>(0, cursorSample(m_cursorX, width, u.ViewCount) + samples, u.ViewCount - 1);
    const double snapped = sampleX(k, width, u.ViewCount);
    placeCursorLine(snapped);
    showCursorSample(k, snapped);
}

// No value from zoomedViewCount means there is no further step, and the chart is left as it is.
// Otherwise only ViewCount changes, and the redraw finds the new start from the unchanged slider.
void frmdisplay::cmd_Click(int index) {
    UserRecord& u = user();
    const auto next = zoomedViewCount(u.ViewCount, u.SampleCount, index != 0);
    if (!next)
        return;
    u.ViewCount = *next;
    RedrawHistoryChart();
}

// The inverse of windowStart, found by trial. With 100 samples and a ViewCount of 30, a first of
// 90 is cut to 70, the last start that still fills the window.
void frmdisplay::moveChartStartTo(int32_t first) {
    const UserRecord& u = user();
    if (u.SampleCount < 2 || !m_drawn)
        return;
    const int32_t maximum = m_slider->maximum();
    // The slider position whose window starts nearest to first; the window cannot start past
    // SampleCount - ViewCount.
    const int32_t target = qBound<int32_t>(0, first, u.SampleCount - u.ViewCount);
    int32_t best = qBound<int32_t>(0, target, maximum);
    int32_t bestDistance = INT32_MAX;
    // Tries up to five positions around the target, within the slider's range, and keeps the one
    // whose start is nearest. The strict comparison below lets the lowest position win a tie.
    for (int32_t p = std::max(0, target - 2); p <= std::min(maximum, target + 2); ++p) {
        const int32_t distance =
            std::abs(windowStart(p, maximum, u.SampleCount, u.ViewCount) - target);
        if (distance < bestDistance) {
            best = p;
            bestDistance = distance;
        }
    }
    // Setting a slider to the value it already has emits no valueChanged, so this case has to
    // redraw directly.
    if (m_slider->value() == best)
        RedrawHistoryChart();
    else
        m_slider->setValue(best); // redraws through valueChanged
}

// With the signal blocked, start and the curves still belong to the old position until the caller
// redraws.
void frmdisplay::setSliderPosition(int position) {
    const QSignalBlocker block(m_slider);
    m_slider->setValue(position);
}

// The inner block destroys the dialog before the redraw, which runs however the dialog was closed.
void frmdisplay::displayLimitCommand() {
    {
        Frmwarn dialog(m_services, this);
        dialog.exec();
    }
    RedrawHistoryChart();
}

// No redraw is needed here: on Ok the dialog has already done it, and on Cancel nothing has
// changed.
void frmdisplay::displayTimeCommand() {
    frmdate dialog(*this);
    dialog.exec();
}

} // namespace korvalo
