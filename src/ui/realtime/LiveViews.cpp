/*
 * Runs the live views of a recorder: a chart with cursor and zoom, a data sheet and a warn list,
 * all fed by one LiveMonitor. PollTick() posts a read to the link, and pollAnswered() stores the
 * sample, reports on files and journal, archives it and redraws. The chart's window is held in
 * LiveViewStart, LiveViewEnd and LiveViewCount, the cursor in m_cursorX; RedrawLiveChart() must
 * set the window before the readout is taken from it. PrepareLiveViews() sets up the channels
 * before samples are shown. Samples still pending are written out when the views close.
 */
#include "ui/realtime/LiveViews.h"

#include "core/layout/LayoutScale.h"
#include "core/link/LinkThread.h"
#include "core/link/Packet.h"
#include "core/realtime/LiveChartGeometry.h"
#include "core/realtime/LivePoll.h"
#include "core/realtime/LiveRecordFiles.h"
#include "core/state/DateTimeText.h"
#include "core/state/User.h"
#include "platform/Dialogs.h"
#include "ui/archive/ArchiveService.h"
#include "ui/chart/ChartCanvas.h"
#include "ui/chart/ChartFrame.h"
#include "ui/layout/LayoutScaler.h"
#include "ui/realtime/frmrealtime.h"
#include "ui/shell/AppServices.h"
#include "ui/shell/ControlNames.h"
#include "ui/shell/frmmdi.h"
#include "ui/text/FitLabel.h"

#include <QDir>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <functional>

namespace korvalo {

namespace {

// The services supply the clock, so every time text and file name here follows the same source.
QDateTime localNow(frmrealtime& window) {
    return window.mainWindow().services().localNow();
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text = {}) {
    auto* label = new FitLabel(parent);
    label->setText(text);
    label->setObjectName(name);
    // A press on a label goes through to the canvas or page under it, so the cursor can be placed
    // there too.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

sheet::SheetView* makeSheet(QWidget* parent, const QString& name, QAbstractItemModel* model) {
    auto* view = new sheet::SheetView(parent);
    view->setObjectName(name);
    view->setModel(model);
    view->verticalHeader()->hide();
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    return view;
}

} // namespace

// The "Data Graph" page: children placed in twips, anchored to the page's edges as it grows;
// a press beside the canvas is reported in twips from the page's left.
class LiveGraphPage : public QWidget {
public:
    explicit LiveGraphPage(QWidget* parent) : QWidget(parent), mapper(logicalDpiX(), 1.0) {}

    std::function<void(double xTwips)> pressed;
    layout::TwipMapper mapper;

