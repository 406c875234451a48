/*
 * Builds the audit log dialog, reads every entry once from the archive and keeps table, filters
 * and details in step. The entries live in m_all, and table row n always stands for m_all[n];
 * filtering only hides rows, so the index stays valid everywhere. A change of the current row
 * leads to showEntry, a change in a filter to applyFilter, and both the CSV and the printout take
 * whatever rows are still visible. The anchor line is read when the dialog opens, while the check
 * of the archive runs only on request.
 */
#include "ui/archive/frmaudit.h"

#include "core/archive/Archive.h"
#include "core/archive/AuditListing.h"
#include "core/files/AtomicFileWriter.h"
#include "platform/Dialogs.h"
#include "ui/print/PrinterChoice.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QTableWidget>
#include <QTextDocument>
#include <QVBoxLayout>

#include <set>

namespace korvalo {

namespace {

// The edit starts disabled because the date range counts only while the "Dates (UTC)" box is
// ticked; the handler of that box enables both edits together.
QDateEdit* makeDateEdit(QWidget* parent, const QString& name) {
    auto* edit = new QDateEdit(parent);
    edit->setObjectName(name);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit->setCalendarPopup(true);
    edit->setEnabled(false);
    // Room for the whole date next to the popup's arrow.
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00")) + 40);
    return edit;
}

} // namespace

// The order matters here: the widgets come first, then the connection that shows an entry, then
// the entries, and the filter connections last. The archive is held by reference and must outlive
// the dialog; dialogs and printer may be null.
frmaudit::frmaudit(Archive& archive, QWidget* parent, Dialogs* dialogs, PrinterChoice* printer)
    : QDialog(parent), m_archive(archive), m_dialogs(dialogs), m_printer(printer) {
    setObjectName(QStringLiteral("frmaudit"));
    setWindowTitle(QStringLiteral("Audit Log"));
    // Hundreds of entries and their fields side by side: most of the screen.
    if (const QScreen* screen =
            parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen())
        resize(screen->availableGeometry().size() * 0.8);
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);

    auto* filters = new QHBoxLayout;
    m_kind = new QComboBox(this);
    m_kind->setObjectName(QStringLiteral("kindFilter"));
    m_recorder = new QComboBox(this);
    m_recorder->setObjectName(QStringLiteral("recorderFilter"));
    m_datesOn = new QCheckBox(QStringLiteral("Dates (UTC)"), this);
    m_datesOn->setObjectName(QStringLiteral("datesOn"));
    m_from = makeDateEdit(this, QStringLiteral("dateFrom"));
    m_to = makeDateEdit(this, QStringLiteral("dateTo"));
    filters->addWidget(new QLabel(QStringLiteral("Kind"), this));
    filters->addWidget(m_kind);
    filters->addWidget(new QLabel(QStringLiteral("Recorder"), this));
    filters->addWidget(m_recorder);
    filters->addWidget(m_datesOn);
    filters->addWidget(m_from);
    filters->addWidget(new QLabel(QStringLiteral("to"), this));
    filters->addWidget(m_to);
    filters->addStretch(1);
    layout->addLayout(filters);

    auto* split = new QSplitter(Qt::Horizontal, this);
    m_entries = new QTableWidget(split);
    m_entries->setObjectName(QStringLiteral("auditList"));
    m_entries->setColumnCount(5);
    m_entries->setHorizontalHeaderLabels({QStringLiteral("Time (UTC)"), QStringLiteral("User"),
                                          QStringLiteral("Host"), QStringLiteral("Kind"),
                                          QStringLiteral("Summary")});
    m_entries->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_entries->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_entries->setSelectionMode(QAbstractItemView::SingleSelection);
    m_entries->setWordWrap(false);
    m_entries->verticalHeader()->setVisible(false);
    m_entries->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_entries->verticalHeader()->setDefaultSectionSize(m_entries->fontMetrics().height() + 6);
    m_entries->horizontalHeader()->setStretchLastSection(true);
    split->addWidget(m_entries);
    auto* details = new QGroupBox(QStringLiteral("Details"), split);
    auto* detailsLayout = new QVBoxLayout(details);
    auto* scroll = new QScrollArea(details);
    scroll->setWidgetResizable(true);
    auto* fieldsPane = new QWidget(scroll);
    fieldsPane->setObjectName(QStringLiteral("auditFields"));
    m_fields = new QFormLayout(fieldsPane);
    scroll->setWidget(fieldsPane);
    detailsLayout->addWidget(scroll);
    split->addWidget(details);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    // The opening sizes repeat the 3 to 2 stretch factors, taken from the width set by the resize
    // above: a dialog 1500 pixels wide gives 900 to the list and 600 to the details. The stretch
    // factors then govern how later resizing is shared out.
    split->setSizes({width() * 3 / 5, width() * 2 / 5});
    layout->addWidget(split, 1);

