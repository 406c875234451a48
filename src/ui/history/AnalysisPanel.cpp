/*
 * Turns the dataset in the user() record into the verdict, figures, excursions and daily page of
 * one tab. A new dataset enters through loadFromDataset, which reads the profiles, resets the
 * range and lets fillGrid build the cells, fill in the limits and call recompute. Edits to a
 * limit, ΔH, the profile or the range lead to recompute as well; it reviews small datasets at once
 * and large ones on a worker thread, and both paths end in show. m_generation numbers the requests
 * so that a late worker result is dropped, and m_filling keeps the panel's own cell writes from
 * being taken for typed limits.
 */
#include "ui/history/AnalysisPanel.h"

#include "core/analysis/AnalysisReport.h"
#include "core/analysis/AnalysisText.h"
#include "core/analysis/Fahrenheit.h"
#include "core/analysis/FigureUnits.h"
#include "core/calibration/CalibratedDataset.h"
#include "core/history/ValueText.h"
#include "core/state/User.h"
#include "ui/history/DailyFiguresView.h"
#include "ui/history/FigureCellDelegate.h"
#include "ui/history/ProfileChooser.h"
#include "ui/history/RangeChooser.h"
#include "ui/history/TabReview.h"
#include "ui/history/VerdictBadge.h"
#include "ui/sheet/SheetHeader.h"
#include "ui/shell/AppServices.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTableWidget>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace korvalo {

using namespace analysis;

namespace {

// The limits must stay the first two rows of figureRowLabels(): code that clears or writes figures
// starts at kLowRow + 1 and leaves these two alone.
constexpr int kHighRow = 0;
constexpr int kLowRow = 1;

// Read from the record at each review, so an edited limit or ΔH counts from the next recompute on.
AnalysisOptions optionsOf(const UserRecord& u) {
    AnalysisOptions options;
    options.limits = u.AnalysisLimits;
    options.activationEnergyKj = u.AnalysisActivationEnergy;
    options.daily = true; // the "Daily" page and the bands
    return options;
}

// Judged by the unit stored in the record, not the one displayed, so the answer is the same
// whether °F is on or off.
bool isTemperatureSlot(int slot) {
    return isTemperatureUnit(user().ChannelInfo[slot].Unit);
}

// A limit as the tab shows it: in °F for a temperature channel when °F is on.
QString limitText(std::optional<double> celsiusLimit, int slot) {
    // No limit gives an empty cell, the same form limitEdited reads back as "none".
    if (!celsiusLimit)
        return QString();
    // Only the text is converted; the record keeps °C. A limit of 10 on a temperature channel
    // reads as 50 with °F on, while a humidity limit of 10 stays 10.
    const bool fahrenheit = user().Fahrenheit != kFalse && isTemperatureSlot(slot);
    return history::fixed2Text(fahrenheit ? celsiusToFahrenheit(*celsiusLimit) : *celsiusLimit);
}

} // namespace

