/*
 * Lists an archive's alarms in a modal dialog, lets the user acknowledge one with a note, and
 * keeps a count of open alarms in a label. The dialog reads the archive into m_rows and fills the
 * table from it, so a table row number is also an index into m_rows; acknowledging writes through
 * the archive and then reads the list again. alarmsCommand opens the archive for the dialog and
 * refreshes the label once the dialog closes. The label otherwise runs on its own timer and opens
 * the archive read-only for each count.
 */
#include "ui/archive/frmalarms.h"

#include "core/analysis/AlarmProfile.h"
#include "core/archive/Archive.h"
#include "core/archive/AuditChain.h"
#include "core/state/DateTimeText.h"
#include "platform/Dialogs.h"
#include "ui/archive/ArchiveService.h"
#include "ui/shell/frmmdi.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace korvalo {

namespace {

// Cleared alarms shown below the open ones.
constexpr size_t kRecentCleared = 50;
// How often the status bar reads the count; the first read waits until the window is up.
constexpr int kCountFirstMs = 5000;
constexpr int kCountEveryMs = 60000;

// An invalid time gives an empty cell.
QString shownTime(const QDateTime& time) {
    return time.isValid() ? dateTimeText(time) : QString();
}

QString alarmText(const AlarmRow& row) {
    if (row.kind == QStringLiteral("level")) {
        // Starts as the stored key, so a level that matches no entry of kAlarmLevels still shows
        // up, under its key.
        QString level = row.level;
        for (const analysis::AlarmLevel candidate : analysis::kAlarmLevels)
            if (analysis::levelKey(candidate) == row.level)
                level = analysis::levelTitle(candidate);
        return QStringLiteral("Channel %1 %2").arg(row.channel).arg(level);
    }
    if (row.kind == QStringLiteral("silent"))
        return QStringLiteral("recorder silent");
    if (row.kind == QStringLiteral("battery"))
        return QStringLiteral("battery low");
    // Any other kind lands here: a kind "x" reads "x not written". A new kind that this wording
    // does not fit needs its own branch above.
    return row.kind + QStringLiteral(" not written");
}

} // namespace

frmalarms::frmalarms(Archive& archive, std::function<QDateTime()> localNow, QWidget* parent)
    : QDialog(parent), m_archive(archive), m_localNow(std::move(localNow)) {
    setObjectName(QStringLiteral("frmalarms"));
    setWindowTitle(QStringLiteral("Alarms"));
    resize(900, 420);
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    m_list = new QTableWidget(this);
    m_list->setObjectName(QStringLiteral("alarmList"));
    m_list->setColumnCount(8);
    m_list->setHorizontalHeaderLabels({QStringLiteral("ID"), QStringLiteral("State"),
                                       QStringLiteral("Raised"), QStringLiteral("Recorder"),
                                       QStringLiteral("Alarm"), QStringLiteral("Value"),
                                       QStringLiteral("Acknowledged"), QStringLiteral("Cleared")});
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->verticalHeader()->setVisible(false);
    m_list->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_list, 1);

    auto* acknowledge = new QHBoxLayout;
    acknowledge->addWidget(new QLabel(QStringLiteral("Note"), this));
    m_note = new QLineEdit(this);
    m_note->setObjectName(QStringLiteral("txtNote"));
    m_note->setPlaceholderText(QStringLiteral("What was done about it"));
    acknowledge->addWidget(m_note, 1);
    m_acknowledge = new QPushButton(QStringLiteral("Acknowledge"), this);
    m_acknowledge->setObjectName(QStringLiteral("cmdAcknowledge"));
    acknowledge->addWidget(m_acknowledge);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    acknowledge->addWidget(close);
    layout->addLayout(acknowledge);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    layout->addWidget(m_status);

    connect(m_acknowledge, &QPushButton::clicked, this, [this] { cmdAcknowledge_Click(); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_note, &QLineEdit::textChanged, this, [this] { refreshButton(); });
    connect(m_list, &QTableWidget::itemSelectionChanged, this, [this] { refreshButton(); });
    // Comes last because reload() uses the table, the note box, the button and the status label.
    reload();
}

// Rebuilds m_rows and the table from a fresh read. If the read fails, m_rows stays empty and the
// table is emptied with it.
void frmalarms::reload() {
    const auto all = m_archive.alarms(false);
    m_rows.clear();
    if (!all) {
        m_status->setText(m_archive.errorText());
    } else {
        // Open first (newest first, as read), then the newest cleared ones.
        std::copy_if(all->begin(), all->end(), std::back_inserter(m_rows),
                     [](const AlarmRow& row) { return row.open(); });
        size_t cleared = 0;
        // The counter moves only for cleared rows, since && stops at an open one. With 3 open and
        // 60 cleared alarms the list gets 3 + 50 = 53 rows.
        for (const AlarmRow& row : *all)
            if (!row.open() && cleared++ < kRecentCleared)
                m_rows.push_back(row);
        m_status->setText(QStringLiteral("Open alarms: %1")
                              .arg(std::count_if(all->begin(), all->end(),
                                                 [](const AlarmRow& row) { return row.open(); })));
    }
    m_list->setRowCount(static_cast<int>(m_rows.size()));
    for (size_t r = 0; r < m_rows.size(); ++r) {
        const AlarmRow& row = m_rows[r];
        // The three-argument arg() fills its places in one pass, so a note that itself contains %1
        // or %2 is shown as typed.
        const QStringList cells{QString::number(row.id),
                                alarmStateKey(row),
                                shownTime(row.raisedAt),
                                row.recorder,
                                alarmText(row),
                                row.value ? QString::number(*row.value, 'f', 2) : QString(),
                                row.acknowledged() ? QStringLiteral("%1 %2: %3")
                                                         .arg(shownTime(row.acknowledgedAt),
                                                              row.acknowledgedBy, row.note)
                                                   : QString(),
                                shownTime(row.clearedAt)};
        for (int c = 0; c < cells.size(); ++c)
            m_list->setItem(static_cast<int>(r), c, new QTableWidgetItem(cells[c]));
    }
    m_list->resizeColumnsToContents();
    refreshButton();
}