    auto* head = new QHBoxLayout;
    m_head = new QLabel(this);
    m_head->setObjectName(QStringLiteral("chainHead"));
    m_head->setTextInteractionFlags(Qt::TextSelectableByMouse);
    head->addWidget(m_head, 1);
    auto* copy = new QPushButton(QStringLiteral("Copy anchor"), this);
    copy->setObjectName(QStringLiteral("copyAnchor"));
    connect(copy, &QPushButton::clicked, this, &frmaudit::copyAnchor_Click);
    head->addWidget(copy);
    layout->addLayout(head);
    // The head is read once, so the label, the clipboard and the printout all carry the same line
    // as long as the dialog is open. Without an anchor m_anchor stays empty, the label gives the
    // archive's reason and the copy button is disabled.
    if (const std::optional<ArchiveAnchor> anchor = m_archive.headAnchor()) {
        m_anchor = anchorLine(*anchor);
        m_head->setText(QStringLiteral("Chain head: ") + m_anchor);
    } else {
        m_head->setText(QStringLiteral("Chain head: none (%1)").arg(m_archive.errorText()));
        copy->setEnabled(false);
    }

    m_result = new QLabel(this);
    m_result->setObjectName(QStringLiteral("verifyResult"));
    m_result->setWordWrap(true);
    layout->addWidget(m_result);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* csv =
        buttons->addButton(QStringLiteral("Export CSV..."), QDialogButtonBox::ActionRole);
    csv->setObjectName(QStringLiteral("exportCsv"));
    connect(csv, &QPushButton::clicked, this, &frmaudit::exportCsv_Click);
    QPushButton* print =
        buttons->addButton(QStringLiteral("Print..."), QDialogButtonBox::ActionRole);
    print->setObjectName(QStringLiteral("printAudit"));
    connect(print, &QPushButton::clicked, this, &frmaudit::print_Click);
    QPushButton* verify =
        buttons->addButton(QStringLiteral("Verify"), QDialogButtonBox::ActionRole);
    verify->setObjectName(QStringLiteral("verify"));
    connect(verify, &QPushButton::clicked, this, &frmaudit::verify_Click);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // Connected before the table is filled, so that choosing the last row further down already
    // fills the details pane. The signal passes four numbers and the lambda takes just the first,
    // the new current row.
    connect(m_entries, &QTableWidget::currentCellChanged, this,
            [this](int row) { showEntry(row); });