// The services are kept by reference and must outlive the panel. fitToFont and showEmpty come last
// because they reach into nearly every widget made before them.
AnalysisPanel::AnalysisPanel(const AppServices& services, QWidget* parent)
    : QWidget(parent), m_services(services) {
    setObjectName(QStringLiteral("AnalysisPanel"));
    m_profiles = new ProfileChooser(this);
    connect(m_profiles, &ProfileChooser::chosen, this, &AnalysisPanel::profileChosen);
    m_profileError = new QLabel(this);
    m_profileError->setObjectName(QStringLiteral("lblProfileError"));
    m_profileError->setWordWrap(true);
    m_profileError->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_profileError->hide();
    m_range = new RangeChooser(this);
    connect(m_range, &RangeChooser::changed, this, &AnalysisPanel::rangeChanged);

    m_verdictArea = new VerdictBadge(this);
    m_verdictArea->setObjectName(QStringLiteral("VerdictArea"));
    m_scope = new QLabel(this);
    m_scope->setObjectName(QStringLiteral("lblAnalysisScope"));
    m_scope->setWordWrap(true);

    m_figures = new QTableWidget(this);
    m_figures->setObjectName(QStringLiteral("grdAnalysis"));
    // Long channel titles wrap onto a second line before they are cut.
    m_figures->setHorizontalHeader(new sheet::SheetHeader(m_figures));
    m_cells = new FigureCellDelegate(m_figures);
    // The view does not own its delegate; m_cells is deleted as a child of m_figures instead.
    m_figures->setItemDelegate(m_cells);
    // The grid has one row per label, and showFigures later finds a figure's row by looking its
    // label up in the same list.
    m_figures->setRowCount(static_cast<int>(figureRowLabels().size()));
    m_figures->setVerticalHeaderLabels(figureRowLabels());
    m_figures->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_figures->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // These triggers cover the whole grid; the item flags set in fillGrid and fillLimitCells
    // decide which cells really open for typing.
    m_figures->setEditTriggers(
        QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
        QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    m_figures->setWordWrap(false);
    m_figures->setToolTip(tr("Type a limit in the first two rows; leave it empty for none."));
    // itemChanged also fires when the program changes a cell's text, data or flags, so code that
    // writes cells must hold m_filling true meanwhile.
    connect(m_figures, &QTableWidget::itemChanged, this, &AnalysisPanel::limitEdited);

    auto* energyLabel = new QLabel(tr("MKT \u0394H (kJ/mol):"), this);
    m_activationEnergy = new QLineEdit(this);
    m_activationEnergy->setObjectName(QStringLiteral("txtActivationEnergy"));
    energyLabel->setBuddy(m_activationEnergy);
    // editingFinished comes on Enter and on loss of focus, so it can arrive with nothing changed;
    // the slot compares the values before it analyses again.
    connect(m_activationEnergy, &QLineEdit::editingFinished, this,
            &AnalysisPanel::activationEnergyEdited);

    m_state = new QLabel(this);
    m_state->setObjectName(QStringLiteral("lblAnalysisState"));

    m_dewPoint = new QLabel(this);
    m_dewPoint->setObjectName(QStringLiteral("lblDewPoint"));
    m_dewPoint->setWordWrap(true);
    m_dewPoint->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_excursions = new QTreeWidget(this);
    m_excursions->setObjectName(QStringLiteral("lstExcursions"));
    m_excursions->setRootIsDecorated(false);
    m_excursions->setUniformRowHeights(true);
    m_excursions->setHeaderLabels(
        {tr("Channel"), tr("Side"), tr("Start"), tr("End"), tr("Duration"), tr("Extreme")});
    m_excursions->setToolTip(tr("Choose an excursion to start the chart at it."));
    // Activation serves the keyboard and itemClicked the single click. A double click can emit
    // excursionChosen more than once for one excursion, so receivers must accept repeats.
    connect(m_excursions, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        emit excursionChosen(item->data(0, Qt::UserRole).toInt());
    });
    connect(m_excursions, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        emit excursionChosen(item->data(0, Qt::UserRole).toInt());
    });

    // ΔH and the dew point block share a row under the figures: the box is narrow.
    m_energyRow = new QWidget(this);
    auto* energyRow = new QHBoxLayout(m_energyRow);
    energyRow->setContentsMargins(0, 0, 0, 0);
    auto* energyBox = new QHBoxLayout;
    energyBox->setAlignment(Qt::AlignTop);
    energyBox->addWidget(energyLabel);
    energyBox->addWidget(m_activationEnergy);
    energyRow->addLayout(energyBox);
    energyRow->addSpacing(24);
    energyRow->addWidget(m_dewPoint, 1);

    // Two pages under what the figures are judged by: the figures with the excursions, and
    // the days with the bands, each with the tab's whole height. The scope line beside them
    // says what both cover.
    m_pages = new QTabBar(this);
    m_pages->setObjectName(QStringLiteral("tabAnalysisPages"));
    m_pages->setDocumentMode(true);
    m_pages->setExpanding(false);
    m_pages->addTab(tr("Figures"));
    m_pages->addTab(QStringLiteral("Daily"));
    m_daily = new DailyFiguresView(this);
    m_daily->hide();
    // Connected after the tabs are added: the first addTab already emits currentChanged, and
    // showPage would then run while m_daily is still null. The starting state is set by the hide()
    // above.
    connect(m_pages, &QTabBar::currentChanged, this, &AnalysisPanel::showPage);
    auto* pagesRow = new QHBoxLayout;
    pagesRow->addWidget(m_pages, 0, Qt::AlignBottom);
    pagesRow->addSpacing(12);
    pagesRow->addWidget(m_scope, 1);

    auto* choiceRow = new QHBoxLayout;
    choiceRow->addWidget(m_profiles);
    choiceRow->addSpacing(12);
    choiceRow->addWidget(m_range, 1);
    choiceRow->addWidget(m_state);
    // Kept so that addToChoiceRow can append controls to the right of the state label.
    m_choiceRow = choiceRow;

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choiceRow);
    layout->addWidget(m_profileError);
    layout->addWidget(m_verdictArea);
    layout->addLayout(pagesRow);
    // The figures take the height their rows need first; the excursions get what is left, a
    // few rows at least.
    layout->addWidget(m_figures, 10);
    layout->addWidget(m_energyRow);
    layout->addWidget(m_excursions, 1);
    // The daily view shares the column with the figures, ΔH row and excursions; hidden widgets
    // take no room in the layout, so the visible page gets the height.
    layout->addWidget(m_daily, 1);
    // A title that wraps onto a second line makes the grid's header taller.
    connect(m_figures->horizontalHeader(), &QHeaderView::sectionResized, this,
            &AnalysisPanel::fitGridHeight);
    fitToFont();
    showEmpty();
}

