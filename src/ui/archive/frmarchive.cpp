#include "ui/archive/frmarchive.h"

#include "core/archive/AuditChain.h"
#include "core/state/DateTimeText.h"
#include "core/state/UserTypes.h"
#include "platform/Dialogs.h"
#include "ui/archive/ArchiveService.h"
#include "ui/archive/frmaudit.h"
#include "ui/history/frmdisplay.h"
#include "ui/shell/frmmdi.h"

#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace korvalo {

namespace {

QTableWidget* makeTable(QWidget* parent, const QString& name, const QStringList& headers) {
    auto* table = new QTableWidget(parent);
    table->setObjectName(name);
    table->setColumnCount(static_cast<int>(headers.size()));
    table->setHorizontalHeaderLabels(headers);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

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
    resize(960, 600);
    auto* layout = new QVBoxLayout(this);
    m_where = new QLabel(this);
    m_where->setObjectName(QStringLiteral("archiveName"));
    layout->addWidget(m_where);

    m_recorders = makeTable(this, QStringLiteral("recorderList"),
                            {QStringLiteral("Title"), QStringLiteral("Type"),
                             QStringLiteral("Last download (UTC)"), QStringLiteral("Description")});
    layout->addWidget(new QLabel(QStringLiteral("Recorders"), this));
    layout->addWidget(m_recorders, 2);
    m_series = makeTable(this, QStringLiteral("seriesList"),
                         {QStringLiteral("Source"), QStringLiteral("Name"),
                          QStringLiteral("Imported (UTC)"), QStringLiteral("Host"),
                          QStringLiteral("User"), QStringLiteral("First sample"),
                          QStringLiteral("Last sample"), QStringLiteral("Records")});
    layout->addWidget(new QLabel(QStringLiteral("Series of the chosen recorder"), this));
    layout->addWidget(m_series, 3);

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
    QPushButton* audit =
        buttons->addButton(QStringLiteral("Audit Log..."), QDialogButtonBox::ActionRole);
    audit->setObjectName(QStringLiteral("audit"));
    QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
    close->setObjectName(QStringLiteral("closeArchive"));
    connect(m_open, &QPushButton::clicked, this, [this] {
        if (open_Click())
            accept();
    });
    connect(audit, &QPushButton::clicked, this, &frmarchive::audit_Click);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);

    connect(m_recorders, &QTableWidget::currentCellChanged, this,
            [this](int row) { selectRecorder(row); });
    connect(m_series, &QTableWidget::currentCellChanged, this,
            [this](int row) { selectSeries(row); });

    const ArchiveTargetChoice choice = m_main.archive().target();
    if (!choice.target) {
        m_where->setText(choice.error);
        m_open->setEnabled(false);
        return;
    }
    m_archive = std::make_unique<Archive>(*choice.target);
    if (!m_archive->open(ArchiveAccess::ReadOnly)) {
        m_where->setText(m_archive->errorText());
        m_open->setEnabled(false);
        return;
    }
    m_where->setText(QStringLiteral("Archive: %1").arg(choice.target->describe()));
    fillRecorders();
}

frmarchive::~frmarchive() = default;

void frmarchive::fillRecorders() {
    m_recorderRows = m_archive->recorders();
    m_recorders->setRowCount(static_cast<int>(m_recorderRows.size()));
    for (int row = 0; row < static_cast<int>(m_recorderRows.size()); ++row) {
        const RecorderRow& recorder = m_recorderRows[static_cast<size_t>(row)];
        fillRow(m_recorders, row,
                {recorder.title, recorder.typeName, recorder.lastDownload, recorder.description});
    }
    m_recorders->resizeColumnsToContents();
    m_open->setEnabled(!m_recorderRows.empty());
    if (!m_recorderRows.empty())
        m_recorders->setCurrentCell(0, 0);
}

