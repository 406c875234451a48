#include "ui/history/SignaturesBox.h"

#include "core/analysis/AlarmProfile.h"
#include "core/archive/Archive.h"
#include "core/archive/DatasetDigest.h"
#include "core/state/User.h"
#include "ui/history/AnalysisPanel.h"
#include "ui/history/SignDialog.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace korvalo {

namespace {

enum Column { kMeaning, kName, kLogin, kTime, kComment };

DataFileContent snapshotOfRecord() {
    const UserRecord& u = user();
    DataFileContent copy;
    copy.DataTitle = u.DataTitle;
    copy.RecorderName = u.RecorderName;
    copy.ChannelCount = u.ChannelCount;
    copy.ChannelInfo = u.ChannelInfo;
    copy.SampleCount = u.SampleCount;
    copy.SampleTime.assign(u.SampleTime.begin(), u.SampleTime.begin() + u.SampleCount);
    copy.SampleValue.assign(u.SampleValue.begin(), u.SampleValue.begin() + u.SampleCount);
    return copy;
}

// The audit entries, read without creating or changing anything: an archive that does not
// exist yet holds none.
std::vector<AuditEntry> readEntries(const AppServices& services) {
    if (!services.archiveTarget)
        return {};
    const ArchiveTargetChoice choice = services.archiveTarget();
    if (!choice.target ||
        (choice.target->driver == ArchiveDriver::Sqlite && !QFileInfo::exists(choice.target->path)))
        return {};
    Archive archive(*choice.target);
    if (!archive.open(ArchiveAccess::ReadOnly) || archive.state() != ArchiveState::Ready)
        return {};
    return archive.auditEntries().value_or(std::vector<AuditEntry>{});
}

} // namespace

SignaturesBox::SignaturesBox(const AppServices& services, AnalysisPanel& panel)
    : QWidget(&panel), m_services(services), m_panel(panel) {
    setObjectName(QStringLiteral("SignaturesBox"));
    auto* title = new QLabel(tr("Signatures"), this);
    m_sign = new QPushButton(tr("Sign\u2026"), this);
    m_sign->setObjectName(QStringLiteral("cmdSignDataset"));
    connect(m_sign, &QPushButton::clicked, this, &SignaturesBox::cmdSign_Click);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lstSignatures"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setHeaderLabels({tr("Meaning"), tr("Name"), tr("Login"), tr("Time"), tr("Comment")});
    m_list->header()->setStretchLastSection(true);
    // Room for two signatures before it scrolls; the excursions above keep the rest.
    m_list->setMaximumHeight(m_list->header()->sizeHint().height() +
                             3 * (fontMetrics().height() + 4) + 2 * m_list->frameWidth());

    auto* row = new QHBoxLayout;
    row->addWidget(title);
    row->addStretch(1);
    row->addWidget(m_sign);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(row);
    layout->addWidget(m_list);

    if (auto* panelLayout = qobject_cast<QVBoxLayout*>(panel.layout()))
        panelLayout->addWidget(this);
    connect(&panel, &AnalysisPanel::analysisShown, this, &SignaturesBox::refresh);
}

void SignaturesBox::refresh() {
    m_list->clear();
    m_notes.clear();
    const UserRecord& u = user();
    m_sign->setEnabled(u.SampleCount > 0);
    if (u.SampleCount > 0) {
        const std::vector<AuditEntry> entries = readEntries(m_services);
        if (!entries.empty()) {
            const QString sha = datasetSha256(viewOf(u));
            for (const Signature& signature : signaturesOf(entries, sha)) {
                auto* item = new QTreeWidgetItem(
                    QStringList{signature.meaning, signature.fullName, signature.login,
                                signatureTimeText(signature.time), signature.comment});
                item->setToolTip(kComment, signature.comment);
                m_list->addTopLevelItem(item);
            }
            m_notes = notesOf(entries, sha);
        }
    }
    for (int column = kMeaning; column < kComment; ++column)
        m_list->resizeColumnToContents(column);
    markExcursions();
}

void SignaturesBox::markExcursions() {
    const UserRecord& u = user();
    QTreeWidget* excursions = m_panel.excursions();
    const QIcon icon = style()->standardIcon(QStyle::SP_FileDialogDetailedView);
    for (int n = 0; n < excursions->topLevelItemCount(); ++n) {
        QTreeWidgetItem* item = excursions->topLevelItem(n);
        const int first = item->data(0, Qt::UserRole).toInt();
        const int channel = item->text(0).toInt();
        if (first < 0 || first >= u.SampleCount)
            continue;
        QStringList texts;
        for (const ExcursionNote& note : m_notes)
            if (note.channel == channel && note.start == u.SampleTime[first])
                texts << QStringLiteral("%1 (%2, %3)")
                             .arg(note.text, note.login, signatureTimeText(note.time));
        if (texts.isEmpty())
            continue;
        item->setIcon(0, icon);
        for (int column = 0; column < excursions->columnCount(); ++column)
            item->setToolTip(column, texts.join(QLatin1Char('\n')));
    }
}

void SignaturesBox::cmdSign_Click() {
    SignDialog dialog(m_services, snapshotOfRecord(),
                      analysis::customProfile(user().AnalysisLimits), this);
    if (dialog.exec() == QDialog::Accepted)
        refresh();
}

} // namespace korvalo
