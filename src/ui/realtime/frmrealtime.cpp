/*
 * Shows a linked recorder's settings in editable boxes, writes them back on request and drives the
 * polling of the live views below. Recorder traffic runs as jobs posted to the link thread: a job
 * works on copied values, and its result goes to a second function that fills the widgets. The
 * first read and the reread after a write share one path into the boxes, and a complete read also
 * prepares the live views. Limits are remembered in °C beside the text shown, so that changing the
 * unit does not round them again. Polling pauses from the confirmation of a write until its
 * outcome is known.
 */
#include "ui/realtime/frmrealtime.h"

#include "core/analysis/Fahrenheit.h"
#include "core/archive/AuditChain.h"
#include "core/link/DeviceTable.h"
#include "core/link/LimitWord.h"
#include "core/realtime/RecorderProperties.h"
#include "core/state/User.h"
#include "platform/Dialogs.h"
#include "ui/archive/ArchiveService.h"
#include "ui/link/LinkService.h"
#include "ui/realtime/LiveViews.h"
#include "ui/shell/AppServices.h"
#include "ui/shell/frmmdi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>

namespace korvalo {

namespace {

constexpr auto kFirstPollInterval = std::chrono::milliseconds{5000};

const QString kConfirmText =
    QStringLiteral("Setting Recorder's Properties will Lose Historical Sampling\uFF0CContinue?");
const QString kFailedText = QStringLiteral("Setting is Failed");
const QString kInputErrorText = QStringLiteral("Input Error \uFF0CPlease Retry");

// "Properties Set" at scale 1, in pixels.
constexpr QSize kPropertiesSetSize(140, 32);

// The limit check repeats on each of the three tries, and so does its message.
constexpr int kLimitMessageRepeats = 3;

// A box that only shows a value is as wide as the value needs, at least its usual width: a
// value the operator cannot scroll through must not be cut.
void widenForValue(QLineEdit* box) {
    // The size hint of a line edit is 17 "x" plus frame and margins, so taking the characters off
    // leaves the frame part. With an "x" of 7 pixels and a hint of 133, that part is 133 - 119 =
    // 14, and a text 200 pixels wide asks for 200 + 14 + 1 = 215. A short text gives a minimum
    // below the hint, and the box keeps its usual width.
    const QFontMetrics metrics = box->fontMetrics();
    constexpr int kUsualChars = 17; // a line edit's usual width in "x"
    const int chrome =
        box->sizeHint().width() - metrics.horizontalAdvance(QLatin1Char('x')) * kUsualChars;
    constexpr int kCursor = 1; // the text cursor's pixel after the last character
    box->setMinimumWidth(metrics.horizontalAdvance(box->text()) + chrome + kCursor);
}

// A read-only box follows its own textChanged signal, so a later setText from anywhere widens it
// without the caller's help. The connection has the box as its context and ends with it.
QLineEdit* makeBox(const QString& name, QWidget* parent, bool readOnly = false) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(readOnly);
    if (readOnly)
        QObject::connect(box, &QLineEdit::textChanged, box, [box] { widenForValue(box); });
    return box;
}

QDateTimeEdit* makeDurationPicker(const QString& name, QWidget* parent) {
    auto* picker = new QDateTimeEdit(parent);
    picker->setObjectName(name);
    // UTC has no daylight-saving jumps, so no time of day is missing or doubled when the picker
    // stands for a duration.
    picker->setTimeSpec(Qt::UTC);
    // The last value is 24 * 3600 - 1 = 86399 seconds after the base, one second short of a full
    // day.
    const QDateTime base = durationBase();
    // The picker holds a duration: its date stays on the base day.
    picker->setDateTimeRange(base, base.addSecs(24 * 3600 - 1));
    picker->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    picker->setDateTime(base);
    return picker;
}

} // namespace