void AnalysisPanel::addToChoiceRow(QWidget* control) {
    m_choiceRow->addWidget(control);
}

// The block lands below both pages and showPage does not touch it, so it stays visible whichever
// page is chosen.
void AnalysisPanel::addAtFoot(QWidget* block) {
    layout()->addWidget(block);
}

void AnalysisPanel::showPage(int page) {
    const bool figures = page == 0;
    m_figures->setVisible(figures);
    m_energyRow->setVisible(figures);
    m_excursions->setVisible(figures);
    m_daily->setVisible(!figures);
}

void AnalysisPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The grid's columns take their new widths after this; a title may then need one line
    // less, and the grid's height follows once they have.
    QMetaObject::invokeMethod(this, &AnalysisPanel::fitGridHeight, Qt::QueuedConnection);
}

void AnalysisPanel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitToFont();
}

// Rows, boxes and columns measured in the tab's current font, whatever size it has.
void AnalysisPanel::fitToFont() {
    const QFontMetrics grid(m_figures->font());
    const QFontMetrics rowTitles(m_figures->verticalHeader()->font());
    // The taller of the cell and row title fonts decides, with 8 pixels to spare: heights of 15
    // and 17 give rows of 25.
    m_figures->verticalHeader()->setDefaultSectionSize(std::max(grid.height(), rowTitles.height()) +
                                                       8);
    // One width for the widest unit, so the delegate can keep the same unit space in each column.
    int unitWidth = 0;
    for (const QString& unit :
         {QStringLiteral("\u00B0C\u00B7min"), QStringLiteral("h:mm:ss"), QStringLiteral("%RH")})
        unitWidth = std::max(unitWidth, grid.horizontalAdvance(unit));
    m_cells->setUnitWidth(unitWidth);

    // The box shows the longest energy a user types ("83.144", "1234.5678") whole.
    const QFontMetrics box(m_activationEnergy->font());
    // The style computes a line edit's outer size from such an option, so the frame is described
    // here as the box itself would have it.
    QStyleOptionFrame frame;
    frame.initFrom(m_activationEnergy);
    frame.lineWidth = m_activationEnergy->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame,
                                                               m_activationEnergy);
    const QMargins margins = m_activationEnergy->textMargins();
    const QSize text(box.horizontalAdvance(QStringLiteral("0000.0000")) + 4 + margins.left() +
                         margins.right(),
                     box.height());
    // The style adds its own frame and padding to the text size, which keeps the sample text whole
    // under different styles.
    m_activationEnergy->setFixedWidth(
        m_activationEnergy->style()
            ->sizeFromContents(QStyle::CT_LineEdit, &frame, text, m_activationEnergy)
            .width());

    // Must follow the new row height above, which fitGridHeight multiplies by the row count.
    fitGridHeight();

    // Room for the badge's larger title whether or not there is a verdict, so the figures do
    // not move when one appears.
    m_verdictArea->setFloorHeight(2 * fontMetrics().lineSpacing());
    for (int column = 0; column < m_excursions->columnCount(); ++column)
        m_excursions->resizeColumnToContents(column);
}

