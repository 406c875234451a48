#include "ui/archive/frmaudit.h"

#include "core/archive/Archive.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace korvalo {

frmaudit::frmaudit(Archive& archive, QWidget* parent) : QDialog(parent), m_archive(archive) {
    setObjectName(QStringLiteral("frmaudit"));
    setWindowTitle(QStringLiteral("Audit Log"));
    resize(900, 480);
    auto* layout = new QVBoxLayout(this);
    m_entries = new QTableWidget(this);
    m_entries->setObjectName(QStringLiteral("auditList"));
    m_entries->setColumnCount(5);
    m_entries->setHorizontalHeaderLabels({QStringLiteral("Time (UTC)"), QStringLiteral("Host"),
                                          QStringLiteral("User"), QStringLiteral("Kind"),
                                          QStringLiteral("Details")});
    m_entries->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_entries->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_entries->verticalHeader()->setVisible(false);
    m_entries->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_entries);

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
    QPushButton* verify =
        buttons->addButton(QStringLiteral("Verify"), QDialogButtonBox::ActionRole);
    verify->setObjectName(QStringLiteral("verify"));
    connect(verify, &QPushButton::clicked, this, &frmaudit::verify_Click);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    const auto entries = m_archive.auditEntries();
    if (!entries) {
        m_result->setText(m_archive.errorText());
        return;
    }
    m_entries->setRowCount(static_cast<int>(entries->size()));
    for (int row = 0; row < static_cast<int>(entries->size()); ++row) {
        const AuditEntry& entry = (*entries)[static_cast<size_t>(row)];
        const QStringList cells = {entry.time, entry.host, entry.user, entry.kind,
                                   auditDetailsText(entry.details)};
        for (int column = 0; column < cells.size(); ++column)
            m_entries->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    m_entries->resizeColumnsToContents();
    m_entries->scrollToBottom();
}

void frmaudit::verify_Click() {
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