frmrealtime::frmrealtime(frmmdi& main, QWidget* parent) : QWidget(parent), m_main(main) {
    setObjectName(QStringLiteral("frmrealtime"));
    setWindowTitle(QStringLiteral("Real-time Data"));
    setAttribute(Qt::WA_DeleteOnClose, false);

    // The recorder type is fixed for the life of the window: the one chosen at link time.
    const UserRecord& u = user();
    const RecorderType type = recorderType(u.DeviceType);
    m_typeName = type.name;
    m_channelCountText = type.channelCountText;
    // The page has four channel tabs and eight limit boxes, so the count is held to 0..4 and can
    // index them without further checks. The link jobs get the count as the type's text, which is
    // not bounded here.
    m_channels = qBound(0, type.channelCount, 4);
    // All four entries are filled, used or not, so that a list index is always the channel number;
    // m_channels decides which of them are shown.
    for (int i = 0; i < 4; ++i) {
        m_labels << type.channelLabel(i);
        m_names << type.channelNames[i];
        m_unitTexts << type.channelUnits[i];
    }
    m_fahrenheit = u.Fahrenheit != kFalse;

    buildUpperHalf();

    m_pollTimer = new QTimer(this);
    m_pollTimer->setObjectName(QStringLiteral("Timer1"));
    m_pollTimer->setInterval(kFirstPollInterval);

    // LiveViews gets a reference to this window while the constructor is still running. The
    // channel names, the units and m_liveHost are therefore set up before this point, and the
    // timer is connected only once m_live exists.
    m_live = std::make_unique<LiveViews>(*this, m_liveHost);
    connect(m_pollTimer, &QTimer::timeout, this, [this] { m_live->PollTick(); });

    // The load, in its order: live options and buffers, the type name, the recorder's
    // information (on the link thread), and polling from 5 s on.
    m_live->load();
    m_name->setText(m_typeName);
    m_name->setCursorPosition(0); // a name longer than its box shows its start
    ReadRecorderInfo();
    m_pollTimer->start();
}

// The timer's slot calls through m_live, so the timer stops first. The live views go next, while
// the members and child widgets they refer to still exist; their destructor still writes pending
// samples.
frmrealtime::~frmrealtime() {
    m_pollTimer->stop();
    m_live.reset();
}

LinkThread& frmrealtime::link() const {
    return linkThread(m_main);
}

// A channel outside the list gives an empty string rather than an access out of range.
QString frmrealtime::channelLabel(int channel) const {
    return m_labels.value(channel);
}

QString frmrealtime::channelName(int channel) const {
    return m_names.value(channel);
}

// Worked out afresh at each call from the unit texts and m_fahrenheit, so changing that flag is
// enough to change what later calls return.
LiveUnits frmrealtime::units() const {
    return liveUnits(m_unitTexts, m_fahrenheit);
}

// A channel not shown in °F keeps the type's own label. For one in °F the label is put together
// again from the channel name, a space and the shown unit, since the type's label carries its
// original unit.
QString frmrealtime::shownChannelLabel(int channel) const {
    const LiveUnits shown = units();
    if (!shown.inFahrenheit(channel))
        return channelLabel(channel);
    return m_names.value(channel) + QLatin1Char(' ') + shown.shownUnit(channel, QString());
}

// Converts the limit boxes when the user's temperature unit has changed, then the tab labels and
// the live views. Without a change it returns at once and leaves the boxes alone.
void frmrealtime::showTemperatureUnit() {
    const bool fahrenheit = user().Fahrenheit != kFalse;
    if (fahrenheit == m_fahrenheit)
        return;
    // Both units are needed side by side, so "before" is taken while m_fahrenheit still has its
    // old value.
    const LiveUnits before = units();
    const LiveUnits after = liveUnits(m_unitTexts, fahrenheit);
    for (int box = 0; box < static_cast<int>(m_limits.size()); ++box) {
        // Two boxes belong to each channel, the up limit at the even index and the down limit
        // after it: boxes 4 and 5 give channel 2.
        const int channel = box / 2;
        // A channel whose display does not switch between the units, such as one that is not a
        // temperature, keeps its text and its remembered value.
        if (before.inFahrenheit(channel) == after.inFahrenheit(channel))
            continue;
        std::optional<ShownLimit>& shown = m_shownLimits[box];
        const QString text = m_limits[box]->text();
        double celsius = 0.0;
        // An untouched box converts from its remembered °C value, not from its rounded text, so
        // repeated switching does not let the limit drift. A typed text is read in the unit shown
        // until now: 77 in a °F box becomes (77 - 32) * 5 / 9 = 25 °C.
        if (showsGivenLimit(box)) {
            celsius = shown->celsius;
        } else if (const auto typed = parseDecimalNumber(text)) {
            celsius = before.inFahrenheit(channel) ? analysis::fahrenheitToCelsius(*typed) : *typed;
        } else {
            shown.reset(); // not a number: it stays as typed, and is refused as typed
            continue;
        }
        const QString converted = shownLimitText(celsius, after.inFahrenheit(channel));
        // setText also clears the box's modified flag. Together with the record stored next, a
        // typed limit counts from here on as a given one, with its exact °C value behind it.
        m_limits[box]->setText(converted);
        shown = ShownLimit{converted, celsius};
    }
    // The flag changes after the loop and before the labels and live views, because both of those
    // read the new unit through units().
    m_fahrenheit = fahrenheit;
    // Until the first status has been read the tabs have no labels, and a change of unit must not
    // bring them up early.
    if (m_tabsLabelled)
        labelChannelTabs();
    m_live->showUnits();
}