// Caps the grid at exactly what its header, rows and frame need, so spare height goes to the
// excursions. With 10 rows of 25, a header of 30 and a frame of 1 on each side, the cap is 30 +
// 250 + 2 = 282 pixels.
void AnalysisPanel::fitGridHeight() {
    const int rows = m_figures->verticalHeader()->defaultSectionSize() * m_figures->rowCount();
    const int header = m_figures->horizontalHeader()->sizeHint().height();
    const int frame = 2 * m_figures->frameWidth();
    m_figures->setMaximumHeight(header + rows + frame);
    // Room for four excursion rows below the header, even when the tab is low.
    const int excursionRows = 4 * (QFontMetrics(m_excursions->font()).height() + 4);
    m_excursions->setMinimumHeight(m_excursions->header()->sizeHint().height() + excursionRows +
                                   2 * m_excursions->frameWidth());
}

QString AnalysisPanel::shownUnit(int slot) const {
    const UserRecord& u = user();
    return u.Fahrenheit != kFalse && isTemperatureSlot(slot) ? fahrenheitUnit()
                                                             : u.ChannelInfo[slot].Unit;
}

// Writing the unit role emits itemChanged, so callers must have m_filling set. Cells not created
// yet are passed over.
void AnalysisPanel::fillUnits() {
    for (int slot = 0; slot < m_figures->columnCount(); ++slot) {
        const QString unit = shownUnit(slot);
        const bool temperature = isTemperatureSlot(slot);
        for (int row = 0; row < m_figures->rowCount(); ++row)
            if (QTableWidgetItem* item = m_figures->item(row, slot))
                item->setData(FigureCellDelegate::kUnitRole,
                              figureUnit(row, unit, temperature).unit);
    }
}

// The child widgets go with their Qt parent. A running worker is not waited for: its job belongs
// to the shared pointer, and the connection that would deliver the result ends with this object.
AnalysisPanel::~AnalysisPanel() = default;

// Clears the results but leaves the profile, the range and the record's limits untouched. Dropping
// the columns also deletes their items, so fillGrid has to create them again before a figure is
// written.
void AnalysisPanel::showEmpty() {
    m_shown.reset();
    // The former value is put back rather than false, so a caller that is itself filling stays
    // guarded.
    const bool filling = std::exchange(m_filling, true);
    m_figures->setColumnCount(0);
    m_filling = filling;
    m_excursions->clear();
    for (int column = 0; column < m_excursions->columnCount(); ++column)
        m_excursions->resizeColumnToContents(column); // the headers whole, with no rows
    m_daily->clear();
    m_verdictArea->showVerdict(std::nullopt);
    m_dewPoint->clear();
    m_scope->clear();
    m_state->clear();
}

QWidget* AnalysisPanel::verdictArea() const {
    return m_verdictArea;
}