    // When the log cannot be read, the reason goes where the result of a check is shown and the
    // constructor stops. The list and the filter boxes then stay empty and the filters
    // unconnected, but the buttons below work, as they were connected earlier.
    auto entries = m_archive.auditEntries();
    if (!entries) {
        m_result->setText(m_archive.errorText());
        return;
    }
    m_all = std::move(*entries);
    m_entries->setRowCount(static_cast<int>(m_all.size()));
    // Rows are added in the order of m_all and sorting by column is left off. Turning it on would
    // move the table's rows without moving the entries, and the details, filters and exports would
    // then pick the wrong ones.
    for (int row = 0; row < static_cast<int>(m_all.size()); ++row) {
        const AuditEntry& entry = m_all[static_cast<size_t>(row)];
        const QStringList cells = {entry.time, entry.user, entry.host, entry.kind,
                                   auditSummary(entry)};
        for (int column = 0; column < cells.size(); ++column)
            m_entries->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    m_entries->resizeColumnsToContents();
    // The summary can be long: it is elided at the window's edge, the fields show it whole.
    m_entries->horizontalHeader()->resizeSection(4, 200);
    fillFilters();
    // The last row is the newest entry, so the dialog opens on it, scrolled to the end.
    if (!m_all.empty()) {
        m_entries->setCurrentCell(static_cast<int>(m_all.size()) - 1, 0);
        m_entries->scrollToBottom();
    }

    // These connections wait until fillFilters is done: adding the first item to a box and setting
    // the dates emit the same signals, and each would run the filter over a half-filled form.
    connect(m_kind, &QComboBox::currentIndexChanged, this, &frmaudit::applyFilter);
    connect(m_recorder, &QComboBox::currentIndexChanged, this, &frmaudit::applyFilter);
    connect(m_datesOn, &QCheckBox::toggled, this, [this](bool on) {
        m_from->setEnabled(on);
        m_to->setEnabled(on);
        applyFilter();
    });
    connect(m_from, &QDateEdit::dateChanged, this, &frmaudit::applyFilter);
    connect(m_to, &QDateEdit::dateChanged, this, &frmaudit::applyFilter);
}

// Offers only values that occur in the log. The sets drop duplicates and sort the names, and
// entries without a recorder add nothing to the recorder box.
void frmaudit::fillFilters() {
    std::set<QString> kinds;
    std::set<QString> recorders;
    for (const AuditEntry& entry : m_all) {
        kinds.insert(entry.kind);
        if (const QString recorder = auditRecorder(entry); !recorder.isEmpty())
            recorders.insert(recorder);
    }
    // The caption is for reading and the item's data is what applyFilter uses. "All kinds" carries
    // an empty string, so its caption is never compared with an entry's kind; the recorder box
    // works the same way.
    m_kind->addItem(QStringLiteral("All kinds"), QString());
    for (const QString& kind : kinds)
        m_kind->addItem(kind, kind);
    m_recorder->addItem(QStringLiteral("All recorders"), QString());
    for (const QString& recorder : recorders)
        m_recorder->addItem(recorder, recorder);
    // The dates start as the log's span.
    if (!m_all.empty()) {
        // The first ten characters of an ISO time are its date: "2024-03-05T10:20:30" gives
        // 2024-03-05. Taking the first and last entry as the span relies on the entries being in
        // order of time.
        m_from->setDate(QDate::fromString(m_all.front().time.left(10), Qt::ISODate));
        m_to->setDate(QDate::fromString(m_all.back().time.left(10), Qt::ISODate));
    }
}

// Reads all filters afresh on each call, so it does not matter which of them changed. Rows are
// hidden and never removed, which keeps row numbers equal to indexes in m_all.
void frmaudit::applyFilter() {
    AuditFilter filter;
    filter.kind = m_kind->currentData().toString();
    filter.recorder = m_recorder->currentData().toString();
    // With the box unticked the filter's dates keep their defaults, whatever the two disabled
    // edits show.
    if (m_datesOn->isChecked()) {
        filter.from = m_from->date();
        filter.to = m_to->date();
    }
    int lastShown = -1;
    for (int row = 0; row < static_cast<int>(m_all.size()); ++row) {
        const bool shown = auditMatches(m_all[static_cast<size_t>(row)], filter);
        m_entries->setRowHidden(row, !shown);
        if (shown)
            lastShown = row;
    }
    // A chosen entry that is still visible stays chosen. Otherwise the choice moves to the last
    // visible row: if rows 2, 5 and 7 remain, a current row 9 becomes 7, while a current row 5
    // stays.
    const int current = m_entries->currentRow();
    if (current < 0 || m_entries->isRowHidden(current)) {
        m_entries->setCurrentCell(lastShown, 0);
        // When nothing is left and no row was current before, the table emits no change, so the
        // details are cleared directly.
        if (lastShown < 0)
            showEntry(-1);
    }
}

void frmaudit::showEntry(int row) {
    // removeRow also deletes the row's widgets. Labels of the previous entry would otherwise still
    // be found by fieldText under the same object names.
    while (m_fields->rowCount() > 0)
        m_fields->removeRow(0);
    // Row -1 means no entry. It and a hidden row leave the pane empty, since the old fields are
    // already gone.
    if (row < 0 || row >= static_cast<int>(m_all.size()) || m_entries->isRowHidden(row))
        return;
    for (const auto& [label, value] : auditFields(m_all[static_cast<size_t>(row)])) {
        auto* text = new QLabel(value);
        // The object name is the key by which fieldText finds this value again, so both must build
        // it from the same prefix and label.
        text->setObjectName(QStringLiteral("field:") + label);
        text->setWordWrap(true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_fields->addRow(label + QLatin1Char(':'), text);
    }
}

QString frmaudit::fieldText(const QString& label) const {
    const auto* text = findChild<QLabel*>(QStringLiteral("field:") + label);
    return text ? text->text() : QString();
}

// The pointers lead into m_all and hold only as long as that vector is not changed; callers use
// them at once and do not keep them.
std::vector<const AuditEntry*> frmaudit::listedEntries() const {
    std::vector<const AuditEntry*> listed;
    for (int row = 0; row < static_cast<int>(m_all.size()); ++row) {
        if (!m_entries->isRowHidden(row))
            listed.push_back(&m_all[static_cast<size_t>(row)]);
    }
    return listed;
}

bool frmaudit::exportCsv(const QString& path) {
    const FileWriteResult written = writeFileAtomically(path, auditCsv(listedEntries()));
    // Both values go into the text in a single arg call, so a path that itself contains "%2" is
    // shown as it is. Without dialogs the failure is told by the return value alone.
    if (!written.ok() && m_dialogs)
        m_dialogs->message(
            this,
            QStringLiteral("The audit log cannot be written to %1: %2").arg(path, written.error),
            applicationTitle());
    return written.ok();
}

bool frmaudit::exportCsv_Click() {
    // Without dialogs there is no way to ask for a path, so nothing is written; a cancelled choice
    // comes back as an empty path and ends the same way.
    if (!m_dialogs)
        return false;
    const Dialogs::FileChoice choice = m_dialogs->saveFile(
        this, QStringLiteral("Export CSV..."), {QStringLiteral("CSV files (*.csv)")}, 1);
    if (choice.path.isEmpty())
        return false;
    QString path = choice.path;
    if (!path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
        path += QStringLiteral(".csv");
    return exportCsv(path);
}

// Every value is escaped before it enters the markup, since a user or host name with "<" or "&"
// would otherwise be read as HTML and change the table.
QString frmaudit::printedHtml() const {
    QString html = QStringLiteral("<h3>Audit Log</h3><p>%1</p>"
                                  "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">"
                                  "<tr><th>Time (UTC)</th><th>User</th><th>Host</th>"
                                  "<th>Kind</th><th>Summary</th></tr>")
                       .arg((QStringLiteral("Chain head: ") + m_anchor).toHtmlEscaped());
    for (const AuditEntry* entry : listedEntries()) {
        html += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td><td>%5</td></tr>")
                    .arg(entry->time.toHtmlEscaped(), entry->user.toHtmlEscaped(),
                         entry->host.toHtmlEscaped(), entry->kind.toHtmlEscaped(),
                         auditSummary(*entry).toHtmlEscaped());
    }
    return html + QStringLiteral("</table>");
}

bool frmaudit::print_Click() {
    PrinterChoice& choice = m_printer ? *m_printer : desktopPrinterChoice();
    // Anything but an accepted setup ends here, before the document is built.
    if (choice.setup(this) != PrinterChoice::SetupResult::Accepted)
        return false;
    QTextDocument document;
    document.setHtml(printedHtml());
    choice.jobStarting(choice.printer());
    document.print(&choice.printer());
    return true;
}

void frmaudit::verify_Click() {
    // The check runs within the click, and the window does not respond until it returns. The count
    // of conflicting values is part of the message for a passed check; a failed check names its
    // first problem only.
    const VerifyReport report = m_archive.verify();
    m_result->setText(report.ok
                          ? QStringLiteral("Unchanged: %1 series, %2 samples and %3 audit entries "
                                           "check out; %4 conflicting values are kept apart.")
                                .arg(report.seriesChecked)
                                .arg(report.samplesChecked)
                                .arg(report.auditEntriesChecked)
                                .arg(report.conflicts.size())
                          : QStringLiteral("Changed: ") + report.firstProblem);
}

void frmaudit::copyAnchor_Click() {
    if (!m_anchor.isEmpty())
        QGuiApplication::clipboard()->setText(m_anchor);
}

QString frmaudit::verifyText() const {
    return m_result->text();
}

} // namespace korvalo