    int px(double twips) const { return mapper.px(twips); }
    QSize sizeHint() const override { return QSize(px(kLivePageWidth), px(kLivePageHeight)); }

protected:
    // Presses are handed on in twips, the unit of the cursor arithmetic, and then go to the base
    // class as usual. The callback may be unset.
    void mousePressEvent(QMouseEvent* event) override {
        if (pressed)
            pressed(mapper.toTwips(event->position().x()));
        QWidget::mousePressEvent(event);
    }
};

LiveViews::LiveViews(frmrealtime& window, QWidget* host) : QObject(host), m_window(window) {
    // The monitor has to exist before buildViews(), which connects the sheets to its models.
    m_monitor = std::make_unique<LiveMonitor>(onlineRecordFolder(window.mainWindow().appFolder()));
    m_monitor->recorder().setJournalSyncToDisk(window.mainWindow().services().journalSyncToDisk);
    window.mainWindow().archive().setJournalSyncToDisk(
        window.mainWindow().services().journalSyncToDisk);
    buildViews(host);
}

// Pending samples are written before the archive is told that the recording has ended.
// recordHeader() still works here when the title box is gone, because it falls back to the last
// header.
LiveViews::~LiveViews() {
    // Unlink and Exit: what was polled since the last file goes to a file of its own (already
    // done, with the operator's say, when saveBeforeUnload ran).
    reportUnloadFiles(m_monitor->writePending(recordHeader(), localNow(m_window)));
    m_window.mainWindow().archive().endOnlineRecording(m_recordingStart);
}

QString LiveViews::journalPath() const {
    return QDir::toNativeSeparators(LiveJournal::pathIn(m_monitor->recorder().folder()));
}

// Failures are reported after successes, so when both occur the last text put on the panel is a
// failure.
void LiveViews::reportUnloadFiles(const OnlineRecorder::WriteReport& report) {
    frmmdi& main = m_window.mainWindow();
    for (const QString& path : report.written)
        main.setStatusPanel(
            1, QStringLiteral("Online record saved to %1").arg(QDir::toNativeSeparators(path)));
    // The journal is named only when it really holds the samples.
    for (const QString& path : report.failed)
        main.setStatusPanel(
            1, m_monitor->recorder().journalHoldsAll()
                   ? QStringLiteral("Online record could not be written to %1; its samples stay "
                                    "in %2")
                         .arg(QDir::toNativeSeparators(path), journalPath())
                   : QStringLiteral("Online record could not be written to %1")
                         .arg(QDir::toNativeSeparators(path)));
}

// Tries the usual folder first, then keeps asking for another one as long as samples would be
// lost. The loop ends when nothing is unsaved, when the journal holds everything, or when the
// operator declines and the samples are dropped.
void LiveViews::saveBeforeUnload() {
    // Taken once, so every file written here carries the same title and channels, however often
    // the operator is asked.
    const OnlineRecordHeader header = recordHeader();
    reportUnloadFiles(m_monitor->writePending(header, localNow(m_window)));
    OnlineRecorder& recorder = m_monitor->recorder();
    Dialogs& dialogs = *m_window.mainWindow().services().dialogs;
    // Samples that are in no file and not all in the journal are lost unless they go elsewhere.
    while (recorder.unsavedSamples() > 0 && !recorder.journalHoldsAll()) {
        const QString question =
            QStringLiteral(
                "%1 samples polled since %2 are in no file. Save them in another folder?")
                .arg(recorder.unsavedSamples())
                .arg(recorder.firstUnsavedTime());
        if (!dialogs.question(&m_window, question, applicationTitle())) {
            recorder.dropUnsaved();
            return;
        }
        const QString folder =
            dialogs.chooseFolder(&m_window, QStringLiteral("Save Online Record"), QString());
        if (folder.isEmpty())
            continue; // a cancelled dialog asks again
        // A failed write leaves samples unsaved, so the loop condition brings the question up
        // again.
        reportUnloadFiles(recorder.writeFilesTo(folder, header, localNow(m_window)));
    }
}

// Builds the three tabs once. The channel count is not known yet, so four channels' worth of scale
// texts and cursor labels are made, and PrepareLiveViews() later fits them to the recorder.
void LiveViews::buildViews(QWidget* host) {
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tabs = new QTabWidget(host);
    m_tabs->setObjectName(QStringLiteral("SSTab3"));
    layout->addWidget(m_tabs);

    auto* page = new LiveGraphPage(m_tabs);
    m_graph = page;
    page->setObjectName(QStringLiteral("DataGraphPage"));
    // The page reports presses beside the canvas and the canvas its own, which is why two handlers
    // with different origins place the cursor.
    page->pressed = [this](double x) { tabPagePress(x); };
    page->setMinimumSize(page->sizeHint());
    // The page is as designed at its minimum size; the chart takes whatever it grows by.
    m_scaler =
        new LayoutScaler(*page, page->sizeHint(), [this](QSize growth) { relayout(growth); });

    ChartFrameStyle style;
    style.firstTimeName = "Label1(0)";
    style.lastTimeName = "Label2(0)";
    style.legendValueRole = "Newest value of %1";
    m_frame = std::make_unique<ChartFrame>(*page, kLiveChartFrame, 0.0, style);
    m_canvas = m_frame->canvas();
    connect(m_canvas, &ChartCanvas::pressed, this, &LiveViews::chartPress);
    connect(m_canvas, &ChartCanvas::cursorStepRequested, this, &LiveViews::stepCursor);
    connect(m_canvas, &ChartCanvas::windowStepRequested, this, &LiveViews::stepWindow);
    connect(m_canvas, &ChartCanvas::windowEndRequested, this,
            [this](bool last) { m_slider->setValue(last ? kLiveSliderMax : 0); });
    // Zooming in is index 1 and zooming out index 0, the same numbers that the two zoom buttons
    // pass.
    connect(m_canvas, &ChartCanvas::zoomRequested, this,
            [this](bool in) { cmd_Click(in ? 1 : 0); });
    // The scale texts form one flat list, nine to a channel: mark 4 of channel 2 is text 9 * 2 + 4
    // = 22.
    for (int i = 0; i < 4; ++i)
        for (int m = 0; m < 9; ++m)
            m_frame->setScaleText(9 * i + m, QString::fromLatin1(kLiveScaleTexts[m]));
    m_scaleLabels = m_frame->scaleLabels();
    m_label3 = m_frame->channelLabels();
    m_legendLines = m_frame->legendLines();
    m_cursorLine = m_frame->cursorLine();
    m_cursorTime = m_frame->cursorTime();
    m_firstTime = m_frame->firstTime();
    m_lastTime = m_frame->lastTime();
    m_slider = m_frame->slider();
    m_zoom = {m_frame->zoomButton(0), m_frame->zoomButton(1)};

    m_caption = makeLabel(page, QStringLiteral("Label9"), QStringLiteral("Real-time"));
    for (int i = 0; i < 4; ++i)
        m_cursorValues[i] = makeLabel(m_canvas, indexed("Label7", i));
    for (QLabel* value : m_cursorValues)
        static_cast<FitLabel*>(value)->setAccessibleRole(QStringLiteral("Cursor value"));
    // Called while the two sheets are not made yet, hence the null test on them in
    // placeOwnControls().
    placeOwnControls();

    // The range is set before the signal is connected, so that setting it cannot start a redraw
    // here.
    m_slider->setRange(0, kLiveSliderMax);
    connect(m_slider, &QSlider::valueChanged, this, [this] { RedrawLiveChart(); });
    for (int index = 0; index < 2; ++index)
        connect(m_zoom[index], &QPushButton::clicked, this, [this, index] { cmd_Click(index); });
    m_tabs->addTab(page, QStringLiteral("Data Graph"));

    m_sheet = makeSheet(m_tabs, QStringLiteral("MSFlG1"), &m_monitor->sheet());
    m_tabs->addTab(m_sheet, QStringLiteral("Data Sheet"));
    m_warn = makeSheet(m_tabs, QStringLiteral("MSFlG2"), &m_monitor->warnList());
    m_tabs->addTab(m_warn, QStringLiteral("Warn List"));
}

// Resets the state record's online settings and the chart's window for a new recording.
void LiveViews::load() {
    UserRecord& u = user();
    u.OnlineRefresh = kTrue;
    u.OnlineRecord = kTrue;
    u.RecordInterval = 5;
    // Set before the slider, whose change redraws the chart with this count.
    LiveViewCount = kLiveViewCountAfterLoad;
    m_slider->setValue(kLiveSliderMax);
    placeCursorLine(0);
    // This text identifies the recording to the archive: it goes with each archived sample, each
    // failed poll and the end of the recording, so it stays fixed after this.
    m_recordingStart = dateTimeText(localNow(m_window));
    // While this window is open, what the archive cannot write shows in its warn list too.
    connect(&m_window.mainWindow().archive(), &ArchiveService::failed, this,
            [this](const QString& text) {
                reportArchiveFailure(text, dateTimeText(localNow(m_window)));
            });
}

void LiveViews::reportArchiveFailure(const QString& text, const QString& time) {
    LiveWarnModel& warn = m_monitor->warnList();
    // Before the recorder's channels are known the list has no columns: the row would be
    // empty, and setting the list up would drop it. It waits for the set-up instead.
    if (warn.columnCount() == 0) {
        // Only one failure waits: a later one replaces it. PrepareLiveViews() hands it back once
        // the columns exist.
        m_archiveFailureWaiting = {time, text};
        return;
    }
    // Like the window's other warnings, the row carries the newest poll it came after.
    const LiveBuffer& buffer = m_monitor->buffer();
    // An empty buffer gives -1; the row then carries the failure's own time and default values.
    const int newest = buffer.count() - 1;
    if (newest < 0)
        warn.append(LenValues2(), time, LiveValues{}, text);
    else
        warn.append(LenValues2(), buffer.timeAt(newest), buffer.valuesAt(newest), text);
}

// Fits the views to the recorder's channels. m_channels is set first, because applyUnits() and
// recordHeader() count by it. It runs again from pollAnswered() if the channel count has changed.
void LiveViews::PrepareLiveViews(int channels) {
    m_channels = channels;
    QStringList labels;
    QStringList names;
    for (int i = 0; i < channels; ++i) {
        labels << m_window.shownChannelLabel(i);
        names << m_window.channelName(i);
    }
    m_frame->showChannels(channels);
    for (int i = 0; i < channels; ++i)
        m_frame->setChannelLabel(i, labels[i]);
    placeCursorLine(0);
    m_monitor->setUpSheets(labels, names);
    applyUnits();
    placeSheetColumns();
    if (m_archiveFailureWaiting) {
        const auto [time, text] = *m_archiveFailureWaiting;
        // The text and time are copied out and the slot emptied before the call, so that a failure
        // which has to wait again is stored anew and not wiped afterwards.
        m_archiveFailureWaiting.reset();
        reportArchiveFailure(text, time);
    }
    m_cursorTime->clear();
    for (QLabel* label : m_cursorValues)
        label->clear();
    // Keeps a title to fall back on even if no poll ever succeeds.
    m_lastHeader = recordHeader();
}

// UpdateLiveCursor() reads the newest sample, so it may run only when the buffer holds one; an
// empty chart just gets its description renewed.
void LiveViews::showUnits() {
    applyUnits();
    if (m_monitor->buffer().count() > 0) {
        UpdateLiveCursor(); // the legend's newest values and the readout at the cursor
    } else {
        describeChart();
    }
}

// Each channel can have its own unit, so labels and scale texts are set channel by channel, and
// the sheets are then given the same labels and units.
void LiveViews::applyUnits() {
    m_units = m_window.units();
    QStringList labels;
    for (int i = 0; i < m_channels; ++i) {
        labels << m_window.shownChannelLabel(i);
        m_frame->setChannelLabel(i, labels[i]);
    }
    for (int i = 0; i < 4; ++i)
        for (int m = 0; m < 9; ++m)
            m_frame->setScaleText(9 * i + m, liveScaleText(m, m_units.inFahrenheit(i)));
    m_monitor->showIn(labels, m_units);
}

// Takes a snapshot of the limits and their unit, then posts the read to the link. The job itself
// captures only the count and its text and touches no widget.
void LiveViews::PollTick() {
    const int n = m_window.channelCount();
    const QString countText = m_window.channelCountText();
    // The limit boxes as they are now, read on this thread.
    QStringList up;
    QStringList down;
    for (int i = 0; i < n; ++i) {
        // Two boxes per channel, the upper limit first: channel 1 uses boxes 2 and 3.
        up << m_window.Text1(2 * i)->text();
        down << m_window.Text1(2 * i + 1)->text();
    }
    // The unit the boxes were typed in goes with their texts.
    const LiveUnits boxUnits = m_window.units();
    m_window.link().postIfIdle<std::optional<std::vector<float>>>(
        this,
        [countText, n](LinkSession& session, LinkJobContext&) {
            return pollLiveValues(session, countText, n);
        },
        [this, up, down, boxUnits](const std::optional<std::vector<float>>& polled) {
            // The snapshot travels with the answer, so a limit or unit edited during the read does
            // not affect this sample.
            pollAnswered(polled, up, down, boxUnits);
        });
}

// Takes one poll result from link to screen. An empty result records the failure and returns
// before any sample is stored or drawn. Otherwise the order matters: views prepared, header read,
// sample stored, files and archive served, chart redrawn, cursor updated. pollTickDone closes both
// paths, after the status text is set.
void LiveViews::pollAnswered(const std::optional<std::vector<float>>& polled, const QStringList& up,
                             const QStringList& down, const LiveUnits& boxUnits) {
    frmmdi& main = m_window.mainWindow();
    if (!polled) {
        m_monitor->pollFailed();
        main.archive().onlinePollFailed(m_recordingStart, dateTimeText(localNow(m_window)));
        main.setStatusPanel(2, m_monitor->linkStateText());
        emit pollTickDone(false);
        return;
    }
    // A first recorder read that never completed left the views unprepared; the samples still
    // carry every channel of the type.
    if (m_channels != m_window.channelCount())
        PrepareLiveViews(m_window.channelCount());
    // One reading for the sample's time text and its file's name, so that the two agree.
    const QDateTime now = localNow(m_window);
    const QString time = dateTimeText(now);
    const std::vector<float>& values = *polled;
    // Read after the views are prepared, because the header lists m_channels channels. The title
    // is read at each poll, so an edited one takes effect with the next sample.
    m_lastHeader = recordHeader();
    const auto report =
        m_monitor->pollSucceeded(values, up, down, time, m_lastHeader, now, boxUnits);
    // Read back from the buffer, so the archive and the warn list get the values as stored there
    // and not the raw poll.
    const LiveValues stored = m_monitor->buffer().valuesAt(m_monitor->buffer().count() - 1);
    reportFiles(report.files, time, stored);
    main.archive().archiveOnlineSample(m_monitor->recorder().folder(), m_lastHeader,
                                       m_recordingStart, time, stored);
    reportJournal(report.journal, time, stored);
    if (LiveViewCount == 0)
        LiveViewCount = kLiveViewCountAfterLoad;
    // The redraw comes first: it sets LiveViewStart, from which the cursor readout finds its
    // sample.
    RedrawLiveChart();
    UpdateLiveCursor();
    main.setStatusPanel(2, m_monitor->linkStateText());
    emit pollTickDone(true);
}

// m_journalWarned remembers that the present failure already has its warn-list row. Three failing
// polls in a row set the status text three times but add one row; once the journal holds the
// samples, the flag clears and a new failure gets a row again.
void LiveViews::reportJournal(OnlineRecorder::JournalState state, const QString& time,
                              const LiveValues& values) {
    frmmdi& main = m_window.mainWindow();
    switch (state) {
    case OnlineRecorder::JournalState::Holds:
        m_journalWarned = false;
        break;
    case OnlineRecorder::JournalState::Failing: {
        const QString text = QStringLiteral("The online-record journal %1 cannot be written; the "
                                            "samples since %2 are only in memory")
                                 .arg(journalPath(), m_monitor->recorder().memoryOnlySince());
        main.setStatusPanel(1, text);
        // One warn-list row per failure, not one per poll while it lasts.
        if (!m_journalWarned)
            m_monitor->warnList().append(LenValues2(), time, values, text);
        m_journalWarned = true;
        break;
    }
    case OnlineRecorder::JournalState::HoldsAgain:
        m_journalWarned = false;
        // The recovery is shown on the status panel only; the earlier row stays in the warn list.
        main.setStatusPanel(1,
                            QStringLiteral("The online-record journal %1 holds the samples again")
                                .arg(journalPath()));
        break;
    }
}

// Each failed file adds a warn-list row at each call, with the time and values given by the
// caller. Unlike the journal's warning, it is not limited to one row while the failure lasts.
void LiveViews::reportFiles(const OnlineRecorder::WriteReport& report, const QString& time,
                            const LiveValues& values) {
    frmmdi& main = m_window.mainWindow();
    for (const QString& path : report.written)
        main.setStatusPanel(
            1, QStringLiteral("Online record saved to %1").arg(QDir::toNativeSeparators(path)));
    for (const QString& path : report.failed) {
        const QString text =
            QStringLiteral("Online record not written to %1; kept for the next try")
                .arg(QDir::toNativeSeparators(path));
        main.setStatusPanel(1, text);
        m_monitor->warnList().append(LenValues2(), time, values, text);
    }
}

// One clock reading serves both the monitor's files and the warnings about them. No single sample
// belongs to such a warning, so its row carries default values.
void LiveViews::restartLiveBuffer() {
    const QDateTime now = localNow(m_window);
    const auto report = m_monitor->restartLiveBuffer(recordHeader(), now);
    reportFiles(report, dateTimeText(now), LiveValues{});
    m_sheet->fitToWidth();
}

OnlineRecordHeader LiveViews::recordHeader() const {
    OnlineRecordHeader header;
    // The title box may be missing; the last header's title then stands in, so the file written at
    // closing keeps its name.
    header.title = m_window.Text6() ? m_window.Text6()->text() : m_lastHeader.title;
    header.recorderName = m_window.typeName();
    header.channels = m_channels;
    for (int i = 0; i < m_channels; ++i) {
        const QString name = m_window.channelName(i);
        const QString label = m_window.channelLabel(i);
        header.channelInfo[i].Number = QString::number(i + 1);
        header.channelInfo[i].Name = name;
        // The unit is what follows the name and one separator in the label: for the name "Temp"
        // and the label "Temp C", mid(5) gives "C". A label that is no longer than the name gives
        // an empty unit.
        header.channelInfo[i].Unit = label.mid(name.size() + 1);
    }
    return header;
}

double LiveViews::canvasWidthTwips() const {
    return m_canvas->sizeInTwips().width();
}

// Works out which samples are visible from the buffer's size, the zoom and the slider, then
// rebuilds the picture. It runs after polls, slider moves, zooms and layout changes, since each of
// them alters one of its inputs.
void LiveViews::RedrawLiveChart() {
    const LiveBuffer& buffer = m_monitor->buffer();
    const LiveWindow window = liveWindow(buffer.count(), LiveViewCount, m_slider->value());
    // Kept for showReadout() and stepWindow(), which count from the window's first sample.
    LiveViewStart = window.start;
    LiveViewEnd = window.end;
    const QSizeF plot = m_canvas->sizeInTwips();
    buildLivePointTable(m_points, buffer, window, m_channels, plot.width(), plot.height());
    // The canvas is given the address of m_points, so the table is a member and not a local that
    // would vanish after the call.
    m_canvas->setPicture(&m_points);
    m_firstTime->setText(buffer.timeAt(window.start));
    m_lastTime->setText(buffer.timeAt(window.end));
    describeChart();
}

// The buffer must not be empty, because the newest sample is read at count() - 1. The cursor line
// stays where it is; the sample beneath it is looked up anew, as the window may have moved on.
void LiveViews::UpdateLiveCursor() {
    const LiveBuffer& buffer = m_monitor->buffer();
    const int k = liveCursorIndex(m_cursorX, canvasWidthTwips(), LiveViewCount);
    const LiveValues& newest = buffer.valuesAt(buffer.count() - 1);
    // The newest values start at entry 8 of the channel labels: channel 2 is shown in entry 10.
    for (int i = 0; i < m_channels; ++i)
        m_label3[i + 8]->setText(m_units.shownText(i, newest[i]));
    showReadout(k);
}

// Reads the texts back from the labels, so it has to be called after they are set.
void LiveViews::describeChart() {
    QStringList readout;
    for (QLabel* label : m_cursorValues)
        readout << label->text();
    m_frame->describeChart(readout);
}

void LiveViews::stepCursor(int samples) {
    const double width = canvasWidthTwips();
    // The index is held within the window, so the cursor stops at either end. With 10 samples in
    // view, stepping 3 from index 8 gives 11, which becomes 9.
    const int k =
        qBound(0, liveCursorIndex(m_cursorX, width, LiveViewCount) + samples, LiveViewCount - 1);
    placeCursorLine(liveCursorX(k, width, LiveViewCount));
    showReadout(k);
}

// Moves by whole windows through the slider, whose change signal redraws the chart. With 200
// samples, 20 in view and the window at 100, one step forward wants 120 and sets the slider to 60,
// as long as kLiveSliderMax allows it.
void LiveViews::stepWindow(int windows) {
    // The slider reads as a percentage of the buffer: the position of the wanted first sample.
    const int count = m_monitor->buffer().count();
    // Also keeps the percentage below from dividing by zero.
    if (count <= 0)
        return;
    const int start = qBound(0, LiveViewStart + windows * LiveViewCount, count);
    // A forward step that reaches the end goes to the slider's maximum instead of a rounded
    // percentage. With 200 samples and 20 in view, a start of 185 reaches 205 and does so.
    if (start + LiveViewCount >= count && windows > 0)
        m_slider->setValue(kLiveSliderMax);
    else
        m_slider->setValue(qBound(0, qRound(start * 100.0 / count), kLiveSliderMax));
}

void LiveViews::cmd_Click(int index) {
    // No value means that there is no further step in this direction, and the chart is left as it
    // is.
    const auto next = liveZoom(LiveViewCount, index);
    if (!next)
        return;
    LiveViewCount = *next;
    RedrawLiveChart();
}

// The press is turned into a sample index and back into a position, so the line snaps to the
// sample that the readout shows.
void LiveViews::chartPress(double xTwips) {
    const double width = canvasWidthTwips();
    const int k = liveCursorIndex(xTwips, width, LiveViewCount);
    placeCursorLine(liveCursorX(k, width, LiveViewCount));
    showReadout(k);
}

void LiveViews::tabPagePress(double xTwips) {
    const double width = canvasWidthTwips();
    // The press counts from the page's left and the chart from the canvas's, so the canvas's left
    // edge goes into the conversion. A press that yields no index leaves the cursor alone.
    const auto k = liveTabPageCursor(xTwips, kLiveChartFrame.canvas.left, width, LiveViewCount);
    if (!k)
        return;
    placeCursorLine(liveCursorX(*k, width, LiveViewCount));
    showReadout(*k);
}

// m_cursorX keeps the exact twips, and only the drawn line is rounded to pixels. At 15 twips per
// pixel, 3000 twips is pixel 200; on a canvas 200 pixels wide the line is held at 199 so that it
// remains visible.
void LiveViews::placeCursorLine(double xTwips) {
    m_cursorX = xTwips;
    const double twips = m_canvas->twipsPerPixel();
    m_cursorLine->move(qMin(qRound(xTwips / twips), m_canvas->width() - 1), 0);
}

// Expects an index within the window and turns it into a buffer index. Early on the buffer can be
// shorter than the window: with 12 samples, start 0 and k 30, the values are cleared. The same
// holds for labels beyond the channel count.
void LiveViews::showReadout(int k) {
    const LiveBuffer& buffer = m_monitor->buffer();
    const int sample = LiveViewStart + k;
    m_cursorTime->setText(buffer.timeAt(sample));
    for (int i = 0; i < 4; ++i) {
        QLabel* label = m_cursorValues[i];
        if (i >= m_channels || sample >= buffer.count()) {
            label->clear();
        } else {
            label->setText(m_window.shownChannelLabel(i) + QLatin1Char(' ') +
                           m_units.shownText(i, buffer.valuesAt(sample)[i]));
        }
    }
    // Comes after the texts are set, because it ends by describing the chart with them.
    moveReadout();
}

void LiveViews::moveReadout() {
    const double twips = m_canvas->twipsPerPixel();
    const int left = qRound(liveReadoutLeft(m_cursorX, canvasWidthTwips()) / twips);
    m_frame->placeCursorReadout(left, {m_cursorValues.begin(), m_cursorValues.end()});
    describeChart();
}

// Places what the frame does not place itself, using the frame's anchoring, so the controls must
// be placed after the frame has taken the new growth.
void LiveViews::placeOwnControls() {
    m_caption->setGeometry(m_frame->anchored(kLiveCaptionRect, layout::AnchorTopRight));
    for (int i = 0; i < 4; ++i)
        m_cursorValues[i]->setGeometry(
            m_frame->anchored({kLiveChartFrame.cursorTime.left, kLiveReadoutTop[i],
                               kLiveReadoutWidth, kLiveChartFrame.cursorTime.height},
                              layout::AnchorBottomLeft, true));
    for (sheet::SheetView* view : {m_sheet, m_warn})
        if (view)
            view->fitToWidth();
}

void LiveViews::placeSheetColumns() {
    // The designed time column (2000 twips at the layout's scale) is the floor; the warn text
    // keeps its designed width.
    const layout::TwipMapper& mapper = m_graph->mapper;
    for (sheet::SheetView* view : {m_sheet, m_warn}) {
        // The sample texts set the width a column needs: five digits for the number and a full
        // date and time for the time.
        view->setContentColumn(0, QStringLiteral("00000"));
        view->setContentColumn(1, QStringLiteral("0000-00-00 00:00:00"),
                               mapper.px(kLiveTimeColumnWidth));
    }
    m_warn->setTrailingColumnWidth(mapper.px(kLiveWarnColumnWidth));
}

QSize LiveViews::layoutGrowth() const {
    return m_scaler->growth();
}

void LiveViews::flushLayout() {
    m_scaler->flush();
}

// Runs whenever the page's growth changes. The frame is laid out first, since the controls, the
// cursor and the point table all depend on the canvas's new size.
void LiveViews::relayout(QSize growth) {
    // The cursor keeps its sample: the same share of the canvas's new width.
    const double before = canvasWidthTwips();
    // A canvas without width gives a share of 0 instead of a division by zero. A cursor at 2000 of
    // 4000 twips has a share of 0.5 and lands at 3000 when the canvas grows to 6000.
    const double share = before > 0 ? m_cursorX / before : 0.0;
    m_frame->relayout(growth, 0);
    placeOwnControls();
    placeCursorLine(share * canvasWidthTwips());
    moveReadout();
    RedrawLiveChart();
}

} // namespace korvalo