QString AnalysisPanel::verdictText() const {
    return m_verdictArea->text();
}

QComboBox* AnalysisPanel::profileBox() const {
    return m_profiles->box();
}

QString AnalysisPanel::profileError() const {
    return m_profiles->error();
}

// The profiles file as it is now (a site may have edited it since the last dataset); a file
// that cannot be used is said once under the box, and Custom stays.
void AnalysisPanel::readProfiles() {
    const UserRecord& u = user();
    // The path callback is optional; without one, as with a dataset that has no samples, an empty
    // path is passed on.
    const QString path = m_services.profilesFile ? m_services.profilesFile() : QString();
    m_profiles->load(u.SampleCount > 0 ? path : QString(), u.RecorderName, u.DataTitle);
    const QString error = m_profiles->error();
    m_profileError->setText(error.isEmpty()
                                ? QString()
                                : tr("Profiles not used (Custom limits instead): %1").arg(error));
    m_profileError->setVisible(!error.isEmpty());
}

// A null named() stands for Custom throughout the panel: the limits then come from the record and
// can be edited.
bool AnalysisPanel::customChosen() const {
    return m_profiles->named() == nullptr;
}

const AlarmProfile& AnalysisPanel::chosenProfile() const {
    if (const AlarmProfile* named = m_profiles->named())
        return *named;
    // Rebuilt from the record on each call, so a reference returned earlier sees its content
    // replaced by the next call. A worker job therefore takes a copy.
    m_custom = customProfile(user().AnalysisLimits);
    return m_custom;
}

RangeBounds AnalysisPanel::chosenRange() const {
    return m_range->bounds();
}

LimitSet AnalysisPanel::chartLimits() const {
    return customChosen() ? user().AnalysisLimits : profileLimits(chosenProfile());
}

LimitSet AnalysisPanel::shownLimits() const {
    return chartLimits();
}

void AnalysisPanel::setChartWindow(const QString& first, const QString& last) {
    m_range->setChartWindow(first, last);
}

void AnalysisPanel::setSpan(const QString& from, const QString& to) {
    m_range->setSpan(from, to);
}

// limitsChanged goes out before recompute, so the chart can draw the new limits even while a large
// dataset is still being analysed.
void AnalysisPanel::profileChosen() {
    fillLimitCells();
    emit limitsChanged();
    recompute();
}

void AnalysisPanel::rangeChanged() {
    // While the tab is hidden the chart window may move step by step: analysed once shown.
    if (m_range->mode() == RangeChooser::Mode::ChartWindow && !isVisible()) {
        m_stale = true;
        return;
    }
    recompute();
}

void AnalysisPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The flag is cleared here because recompute returns before its own reset when there are no
    // samples.
    if (std::exchange(m_stale, false))
        recompute();
}

// The profile and range must be settled before fillGrid, which shows that profile's limits and
// starts the analysis with both.
void AnalysisPanel::loadFromDataset() {
    readProfiles();
    m_range->reset();
    fillGrid();
}

void AnalysisPanel::refreshUnit() {
    fillGrid();
}

void AnalysisPanel::fillGrid() {
    ++m_generation; // a result still running belongs to the dataset before
    showEmpty();
    const UserRecord& u = user();
    // The shortest text that reads back as the same double: leaving the box untouched then
    // compares equal in activationEnergyEdited and starts no analysis.
    m_activationEnergy->setText(
        QString::number(u.AnalysisActivationEnergy, 'g', QLocale::FloatingPointShortest));
    // An empty dataset never reaches recompute, so the increment above is what drops a result
    // still on its way.
    if (u.SampleCount <= 0)
        return;
    // The record's count is clamped so that no column is made beyond the channels in use, nor a
    // negative number of them.
    const int channels = std::clamp<int>(u.ChannelCount, 0, kUsedChannels);
    m_filling = true;
    m_figures->setColumnCount(channels);
    QStringList headers;
    for (int slot = 0; slot < channels; ++slot) {
        const QString unit = shownUnit(slot);
        // Name and unit go in through one arg call, so a "%3" inside a channel name is not taken
        // for a placeholder. Slot 0 named "Probe" in °C gives "1 Probe °C".
        headers << QStringLiteral("%1 %2 %3").arg(slot + 1).arg(u.ChannelInfo[slot].Name, unit);
        for (int row = 0; row < m_figures->rowCount(); ++row) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // New items are editable by default; the figure rows lose that here, and
            // fillLimitCells decides it for the two limit rows.
            if (row != kHighRow && row != kLowRow)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            m_figures->setItem(row, slot, item);
        }
    }
    m_figures->setHorizontalHeaderLabels(headers);
    fillUnits();
    m_filling = false;
    fillLimitCells();
    recompute();
}

