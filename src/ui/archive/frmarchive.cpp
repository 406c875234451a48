/*
 * Browses the recorders and series of an archive and opens or exports a time range of the chosen
 * recorder. Choices run down a chain of current-cell signals: a recorder fills the series list,
 * and a series sets From and To, which Open and Export then read. The filter hides table rows and
 * does not remove them, so a row number stays a valid index into m_recorderRows or m_seriesRows.
 * The archive is opened once, read-only, in the constructor; if that fails, the lists stay empty
 * and Open and Export stay disabled.
 */
#include "ui/archive/frmarchive.h"

#include "core/archive/ArchiveBrowse.h"
#include "core/archive/AuditChain.h"
#include "core/files/DataFile.h"
#include "core/state/DateTimeText.h"
#include "core/state/User.h"
#include "core/state/UserTypes.h"
#include "platform/Dialogs.h"
#include "ui/archive/ArchiveService.h"
#include "ui/archive/frmaudit.h"
#include "ui/files/ExportCommand.h"
#include "ui/history/frmdisplay.h"
#include "ui/shell/frmmdi.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSplitter>

#include <QTableWidget>
#include <QVBoxLayout>
#include <set>

namespace korvalo {

namespace {

// Both lists allow one whole row at a time, so the current row stands for the choice. Row height
// is the font height plus 6 pixels: a 16-pixel font gives rows of 22.
QTableWidget* makeTable(QWidget* parent, const QString& name, const QStringList& headers) {
    auto* table = new QTableWidget(parent);
    table->setObjectName(name);
    table->setColumnCount(static_cast<int>(headers.size()));
    table->setHorizontalHeaderLabels(headers);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->setVisible(false);
    // One line a row, so that a site's recorders fit the window.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    table->setWordWrap(false);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

// The row must already exist through setRowCount; the table takes ownership of the items.
void fillRow(QTableWidget* table, int row, const QStringList& cells) {
    for (int column = 0; column < cells.size(); ++column)
        table->setItem(row, column, new QTableWidgetItem(cells[column]));
}

QDateTimeEdit* makeTimeEdit(QWidget* parent, const QString& name) {
    auto* edit = new QDateTimeEdit(parent);
    edit->setObjectName(name);
    edit->setDisplayFormat(dateTimeTextFormat());
    edit->setCalendarPopup(true);
    return edit;
}

} // namespace

frmarchive::frmarchive(frmmdi& main) : QDialog(&main), m_main(main) {
    setObjectName(QStringLiteral("frmarchive"));
    setWindowTitle(QStringLiteral("Archive"));
    // A site's archive holds dozens of recorders: take most of the screen, and let it be sized.
    if (const QScreen* screen = main.screen() ? main.screen() : QGuiApplication::primaryScreen())
        resize(screen->availableGeometry().size() * 0.8);
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    m_where = new QLabel(this);
    m_where->setObjectName(QStringLiteral("archiveName"));
    layout->addWidget(m_where);

    auto* filter = new QHBoxLayout;
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("recorderSearch"));
    m_search->setPlaceholderText(QStringLiteral("Search title, type or description"));
    m_search->setClearButtonEnabled(true);
    filter->addWidget(new QLabel(QStringLiteral("Search"), this));
    filter->addWidget(m_search, 1);
    m_coversOn = new QCheckBox(QStringLiteral("Only series that cover"), this);
    m_coversOn->setObjectName(QStringLiteral("coversOn"));
    m_covers = makeTimeEdit(this, QStringLiteral("coversTime"));
    m_covers->setEnabled(false);
    filter->addWidget(m_coversOn);
    filter->addWidget(m_covers);
    layout->addLayout(filter);