// An interval of 0 means that polling is switched off. A QTimer started with 0 would fire on each
// pass of the event loop, so it is left stopped. Starting a running timer begins its interval
// again.
void frmrealtime::startPollTimer() {
    if (m_pollTimer->interval() > 0)
        m_pollTimer->start();
}

void frmrealtime::stopPollTimer() {
    m_pollTimer->stop();
}

// The timer stops first, so that no new tick is posted while the pending samples are saved and the
// operator may be answering a question about them.
void frmrealtime::aboutToUnload() {
    stopPollTimer();
    m_live->saveBeforeUnload();
}

// Zero or less switches polling off: -5 is stored as 0, and startPollTimer then does nothing until
// a positive interval is set. A positive value does not by itself start a stopped timer.
void frmrealtime::setPollInterval(int milliseconds) {
    m_pollTimer->setInterval(qMax(0, milliseconds));
    if (milliseconds <= 0)
        m_pollTimer->stop();
}

bool frmrealtime::pollTimerActive() const {
    return m_pollTimer->isActive();
}

// --- Layout --------------------------------------------------------------------------------

void frmrealtime::buildUpperHalf() {
    auto* upper = new QWidget(this);
    upper->setObjectName(QStringLiteral("UpperHalf"));
    auto* grid = new QGridLayout(upper);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(buildStatusFrame(), 0, 0);
    // The pattern group spans both rows of the middle column, beside the status group and the
    // channel tabs stacked in the first.
    grid->addWidget(buildPatternFrame(), 0, 1, 2, 1);
    grid->addWidget(buildChannelTabs(), 1, 0);

    // The description and the button that writes everything share the right column.
    auto* rightColumn = new QVBoxLayout;
    rightColumn->addWidget(buildDescriptionFrame(), 1);
    m_propertiesSet = new QPushButton(QStringLiteral("Properties Set"), upper);
    m_propertiesSet->setObjectName(QStringLiteral("Command4"));
    m_propertiesSet->setMinimumSize(kPropertiesSetSize);
    connect(m_propertiesSet, &QPushButton::clicked, this, &frmrealtime::Command4_Click);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(m_propertiesSet);
    rightColumn->addLayout(buttonRow);
    grid->addLayout(rightColumn, 0, 2, 2, 1);
    // The groups keep their natural widths side by side from the left; what the frame has
    // more goes to the chart below.
    grid->setColumnStretch(3, 1);

    m_liveHost = new QWidget(this);
    m_liveHost->setObjectName(QStringLiteral("LivePanelHost"));
    m_liveHost->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    // Both halves scroll together when the main window is smaller than the live chart needs.
    auto* content = new QWidget;
    // Created without a parent: the scroll area takes ownership in setWidget, and adding the two
    // halves to this widget's layout moves them under it.
    m_content = content;
    content->setObjectName(QStringLiteral("RealtimeContent"));
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->addWidget(upper, 0);
    contentLayout->addWidget(m_liveHost, 1);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("RealtimeScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The content grows with the viewport, and the stretch gives the extra height to the live
    // half. Scroll bars appear once the viewport is smaller than the content's minimum size.
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
}

QGroupBox* frmrealtime::buildStatusFrame() {
    auto* frame = new QGroupBox(QStringLiteral("Recorder Status"), this);
    frame->setObjectName(QStringLiteral("FrameStatus"));
    auto* form = new QFormLayout(frame);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    m_title = makeBox(QStringLiteral("Text6"), frame);
    m_name = makeBox(QStringLiteral("Text5"), frame, true);
    m_state = makeBox(QStringLiteral("Text2"), frame, true);
    m_voltage = makeBox(QStringLiteral("Text4"), frame, true);
    form->addRow(QStringLiteral("Title"), m_title);
    form->addRow(QStringLiteral("Name"), m_name);
    form->addRow(QStringLiteral("State"), m_state);
    form->addRow(QStringLiteral("Voltage"), m_voltage);
    return frame;
}

QGroupBox* frmrealtime::buildPatternFrame() {
    auto* frame = new QGroupBox(QStringLiteral("Recorder Pattern"), this);
    frame->setObjectName(QStringLiteral("FramePattern"));
    auto* form = new QFormLayout(frame);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    m_startupTime = makeBox(QStringLiteral("Text3"), frame, true);
    m_startupType = new QComboBox(frame);
    m_startupType->setObjectName(QStringLiteral("Combo2"));
    m_startupType->addItems({kStartUp, kDelayStartUp, kStopStartup});
    // No entry is chosen until a status has been read, so a blank box is not mistaken for a
    // setting of the recorder.
    m_startupType->setCurrentIndex(-1);
    m_stopType = new QComboBox(frame);
    m_stopType->setObjectName(QStringLiteral("Combo3"));
    m_stopType->addItems({kStopWhenFull, kWrapWhenFull});
    m_stopType->setCurrentIndex(-1);
    m_delay = makeDurationPicker(QStringLiteral("DTP2"), frame);
    m_interval = makeDurationPicker(QStringLiteral("DTP1"), frame);
    // The two boxes under the pickers are never shown.
    m_delayBox = makeBox(QStringLiteral("Text12"), frame);
    m_delayBox->hide();
    m_intervalBox = makeBox(QStringLiteral("Text13"), frame);
    m_intervalBox->hide();
    m_sampling = makeBox(QStringLiteral("Text11"), frame, true);
    m_allData = makeBox(QStringLiteral("Text14"), frame);
    form->addRow(QStringLiteral("Startup Time"), m_startupTime);
    form->addRow(QStringLiteral("Startup Type"), m_startupType);
    form->addRow(QStringLiteral("Stop Type"), m_stopType);
    form->addRow(QStringLiteral("Startup  Delay(s)"), m_delay);
    form->addRow(QStringLiteral("Record Interval(s)"), m_interval);
    form->addRow(QStringLiteral("Historical Sampling"), m_sampling);
    form->addRow(QStringLiteral("All Data"), m_allData);
    return frame;
}

QGroupBox* frmrealtime::buildDescriptionFrame() {
    auto* frame = new QGroupBox(QStringLiteral("Recorder Description"), this);
    frame->setObjectName(QStringLiteral("FrameDescription"));
    auto* layout = new QVBoxLayout(frame);
    m_description = new QPlainTextEdit(frame);
    m_description->setObjectName(QStringLiteral("Text15"));
    layout->addWidget(m_description);
    return frame;
}

// Builds the pages for all four channels, whatever the recorder has. Their labels stay empty until
// labelChannelTabs names the used ones and disables the rest.
QWidget* frmrealtime::buildChannelTabs() {
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    // Four channel labels share the tab row: long ones end in "…" with the label as tool tip,
    // so that every tab stays in sight.
    m_tabs->setElideMode(Qt::ElideRight);
    m_tabs->tabBar()->setUsesScrollButtons(false);
    for (int k = 0; k < 4; ++k) {
        auto* page = new QWidget(m_tabs);
        page->setObjectName(QStringLiteral("SSTab1_page%1").arg(k));
        auto* form = new QFormLayout(page);
        form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
        // This index rule, 2 * k for the up limit and 2 * k + 1 for the down limit, is relied on
        // wherever a box is turned back into its channel by box / 2.
        m_limits[2 * k] = makeBox(QStringLiteral("Text1(%1)").arg(2 * k), page);
        m_limits[2 * k + 1] = makeBox(QStringLiteral("Text1(%1)").arg(2 * k + 1), page);
        m_startup[k] = new QCheckBox(QStringLiteral("Startup"), page);
        m_startup[k]->setObjectName(QStringLiteral("Check1(%1)").arg(k));
        form->addRow(QStringLiteral("Up Limit"), m_limits[2 * k]);
        form->addRow(QStringLiteral("Down Limit"), m_limits[2 * k + 1]);
        form->addRow(QString(), m_startup[k]);
        m_tabs->addTab(page, QString());
    }
    return m_tabs;
}

QSize frmrealtime::layoutGrowth() const {
    return m_live->layoutGrowth();
}

void frmrealtime::flushLayout() {
    m_live->flushLayout();
}

// --- Reading ---------------------------------------------------------------------------------

void frmrealtime::setJobRunning(bool running) {
    // The flag and the button go together: the button shows the operator that a job is running,
    // and Command4_Click tests the flag for clicks that come another way.
    m_jobRunning = running;
    m_propertiesSet->setEnabled(!running);
}

// The limits as read (not as edited in the boxes) are the default limits of the analysis of
// the next download, matched by recorder channel number.
void frmrealtime::rememberRecorderLimits(const RecorderInfoReplies& replies) {
    UserRecord& u = user();
    // Cleared first, so that a channel without a reply this time has no limits instead of those of
    // an earlier read.
    u.RecorderLimitsRead.fill(std::nullopt);
    const int count = std::min<int>(replies.limits.size(), analysis::kLimitChannels);
    for (int i = 0; i < count; ++i) {
        const LimitValues values = limitReplyValues(replies.limits[i]);
        u.RecorderLimitsRead[i] = analysis::ChannelLimits{values.up, values.down};
    }
}

void frmrealtime::ReadRecorderInfo() {
    setJobRunning(true);
    // The job runs on the link thread and must not reach into the window, so it gets its own copy
    // of the text.
    const QString countText = m_channelCountText;
    link().post<RecorderInfoReplies>(
        this,
        [countText](LinkSession& session, LinkJobContext&) {
            return readRecorderInfo(session, countText);
        },
        [this](const RecorderInfoReplies& replies) {
            setJobRunning(false);
            applyRecorderInfo(replies);
        });
}

// Fills the boxes from one set of replies, after the first read and after a write alike. A part
// that could not be decoded is skipped and its boxes keep what they showed.
void frmrealtime::applyRecorderInfo(const RecorderInfoReplies& replies) {
    const RecorderInfoView view = decodeRecorderInfo(replies);
    if (view.status) {
        const StatusView& s = *view.status;
        m_startupTime->setText(s.startupTime);
        // findText gives -1 for a text that is not in the list, which leaves the combo box blank.
        m_startupType->setCurrentIndex(m_startupType->findText(s.startupType));
        m_state->setText(s.state);
        m_stopType->setCurrentIndex(m_stopType->findText(s.stopType));
        for (int k = 0; k < 4; ++k)
            m_startup[k]->setChecked(s.channelStart[k]);
        labelChannelTabs();
        m_allData->setText(s.allData);
        m_sampling->setText(s.historicalSampling);
        // Durations are shown as an offset from the base: 90 seconds sets base + 90 s, and
        // shownSettings gets the 90 back with secsTo.
        m_delay->setDateTime(durationBase().addSecs(s.startupDelaySeconds));
        m_interval->setDateTime(durationBase().addSecs(s.recordIntervalSeconds));
    }
    if (view.text) {
        UserRecord& u = user();
        u.DescriptionBlock = view.text->descriptionBlock;
        u.TitleBlock = view.text->titleBlock;
        m_description->setPlainText(view.text->description);
        m_title->setText(view.text->title);
        m_title->setCursorPosition(0);
    }
    if (view.voltage)
        m_voltage->setText(*view.voltage);
    // The exact values come from the replies and the texts from the decoded view, under one index,
    // so both lists must run in the same channel order.
    for (int i = 0; i < view.limits.size(); ++i) {
        const LimitValues values = limitReplyValues(replies.limits[i]);
        showLimit(2 * i, values.up, view.limits[i].up);
        showLimit(2 * i + 1, values.down, view.limits[i].down);
    }
    rememberRecorderLimits(replies);
    const bool complete = replies.complete();
    if (complete) {
        // Taken after the boxes are filled, because shownSettings reads the widgets. It becomes
        // the "before" side of the next audit entry, so a partial read does not replace it.
        m_readSettings = shownSettings();
        m_live->PrepareLiveViews(m_channels);
    }
    // Sent after a partial read as well, with false, so that a listener is not left waiting.
    emit recorderInfoRead(complete);
}

void frmrealtime::labelChannelTabs() {
    // From now on showTemperatureUnit renews the labels too.
    m_tabsLabelled = true;
    for (int i = 0; i < 4; ++i) {
        const bool used = i < m_channels;
        const QString label = used ? shownChannelLabel(i) : QString();
        m_tabs->setTabText(i, label);
        m_tabs->setTabToolTip(i, label);
        m_tabs->setTabEnabled(i, used);
    }
}

// A limit read from the recorder: its "0.00" text in °C, or the same value in °F.
void frmrealtime::showLimit(int box, double celsius, const QString& celsiusText) {
    const QString text =
        units().inFahrenheit(box / 2) ? shownLimitText(celsius, true) : celsiusText;
    m_limits[box]->setText(text);
    // The text is stored with its value so that showsGivenLimit can later tell whether the box
    // still stands for this exact °C value.
    m_shownLimits[box] = ShownLimit{text, celsius};
}

// The text the limit word is built from: a °C box as typed; a °F box as its exact °C value,
// converted before the word's rounding (the value it was given while the box still shows it).
QString frmrealtime::limitTextForRecorder(int box) const {
    if (!units().inFahrenheit(box / 2))
        return m_limits[box]->text();
    // The °F text is rounded, and converting it back could give the recorder a slightly different
    // limit than it sent. The remembered value is used while it still applies; otherwise the typed
    // text is converted.
    if (showsGivenLimit(box))
        return exactCelsiusText(m_shownLimits[box]->celsius);
    return celsiusLimitText(m_limits[box]->text());
}

// Whether the box still shows the text it was given, untouched by the operator (who may have
// typed the same text again: that is taken as typed).
bool frmrealtime::showsGivenLimit(int box) const {
    // setText clears the modified flag and typing sets it. The comparison of texts also catches a
    // box that code has filled without renewing the record.
    const std::optional<ShownLimit>& shown = m_shownLimits[box];
    return shown && !m_limits[box]->isModified() && shown->text == m_limits[box]->text();
}

// --- Properties Set --------------------------------------------------------------------------

RecorderSettingsText frmrealtime::shownSettings() const {
    // Reads the widgets as pairs of field name and text. The same function supplies the settings
    // as read and as written, so the names and their order match when the audit entry sets the two
    // against each other.
    const auto seconds = [](const QDateTimeEdit* picker) {
        return durationText(static_cast<int>(durationBase().secsTo(picker->dateTime())));
    };
    RecorderSettingsText fields = {
        {QStringLiteral("Title"), m_title->text()},
        {QStringLiteral("Startup Type"), m_startupType->currentText()},
        {QStringLiteral("Stop Type"), m_stopType->currentText()},
        {QStringLiteral("Startup  Delay(s)"), seconds(m_delay)},
        {QStringLiteral("Record Interval(s)"), seconds(m_interval)},
        {QStringLiteral("All Data"), m_allData->text()},
        {QStringLiteral("Recorder Description"), m_description->toPlainText()},
    };
    // Unused channels are left out. The names count from 1, so index 0 gives "Channel 1 Up Limit".
    for (int i = 0; i < m_channels; ++i) {
        const QString channel = QStringLiteral("Channel %1 ").arg(i + 1);
        // Limits as the recorder takes them, in °C, whatever unit the boxes show.
        fields.append({channel + QStringLiteral("Up Limit"), limitTextForRecorder(2 * i)});
        fields.append({channel + QStringLiteral("Down Limit"), limitTextForRecorder(2 * i + 1)});
        fields.append({channel + QStringLiteral("Startup"),
                       m_startup[i]->isChecked() ? QStringLiteral("Yes") : QStringLiteral("No")});
    }
    return fields;
}

// Collects and checks the inputs, then posts the write; finishPropertiesSet deals with the
// outcome. A "No" to the question returns before anything has changed, with polling still running.
void frmrealtime::Command4_Click() {
    if (m_jobRunning)
        return;
    if (!m_main.services().dialogs->question(this, kConfirmText, applicationTitle()))
        return;
    // Polling stops for the whole write. Each way out from here has to call startPollTimer again,
    // or live monitoring would stay off.
    stopPollTimer();

    PropertyInputs inputs;
    for (int k = 0; k < 4; ++k)
        inputs.channelStart[k] = m_startup[k]->isChecked();
    inputs.startupType = m_startupType->currentText();
    inputs.stopType = m_stopType->currentText();
    inputs.startupDelay = m_delay->dateTime();
    inputs.recordInterval = m_interval->dateTime();
    inputs.allData = m_allData->text();
    inputs.now = m_main.services().localNow();
    UserRecord& u = user();
    // The new block is built on the one held in the user record. Without a result nothing has been
    // sent, the held block stays as it was, and the operator can correct the boxes and try again.
    const auto built = buildPropertyBlock(inputs, u.PropertyBlock);
    if (!built) {
        m_main.services().dialogs->message(this, kInputErrorText, applicationTitle());
        startPollTimer();
        emit propertiesSetFinished(false);
        return;
    }
    u.PropertyBlock = built->block;
    if (built->clearDelayBox)
        m_delayBox->setText(QStringLiteral("0"));
    u.DescriptionBlock = buildDescriptionBlock(m_title->text(), m_description->toPlainText());

    // Gathers everything the job needs as plain values, so that the link thread does not touch the
    // boxes. The limits go in as °C text, whatever unit is shown.
    PropertyWrite write;
    write.descriptionBlock = u.DescriptionBlock;
    write.propertyBlock = u.PropertyBlock;
    write.sendStart = built->sendStart;
    write.channelCountText = m_channelCountText;
    for (int i = 0; i < m_channels; ++i)
        write.limitTexts.append({limitTextForRecorder(2 * i), limitTextForRecorder(2 * i + 1)});

    // Recorded before the job starts, because the boxes stay editable while it runs and the audit
    // entry must name what was sent.
    const RecorderSettingsText written = shownSettings();
    setJobRunning(true);
    link().post<PropertyWriteResult>(
        this,
        [write](LinkSession& session, LinkJobContext&) { return writeProperties(session, write); },
        [this, written](const PropertyWriteResult& result) {
            setJobRunning(false);
            finishPropertiesSet(result, written);
        });
}

// Ends a write on either path with polling started again and propertiesSetFinished sent. The
// button is already enabled by then, since the caller clears the running state first.
void frmrealtime::finishPropertiesSet(const PropertyWriteResult& result,
                                      const RecorderSettingsText& written) {
    if (!result.written) {
        for (int i = 0; !result.limitError.isEmpty() && i < kLimitMessageRepeats; ++i)
            m_main.services().dialogs->message(this, result.limitError, applicationTitle());
        m_main.services().dialogs->message(this, kFailedText, applicationTitle());
        // Live monitoring goes on after a failed write, as after a good one.
        startPollTimer();
        emit propertiesSetFinished(false);
        return;
    }
    // The audit entry comes before the reread is applied, because a complete reread replaces
    // m_readSettings, the old values the entry compares with. PortChoice counts from 0, so 2 is
    // written as COM3.
    m_main.archive().audit(audit::kProperties, propertiesAuditDetails(m_readSettings, written,
                                                                      QStringLiteral("COM%1").arg(
                                                                          user().PortChoice + 1),
                                                                      m_title->text(), m_typeName));
    // The boxes then show what the recorder reports after the write, which also renews the
    // remembered limits and the settings for the next comparison.
    if (result.reread)
        applyRecorderInfo(*result.reread);
    startPollTimer();
    emit propertiesSetFinished(true);
}

} // namespace korvalo