// The limits of Custom are typed here; a named profile's are shown and kept as the file has
// them.
void AnalysisPanel::fillLimitCells() {
    // Guards both setText and setFlags, since either one would call limitEdited. The loop relies
    // on fillGrid having put an item in each limit cell; with no columns it does nothing.
    const bool filling = std::exchange(m_filling, true);
    const LimitSet limits = shownLimits();
    const bool editable = customChosen();
    for (int slot = 0; slot < m_figures->columnCount(); ++slot) {
        for (const int row : {kHighRow, kLowRow}) {
            QTableWidgetItem* item = m_figures->item(row, slot);
            item->setText(limitText(row == kHighRow ? limits[slot].high : limits[slot].low, slot));
            item->setFlags(editable ? item->flags() | Qt::ItemIsEditable
                                    : item->flags() & ~Qt::ItemIsEditable);
        }
    }
    m_figures->setToolTip(editable
                              ? tr("Type a limit in the first two rows; leave it empty for none.")
                              : tr("The limits of profile %1; choose Custom to type your own.")
                                    .arg(chosenProfile().name));
    m_filling = filling;
}

void AnalysisPanel::recompute() {
    const UserRecord& u = user();
    if (u.SampleCount <= 0)
        return;
    m_stale = false;
    // Raised for synchronous reviews too, so an older worker that finishes later cannot overwrite
    // what they show.
    const int generation = ++m_generation;
    const bool fahrenheit = u.Fahrenheit != kFalse;
    // The bound is inclusive: 2000 samples are reviewed right here, 2001 go to a worker.
    if (u.SampleCount <= kSynchronousSamples) {
        // A calibration applied: the corrected values, in a copy.
        show(u.Calibration.empty()
                 ? reviewForTab(viewOf(u), chosenProfile(), chosenRange(), optionsOf(u), fahrenheit)
                 : reviewForTab(viewOf(calibratedContent(u)), chosenProfile(), chosenRange(),
                                optionsOf(u), fahrenheit));
        return;
    }
    // Both lambdas hold this pointer, so the input and result live until the worker and the
    // delivery are done, even if the panel is closed first.
    auto job = std::make_shared<TabReviewJob>();
    // The inputs are gathered on the GUI thread before the worker starts, so later edits to the
    // record or the profile do not reach a running review.
    job->dataset = calibratedContent(u);
    job->profile = chosenProfile();
    job->bounds = chosenRange();
    job->options = optionsOf(u);
    job->fahrenheit = fahrenheit;
    // The view is made inside the worker from the job's own dataset. finished is emitted after
    // this function has returned, so the result is complete when the GUI thread reads it.
    QThread* worker = QThread::create([job] {
        job->result = reviewForTab(viewOf(job->dataset), job->profile, job->bounds, job->options,
                                   job->fahrenheit);
    });
    ++m_pending;
    m_state->setText(tr("Computing\u2026"));
    // The thread object lives on the GUI thread; it is deleted there once its work is done.
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    // With the panel as context the handler runs on the GUI thread, where m_pending and the
    // widgets are used. Two quick edits may start generations 5 and 6 with m_pending at 2: when 5
    // ends its result is dropped and "Computing…" stays, and when 6 ends the text clears and its
    // figures are shown.
    connect(worker, &QThread::finished, this, [this, job, generation] {
        --m_pending;
        if (m_pending == 0)
            m_state->clear();
        if (generation == m_generation)
            show(std::move(job->result));
    });
    worker->start(QThread::LowPriority);
}