// Acknowledge needs an open alarm that is not yet acknowledged and a note that is more than
// spaces. currentRow() is -1 when nothing is chosen, so the range check has to come before m_rows
// is indexed.
void frmalarms::refreshButton() {
    const int row = m_list->currentRow();
    const bool open = row >= 0 && row < static_cast<int>(m_rows.size()) &&
                      m_rows[static_cast<size_t>(row)].open() &&
                      !m_rows[static_cast<size_t>(row)].acknowledged();
    m_acknowledge->setEnabled(open && !m_note->text().trimmed().isEmpty());
}

// Checks the row and the note itself, because it can be called without the button. The alarm's
// state is left to the archive, which answers NotOpen: the list on screen may be older than the
// archive.
bool frmalarms::cmdAcknowledge_Click() {
    const int row = m_list->currentRow();
    const QString note = m_note->text().trimmed();
    if (row < 0 || row >= static_cast<int>(m_rows.size()) || note.isEmpty())
        return false;
    // Copied out because reload() replaces m_rows.
    const qint64 id = m_rows[static_cast<size_t>(row)].id;
    const AlarmAcknowledgement done =
        m_archive.acknowledgeAlarm(id, archiveUserName(), note, m_localNow());
    if (done != AlarmAcknowledgement::Done) {
        m_status->setText(done == AlarmAcknowledgement::NotOpen
                              ? QStringLiteral("no open alarm %1").arg(id)
                              : m_archive.errorText());
        reload();
        return false;
    }
    m_note->clear();
    reload();
    // Set after reload(), which writes the open count into the same label.
    m_status->setText(QStringLiteral("Alarm %1 acknowledged").arg(id));
    return true;
}

QString frmalarms::statusText() const {
    return m_status->text();
}

void alarmsCommand(frmmdi& main) {
    const ArchiveTargetChoice choice = main.archive().target();
    Dialogs& dialogs = *main.services().dialogs;
    if (!choice.target) {
        dialogs.message(&main, choice.error, applicationTitle());
        return;
    }
    // Not opened ReadOnly, since the dialog writes acknowledgements. It is declared before the
    // dialog, which keeps a reference to it, and so is destroyed after it.
    Archive archive(*choice.target);
    if (!archive.open() || archive.state() != ArchiveState::Ready) {
        dialogs.message(&main, archive.errorText(), applicationTitle());
        return;
    }
    frmalarms dialog(archive, main.services().localNow, &main);
    dialog.exec();
    // Reads the count at once instead of leaving the old one up until the next timer tick.
    if (auto* count = main.findChild<AlarmCountPanel*>())
        count->refresh();
}

// Opens its own Archive for each call. An empty result means the count is unknown, which is not
// the same as 0.
std::optional<int> openAlarmCount(const ArchiveTarget& target) {
    Archive archive(target);
    if (!archive.open(ArchiveAccess::ReadOnly) || archive.state() != ArchiveState::Ready)
        return std::nullopt;
    const auto open = archive.alarms(true);
    if (!open)
        return std::nullopt;
    return static_cast<int>(open->size());
}

// Stays hidden until a count above 0 is read. The repeating timer starts only after the first
// read, so reads come about 5 s, 65 s and 125 s after construction. Both timers are tied to the
// panel and end with it.
AlarmCountPanel::AlarmCountPanel(std::function<ArchiveTargetChoice()> target, QWidget* parent)
    : QLabel(parent), m_target(std::move(target)) {
    setObjectName(QStringLiteral("lblAlarms"));
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    hide();
    auto* timer = new QTimer(this);
    timer->setInterval(kCountEveryMs);
    connect(timer, &QTimer::timeout, this, &AlarmCountPanel::refresh);
    QTimer::singleShot(kCountFirstMs, this, [this, timer] {
        refresh();
        timer->start();
    });
}

// Calling an empty std::function would throw, so an empty m_target counts as no target. No target,
// an unreadable archive and a count of 0 all hide the label.
void AlarmCountPanel::refresh() {
    const ArchiveTargetChoice choice = m_target ? m_target() : ArchiveTargetChoice{};
    const std::optional<int> open = choice.target ? openAlarmCount(*choice.target) : std::nullopt;
    if (open && *open > 0)
        setText(QStringLiteral("Open alarms: %1").arg(*open));
    setVisible(open && *open > 0);
}

} // namespace korvalo