    auto* split = new QSplitter(Qt::Vertical, this);
    auto* recorderPane = new QWidget(split);
    auto* recorderLayout = new QVBoxLayout(recorderPane);
    recorderLayout->setContentsMargins(0, 0, 0, 0);
    m_recorders = makeTable(recorderPane, QStringLiteral("recorderList"),
                            {QStringLiteral("Title"), QStringLiteral("Type"),
                             QStringLiteral("Last download (UTC)"), QStringLiteral("Description")});
    recorderLayout->addWidget(new QLabel(QStringLiteral("Recorders"), recorderPane));
    recorderLayout->addWidget(m_recorders);
    auto* seriesPane = new QWidget(split);
    auto* seriesLayout = new QVBoxLayout(seriesPane);
    seriesLayout->setContentsMargins(0, 0, 0, 0);
    m_series = makeTable(seriesPane, QStringLiteral("seriesList"),
                         {QStringLiteral("Source"), QStringLiteral("Name"),
                          QStringLiteral("Imported (UTC)"), QStringLiteral("Host"),
                          QStringLiteral("User"), QStringLiteral("First sample"),
                          QStringLiteral("Last sample"), QStringLiteral("Records")});
    seriesLayout->addWidget(
        new QLabel(QStringLiteral("Series of the chosen recorder"), seriesPane));
    seriesLayout->addWidget(m_series);
    split->addWidget(recorderPane);
    split->addWidget(seriesPane);
    // The recorders get the larger part: that is the list a site has many of.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    // These are the starting sizes; the stretch factors govern later resizing. A dialog 800 pixels
    // high starts with panes of 600 and 200.
    split->setSizes({height() * 3 / 4, height() / 4});
    layout->addWidget(split, 1);

    auto* range = new QHBoxLayout;
    m_from = makeTimeEdit(this, QStringLiteral("rangeFrom"));
    m_to = makeTimeEdit(this, QStringLiteral("rangeTo"));
    range->addWidget(new QLabel(QStringLiteral("From"), this));
    range->addWidget(m_from);
    range->addWidget(new QLabel(QStringLiteral("To"), this));
    range->addWidget(m_to);
    range->addStretch(1);
    layout->addLayout(range);

    auto* buttons = new QDialogButtonBox(this);
    m_open = buttons->addButton(QStringLiteral("Open"), QDialogButtonBox::AcceptRole);
    m_open->setObjectName(QStringLiteral("open"));
    m_export = buttons->addButton(QStringLiteral("Export\u2026"), QDialogButtonBox::ActionRole);
    m_export->setObjectName(QStringLiteral("export"));
    QPushButton* audit =
        buttons->addButton(QStringLiteral("Audit Log..."), QDialogButtonBox::ActionRole);
    audit->setObjectName(QStringLiteral("audit"));
    QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
    close->setObjectName(QStringLiteral("closeArchive"));
    // The dialog closes only when open_Click succeeds. After a refusal it stays up, so that
    // another range can be chosen.
    connect(m_open, &QPushButton::clicked, this, [this] {
        if (open_Click())
            accept();
    });
    connect(m_export, &QPushButton::clicked, this, &frmarchive::export_Click);
    connect(audit, &QPushButton::clicked, this, &frmarchive::audit_Click);
    connect(m_search, &QLineEdit::textChanged, this, &frmarchive::applyFilter);
    connect(m_coversOn, &QCheckBox::toggled, this, [this](bool on) {
        m_covers->setEnabled(on);
        applyFilter();
    });
    // While the box is unticked the time plays no part in the filter, so a change needs no new
    // pass.
    connect(m_covers, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (m_coversOn->isChecked())
            applyFilter();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);

    // Connected before fillRecorders() runs, because its first setCurrentCell relies on these two
    // handlers to fill the series and the range.
    connect(m_recorders, &QTableWidget::currentCellChanged, this,
            [this](int row) { selectRecorder(row); });
    connect(m_series, &QTableWidget::currentCellChanged, this,
            [this](int row) { selectSeries(row); });