QString AnalysisPanel::scopeText(const DatasetReview& review) const {
    const UserRecord& u = user();
    const DatasetAnalysis& result = review.analysis;
    if (m_range->mode() == RangeChooser::Mode::WholeDataset) {
        // The last index is kept at 0 or above, so a count of zero cannot index before the first
        // time.
        const int last = std::max(0, u.SampleCount - 1);
        return scopeLines(result, u.SampleTime[0], u.SampleTime[last]).join('\n');
    }
    const QString name = m_range->mode() == RangeChooser::Mode::ChartWindow
                             ? tr("Chart window")
                             : QStringLiteral("From..To");
    QStringList lines;
    lines << tr("%1: %2 of %3 samples, %4 to %5")
                 .arg(name)
                 .arg(result.sampleCount)
                 .arg(u.SampleCount)
                 .arg(review.range.from.value_or(QString()), review.range.to.value_or(QString()));
    lines << analysisNotes(result);
    return lines.join('\n');
}

// Takes the review by value so that a worker's result can be moved in and its analysis moved on
// into m_shown.
void AnalysisPanel::show(DatasetReview review) {
    if (!review.ok) {
        // The time texts cannot be placed in a range: no figures rather than wrong ones.
        const bool filling = std::exchange(m_filling, true);
        // The limit rows are left as they are, so the limits stay visible and editable although
        // there are no figures.
        for (int slot = 0; slot < m_figures->columnCount(); ++slot)
            for (int row = kLowRow + 1; row < m_figures->rowCount(); ++row)
                m_figures->item(row, slot)->setText(QString());
        m_filling = filling;
        m_excursions->clear();
        m_daily->clear();
        m_verdictArea->showVerdict(std::nullopt);
        m_dewPoint->clear();
        m_scope->setText(tr("The time texts are not all in the YYYY-MM-DD HH:MM:SS form: this "
                            "range cannot be analysed. Choose Whole dataset."));
        // Reset before the signal: analysisShown is emitted on this path too, and a listener must
        // expect shown() to be empty.
        m_shown.reset();
        emit analysisShown();
        return;
    }
    m_verdictArea->showVerdict(review.verdict);
    m_scope->setText(scopeText(review));
    showFigures(review.analysis);
    m_daily->showAnalysis(review.analysis);
    // Moved only after the scope, figures and daily page have read the analysis, and before the
    // signal, so listeners find it in shown().
    m_shown = std::move(review.analysis);
    emit analysisShown();
}