void frmarchive::selectRecorder(int row) {
    m_seriesRows.clear();
    m_series->setRowCount(0);
    if (row < 0 || row >= static_cast<int>(m_recorderRows.size()))
        return;
    m_seriesRows = m_archive->series(m_recorderRows[static_cast<size_t>(row)].id);
    m_series->setRowCount(static_cast<int>(m_seriesRows.size()));
    for (int i = 0; i < static_cast<int>(m_seriesRows.size()); ++i) {
        const SeriesRow& series = m_seriesRows[static_cast<size_t>(i)];
        fillRow(m_series, i,
                {series.source, series.sourceName, series.importedAt, series.host, series.user,
                 series.firstTime, series.lastTime, QString::number(series.sampleCount)});
    }
    m_series->resizeColumnsToContents();
    // The newest series is listed first and is the range to start from.
    if (!m_seriesRows.empty())
        m_series->setCurrentCell(0, 0);
}

void frmarchive::selectSeries(int row) {
    if (row < 0 || row >= static_cast<int>(m_seriesRows.size()))
        return;
    const SeriesRow& series = m_seriesRows[static_cast<size_t>(row)];
    if (const auto first = parseDateTimeText(series.firstTime))
        m_from->setDateTime(first->localDateTime());
    if (const auto last = parseDateTimeText(series.lastTime))
        m_to->setDateTime(last->localDateTime());
}

QString frmarchive::fromText() const {
    return dateTimeText(m_from->dateTime());
}

QString frmarchive::toText() const {
    return dateTimeText(m_to->dateTime());
}

bool frmarchive::open_Click() {
    Dialogs& dialogs = *m_main.services().dialogs;
    const int row = m_recorders->currentRow();
    if (!m_archive || row < 0 || row >= static_cast<int>(m_recorderRows.size()))
        return false;
    const RecorderRow& recorder = m_recorderRows[static_cast<size_t>(row)];
    const std::optional<qint64> count = m_archive->countTimes(recorder.id, fromText(), toText());
    if (!count) {
        dialogs.message(this, m_archive->errorText(), applicationTitle());
        return false;
    }
    if (*count == 0) {
        dialogs.message(this, QStringLiteral("No samples in this range."), applicationTitle());
        return false;
    }
    if (*count > kMaxSamples) {
        dialogs.message(this,
                        QStringLiteral("The range holds %1 samples; at most %2 can be opened at "
                                       "once. Narrow the range.")
                            .arg(*count)
                            .arg(kMaxSamples),
                        applicationTitle());
        return false;
    }
    const std::optional<ArchiveRange> range =
        m_archive->loadRange(recorder.id, fromText(), toText());
    if (!range) {
        dialogs.message(this, m_archive->errorText(), applicationTitle());
        return false;
    }
    if (range->content.SampleCount == 0) {
        dialogs.message(this,
                        QStringLiteral("No sample time in this range has a value on every channel "
                                       "of the newest series."),
                        applicationTitle());
        return false;
    }

    // As a download ends: the dataset, the historical window, the dataset's commands.
    copyIntoRecord(range->content, user());
    m_main.archive().noteOpenedFromArchive(viewOf(range->content));
    m_main.unloadHistoryWindow();
    m_main.loadHistoryWindow();
    m_main.applyCommandEvent(CommandEvent::ReadDataSucceeded);
    m_main.archive().audit(audit::kArchiveOpened,
                           {{QStringLiteral("recorder"), recorder.title},
                            {QStringLiteral("type"), recorder.typeName},
                            {QStringLiteral("from"), fromText()},
                            {QStringLiteral("to"), toText()},
                            {QStringLiteral("samples"), range->content.SampleCount}});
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

void frmarchive::audit_Click() {
    if (!m_archive)
        return;
    frmaudit view(*m_archive, this);
    view.exec();
}

void archiveCommand(frmmdi& main) {
    frmarchive dialog(main);
    dialog.exec();
}

} // namespace korvalo