    const ArchiveTargetChoice choice = m_main.archive().target();
    if (!choice.target) {
        // m_archive stays null on this path; applyFilter, chosenRecorder and audit_Click test for
        // that.
        m_where->setText(choice.error);
        m_open->setEnabled(false);
        m_export->setEnabled(false);
        return;
    }
    m_archive = std::make_unique<Archive>(*choice.target);
    // This dialog only reads. The audit entry in open_Click goes through the main window's archive
    // service instead.
    if (!m_archive->open(ArchiveAccess::ReadOnly)) {
        m_where->setText(m_archive->errorText());
        m_open->setEnabled(false);
        m_export->setEnabled(false);
        return;
    }
    m_where->setText(QStringLiteral("Archive: %1").arg(choice.target->describe()));
    fillRecorders();
}

// Defined here, where Archive is a complete type, as destroying the owned archive requires.
frmarchive::~frmarchive() = default;

// Runs once, from the constructor. Table row n and m_recorderRows[n] must stay the same recorder,
// so turning on sorting in the table would break the lookups by row.
void frmarchive::fillRecorders() {
    m_recorderRows = browseRecorders(*m_archive);
    m_recorders->setRowCount(static_cast<int>(m_recorderRows.size()));
    for (int row = 0; row < static_cast<int>(m_recorderRows.size()); ++row) {
        const RecorderRow& recorder = m_recorderRows[static_cast<size_t>(row)];
        fillRow(m_recorders, row,
                {recorder.title, recorder.typeName, recorder.lastDownload, recorder.description});
    }
    m_recorders->resizeColumnsToContents();
    m_open->setEnabled(!m_recorderRows.empty());
    m_export->setEnabled(!m_recorderRows.empty());
    if (!m_recorderRows.empty())
        m_recorders->setCurrentCell(0, 0);
    // The time to look for starts inside the data: where the first recorder's range begins.
    const QSignalBlocker quiet(m_covers);
    // setCurrentCell above has already run selectRecorder and selectSeries, so m_from holds the
    // start of that range by now. The signal is blocked because this is only a starting value, not
    // a request to filter.
    m_covers->setDateTime(m_from->dateTime());
}

// Shows the recorders that match the search text and, when the box is ticked, have a series
// covering the time. Afterwards the current row is a shown one, or the series list is empty.
void frmarchive::applyFilter() {
    if (!m_archive)
        return;
    // No value means no time condition; an empty set means that no recorder qualifies.
    std::optional<std::set<qint64>> covering;
    const QString time = dateTimeText(m_covers->dateTime());
    if (m_coversOn->isChecked()) {
        covering = recordersCovering(*m_archive, time);
        if (!covering) {
            m_where->setText(m_archive->errorText());
            // After a failed query the empty set hides every recorder. Left without a value, it
            // would show them as if no time had been asked for.
            covering.emplace();
        }
    }
    int firstShown = -1;
    for (int row = 0; row < static_cast<int>(m_recorderRows.size()); ++row) {
        const RecorderRow& recorder = m_recorderRows[static_cast<size_t>(row)];
        const bool shown = recorderMatches(recorder, m_search->text()) &&
                           (!covering || covering->count(recorder.id) > 0);
        m_recorders->setRowHidden(row, !shown);
        if (shown && firstShown < 0)
            firstShown = row;
    }
    const int current = m_recorders->currentRow();
    if (current < 0 || m_recorders->isRowHidden(current)) {
        // The chosen recorder left the list: the first one shown takes its place.
        m_recorders->setCurrentCell(firstShown, 0);
        // Called directly so that the series list is emptied even if the current row was already
        // -1 and no change is signalled.
        if (firstShown < 0)
            selectRecorder(-1);
    } else {
        // The recorder stays the same, so no signal comes and its series have to be filtered here.
        showCoveringSeries();
    }
}

// Hides the series that do not cover the time and moves the current cell off a hidden row. With
// three series of which only row 1 covers the time, rows 0 and 2 are hidden, firstShown is 1, and
// the cell moves from 0 to 1, which sets From and To through selectSeries.
void frmarchive::showCoveringSeries() {
    const bool only = m_coversOn->isChecked();
    const QString time = dateTimeText(m_covers->dateTime());
    int firstShown = -1;
    for (int i = 0; i < static_cast<int>(m_seriesRows.size()); ++i) {
        const bool shown = !only || seriesCovers(m_seriesRows[static_cast<size_t>(i)], time);
        m_series->setRowHidden(i, !shown);
        if (shown && firstShown < 0)
            firstShown = i;
    }
    const int current = m_series->currentRow();
    // When no series is shown the current cell is left alone, so From and To keep their times.
    if (firstShown >= 0 && (current < 0 || m_series->isRowHidden(current)))
        m_series->setCurrentCell(firstShown, 0);
}

QStringList frmarchive::shownRecorders() const {
    QStringList titles;
    for (int row = 0; row < m_recorders->rowCount(); ++row) {
        if (!m_recorders->isRowHidden(row))
            titles << m_recorders->item(row, 0)->text();
    }
    return titles;
}

int frmarchive::shownSeries() const {
    int shown = 0;
    for (int row = 0; row < m_series->rowCount(); ++row)
        shown += m_series->isRowHidden(row) ? 0 : 1;
    return shown;
}

void frmarchive::selectRecorder(int row) {
    // The rows are cleared before the table because removing table rows can move the current cell
    // and call selectSeries. With m_seriesRows empty, any row it gets is out of range and From and
    // To stay untouched.
    m_seriesRows.clear();
    m_series->setRowCount(0);
    if (row < 0 || row >= static_cast<int>(m_recorderRows.size()))
        return;
    // m_archive needs no test: a row passes the range check only if fillRecorders read it from the
    // archive.
    m_seriesRows = m_archive->series(m_recorderRows[static_cast<size_t>(row)].id);
    m_series->setRowCount(static_cast<int>(m_seriesRows.size()));
    for (int i = 0; i < static_cast<int>(m_seriesRows.size()); ++i) {
        const SeriesRow& series = m_seriesRows[static_cast<size_t>(i)];
        fillRow(m_series, i,
                {series.source, series.sourceName, series.importedAt, series.host, series.user,
                 series.firstTime, series.lastTime, QString::number(series.sampleCount)});
    }
    m_series->resizeColumnsToContents();
    // The newest series is listed first and is the range to start from (the newest that
    // covers the time, when that is asked).
    if (!m_seriesRows.empty())
        m_series->setCurrentCell(0, 0);
    // Also needed after a plain selection: if row 0 does not cover the time asked for, this moves
    // on to the first row that does.
    showCoveringSeries();
}

// Each box is set on its own: a time text that cannot be parsed leaves its box at the previous
// time.
void frmarchive::selectSeries(int row) {
    if (row < 0 || row >= static_cast<int>(m_seriesRows.size()))
        return;
    const SeriesRow& series = m_seriesRows[static_cast<size_t>(row)];
    if (const auto first = parseDateTimeText(series.firstTime))
        m_from->setDateTime(first->localDateTime());
    if (const auto last = parseDateTimeText(series.lastTime))
        m_to->setDateTime(last->localDateTime());
}

// countTimes, loadRange and the audit entry all take their limits from this and toText(), so they
// name the same range.
QString frmarchive::fromText() const {
    return dateTimeText(m_from->dateTime());
}

QString frmarchive::toText() const {
    return dateTimeText(m_to->dateTime());
}

// A recorder hidden by the filter does not count as chosen. The pointer goes into m_recorderRows
// and holds only until that vector is filled again.
const RecorderRow* frmarchive::chosenRecorder() const {
    const int row = m_recorders->currentRow();
    if (!m_archive || row < 0 || row >= static_cast<int>(m_recorderRows.size()) ||
        m_recorders->isRowHidden(row))
        return nullptr;
    return &m_recorderRows[static_cast<size_t>(row)];
}

// Each refusal shows its own message, except when no recorder is chosen, so callers can simply
// give up on an empty result.
std::optional<ArchiveRange> frmarchive::loadChosenRange() {
    Dialogs& dialogs = *m_main.services().dialogs;
    const RecorderRow* recorder = chosenRecorder();
    if (!recorder)
        return std::nullopt;
    // Counting first lets an empty or too large range be refused before it is loaded. No value
    // means the query failed, which is kept apart from a count of 0.
    const std::optional<qint64> count = m_archive->countTimes(recorder->id, fromText(), toText());
    if (!count) {
        dialogs.message(this, m_archive->errorText(), applicationTitle());
        return std::nullopt;
    }
    if (*count == 0) {
        dialogs.message(this, QStringLiteral("No samples in this range."), applicationTitle());
        return std::nullopt;
    }
    // Exactly kMaxSamples still passes.
    if (*count > kMaxSamples) {
        dialogs.message(this,
                        QStringLiteral("The range holds %1 samples; at most %2 can be opened at "
                                       "once. Narrow the range.")
                            .arg(*count)
                            .arg(kMaxSamples),
                        applicationTitle());
        return std::nullopt;
    }
    std::optional<ArchiveRange> range = m_archive->loadRange(recorder->id, fromText(), toText());
    if (!range) {
        dialogs.message(this, m_archive->errorText(), applicationTitle());
        return std::nullopt;
    }
    // Possible even after a count above 0, because times without a value on each of the newest
    // series' channels are left out. If 10 times are counted and all of them lack one channel,
    // nothing remains.
    if (range->content.SampleCount == 0) {
        dialogs.message(this,
                        QStringLiteral("No sample time in this range has a value on every channel "
                                       "of the newest series."),
                        applicationTitle());
        return std::nullopt;
    }
    return range;
}

// Leaves the dialog open whatever the result, so several ranges can be exported in turn.
bool frmarchive::export_Click() {
    const std::optional<ArchiveRange> range = loadChosenRange();
    if (!range)
        return false;
    // The range is written as it is, without touching the dataset open in the window; the
    // temperature unit is the window's.
    auto record = std::make_unique<UserRecord>();
    copyIntoRecord(range->content, *record);
    record->Fahrenheit = user().Fahrenheit;
    return exportRecordCommand(m_main, this, *record);
}

// Everything that can be refused is settled before user() is overwritten, so a refused range
// leaves the open dataset as it was.
bool frmarchive::open_Click() {
    Dialogs& dialogs = *m_main.services().dialogs;
    const RecorderRow* chosen = chosenRecorder();
    const std::optional<ArchiveRange> range = loadChosenRange();
    if (!chosen || !range)
        return false;
    const RecorderRow& recorder = *chosen;

    // As a download ends: the dataset, the historical window, the dataset's commands.
    copyIntoRecord(range->content, user());
    m_main.archive().noteOpenedFromArchive(viewOf(range->content));
    // The history window is unloaded and loaded again only after the dataset has been replaced, so
    // that it is built from the new data.
    m_main.unloadHistoryWindow();
    m_main.loadHistoryWindow();
    m_main.applyCommandEvent(CommandEvent::ReadDataSucceeded);
    // Reached only once the range is open, so a refused attempt writes no entry here.
    m_main.archive().audit(audit::kArchiveOpened,
                           {{QStringLiteral("recorder"), recorder.title},
                            {QStringLiteral("type"), recorder.typeName},
                            {QStringLiteral("from"), fromText()},
                            {QStringLiteral("to"), toText()},
                            {QStringLiteral("samples"), range->content.SampleCount}});
    // Left-out times are not a failure: the range is already open, the user is told, and the
    // dialog still closes.
    if (range->incompleteTimes > 0) {
        dialogs.message(this,
                        QStringLiteral("The series of this range record different channels: the "
                                       "newest series' channels were taken, and %1 sample times "
                                       "without a value on each of them were left out.")
                            .arg(range->incompleteTimes),
                        applicationTitle());
    }
    return true;
}

// The Audit Log button stays enabled without an archive, hence the test. The view is modal and
// borrows the archive, so it ends before the archive does.
void frmarchive::audit_Click() {
    if (!m_archive)
        return;
    frmaudit view(*m_archive, this, m_main.services().dialogs, m_main.services().printer);
    view.exec();
}

// exec() blocks until the dialog closes; its archive is released when the dialog leaves scope.
void archiveCommand(frmmdi& main) {
    frmarchive dialog(main);
    dialog.exec();
}

} // namespace korvalo