void AnalysisPanel::showFigures(const DatasetAnalysis& result) {
    const bool filling = std::exchange(m_filling, true);
    const QStringList labels = figureRowLabels();
    // The smaller count wins, so neither a missing grid column nor a missing channel result is
    // reached.
    const int columns = std::min<int>(m_figures->columnCount(), int(result.channels.size()));
    for (int slot = 0; slot < columns; ++slot) {
        // Every row but the limits, which keep what was typed.
        for (int row = kLowRow + 1; row < m_figures->rowCount(); ++row)
            m_figures->item(row, slot)->setText(QString());
        for (const FigureRow& figure : channelFigureRows(result.channels[slot])) {
            // An unknown label gives -1 and the limits give 0 or 1; the check below skips them
            // all, so a figure never overwrites a limit.
            const int row = static_cast<int>(labels.indexOf(figure.label));
            if (row > kLowRow)
                m_figures->item(row, slot)->setText(figure.value);
        }
        // Degree-minutes and MKT mean nothing for a humidity channel: said, not left blank.
        const bool temperature = result.channels[slot].temperature;
        // Runs after the values are written, so a row that does not apply ends with the "not
        // applicable" text even if a value was supplied for it.
        for (int row = kLowRow + 1; row < m_figures->rowCount(); ++row)
            if (!figureUnit(row, QString(), temperature).applies)
                m_figures->item(row, slot)->setText(notApplicableText());
    }
    fillUnits();
    m_filling = filling;

    m_excursions->clear();
    QList<QTreeWidgetItem*> items;
    for (const ChannelAnalysis& channel : result.channels) {
        for (const Excursion& excursion : channel.excursions) {
            const ExcursionTexts texts = excursionTexts(excursion);
            auto* item = new QTreeWidgetItem(QStringList{QString::number(channel.index), texts.side,
                                                         texts.start, texts.end, texts.duration,
                                                         texts.extreme});
            // The sample index travels in column 0 under Qt::UserRole, where the click handlers
            // from the constructor read it.
            item->setData(0, Qt::UserRole, excursion.firstSample);
            items << item;
        }
    }
    m_excursions->addTopLevelItems(items);
    for (int column = 0; column < m_excursions->columnCount(); ++column)
        m_excursions->resizeColumnToContents(column);

    const QStringList dew = dewPointLines(result);
    m_dewPoint->setText(dew.join('\n'));
}

void AnalysisPanel::limitEdited(QTableWidgetItem* item) {
    // Leaves early for the panel's own writes, for figure rows and for a named profile, whose
    // limits must not end up in the record.
    if (m_filling || !item || (item->row() != kHighRow && item->row() != kLowRow) ||
        !customChosen())
        return;
    const int slot = item->column();
    UserRecord& u = user();
    // A reference into the record, so the assignment further down changes the stored limit
    // directly.
    std::optional<double>& limit =
        item->row() == kHighRow ? u.AnalysisLimits[slot].high : u.AnalysisLimits[slot].low;
    const QString text = item->text().trimmed();
    // An emptied cell is valid input: typed stays without a value, and the limit is removed.
    bool ok = text.isEmpty();
    std::optional<double> typed;
    if (!text.isEmpty()) {
        // Parsed in the C locale, so the decimal sign is a point whatever the system uses. The
        // finite check also turns away "inf" and "nan", which the parser accepts.
        const double value = QLocale::c().toDouble(text, &ok);
        if (ok && std::isfinite(value))
            typed = value;
        else
            ok = false;
    }
    if (!ok) {
        fillLimitCells(); // not a number: the cell shows the limit it had
        return;
    }
    // Limits typed in °F for a temperature channel are kept in °C, as doubles.
    if (typed && u.Fahrenheit != kFalse && isTemperatureSlot(slot))
        typed = fahrenheitToCelsius(*typed);
    // Compared in °C after the conversion; two absent limits are equal as well, so clearing an
    // empty cell starts nothing.
    if (typed == limit)
        return;
    // With °F on, 50 typed for a temperature channel is kept as 10, and fillLimitCells turns it
    // back into 50 for the cell.
    limit = typed;
    fillLimitCells();
    emit limitsChanged();
    recompute();
}

void AnalysisPanel::activationEnergyEdited() {
    UserRecord& u = user();
    bool ok = false;
    const double value = QLocale::c().toDouble(m_activationEnergy->text().trimmed(), &ok);
    // Written as a negated comparison so that NaN fails too. Empty, zero, negative or infinite
    // input puts the record's energy back in the box.
    if (!ok || !(value > 0.0) || !std::isfinite(value)) {
        m_activationEnergy->setText(
            QString::number(u.AnalysisActivationEnergy, 'g', QLocale::FloatingPointShortest));
        return;
    }
    if (value == u.AnalysisActivationEnergy)
        return;
    // limitsChanged is not emitted, since ΔH moves no limit on the chart; only the figures need a
    // new analysis.
    u.AnalysisActivationEnergy = value;
    recompute();
}

} // namespace korvalo
