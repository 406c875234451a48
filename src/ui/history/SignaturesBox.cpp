/*
 * Shows the signatures and excursion notes that the audit chain holds for the current dataset, and
 * adds new ones. refresh() does the reading: it runs when the panel has shown an analysis and
 * after a signature or note is written, refills m_list and m_notes, then has markExcursions() put
 * the notes on the panel's own excursion items. Writing goes the other way, from a snapshot of the
 * user record into the archive, and leaves the display to refresh().
 */
#include "ui/history/SignaturesBox.h"

#include "auth/SignerAccount.h"
#include "core/archive/Archive.h"
#include "core/archive/DatasetDigest.h"
#include "core/state/User.h"
#include "platform/Dialogs.h"
#include "ui/history/AnalysisPanel.h"
#include "ui/history/ArchiveConsent.h"
#include "ui/history/SignDialog.h"
#include "ui/history/TabReview.h"

#include <QAction>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace korvalo {

namespace {

// The order is that of the header labels and of the strings each item is built from in refresh().
enum Column { kMeaning, kName, kLogin, kTime, kComment };

// No archive target gives an empty list, the same as an archive without entries, so refresh()
// needs no separate case for it.
std::vector<AuditEntry> readEntries(const AppServices& services) {
    if (!services.archiveTarget)
        return {};
    const ArchiveTargetChoice choice = services.archiveTarget();
    return choice.target ? readAuditEntries(*choice.target) : std::vector<AuditEntry>{};
}

} // namespace

SignaturesBox::SignaturesBox(const AppServices& services, AnalysisPanel& panel)
    : QWidget(&panel), m_services(services), m_panel(panel) {
    setObjectName(QStringLiteral("SignaturesBox"));
    // Sign… sits with the profile it signs by; the list shows only once there is a signature,
    // so an unsigned dataset keeps the tab's whole height for its figures.
    m_sign = new QPushButton(tr("Sign\u2026"), &panel);
    // The button is a child of the panel, not of this box, so it stays in view while the box is
    // hidden.
    m_sign->setObjectName(QStringLiteral("cmdSignDataset"));
    connect(m_sign, &QPushButton::clicked, this, &SignaturesBox::cmdSign_Click);
    panel.addToChoiceRow(m_sign);

    auto* title = new QLabel(tr("Signatures"), this);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lstSignatures"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setHeaderLabels({tr("Meaning"), tr("Name"), tr("Login"), tr("Time"), tr("Comment")});
    m_list->header()->setStretchLastSection(true);
    // Room for three signatures before it scrolls; the excursions above keep the rest.
    m_list->setMaximumHeight(m_list->header()->sizeHint().height() +
                             3 * (fontMetrics().height() + 4) + 2 * m_list->frameWidth());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(title);
    layout->addWidget(m_list);
    hide();
    panel.addAtFoot(this);

    QTreeWidget* excursions = panel.excursions();
    auto* note = new QAction(tr("&Note\u2026"), excursions);
    note->setObjectName(QStringLiteral("actNoteExcursion"));
    excursions->addAction(note);
    excursions->setContextMenuPolicy(Qt::ActionsContextMenu);
    // currentItem() is null when the list has no current row; noteExcursion() returns on that.
    connect(note, &QAction::triggered, this,
            [this, excursions] { noteExcursion(excursions->currentItem()); });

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
            // The dataset is digested only when there are entries to compare it with.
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
    // Comment is left out: as the last section it stretches over the width that remains.
    for (int column = kMeaning; column < kComment; ++column)
        m_list->resizeColumnToContents(column);
    setVisible(m_list->topLevelItemCount() > 0);
    markExcursions();
}

void SignaturesBox::markExcursions() {
    const UserRecord& u = user();
    QTreeWidget* excursions = m_panel.excursions();
    const QIcon icon = style()->standardIcon(QStyle::SP_FileDialogDetailedView);
    for (int n = 0; n < excursions->topLevelItemCount(); ++n) {
        QTreeWidgetItem* item = excursions->topLevelItem(n);
        // Column 0 carries two things: the channel number as its text and, under UserRole, the
        // index of the excursion's first sample in the dataset.
        const int first = item->data(0, Qt::UserRole).toInt();
        const int channel = item->text(0).toInt();
        if (first < 0 || first >= u.SampleCount)
            continue;
        QStringList texts;
        // A note names its excursion by channel and start time, not by row, so it is found again
        // wherever the excursion stands in the list. Two notes on one excursion become two lines
        // of the same tooltip.
        for (const ExcursionNote& note : m_notes)
            if (note.channel == channel && note.start == u.SampleTime[first])
                texts << QStringLiteral("%1 (%2, %3)")
                             .arg(note.text, note.login, signatureTimeText(note.time));
        if (texts.isEmpty())
            continue;
        item->setIcon(0, icon);
        // The tooltip goes on each column, so it shows wherever the row is hovered.
        for (int column = 0; column < excursions->columnCount(); ++column)
            item->setToolTip(column, texts.join(QLatin1Char('\n')));
    }
}

void SignaturesBox::noteExcursion(QTreeWidgetItem* excursion) {
    const UserRecord& u = user();
    if (excursion == nullptr)
        return;
    const int first = excursion->data(0, Qt::UserRole).toInt();
    if (first < 0 || first >= u.SampleCount)
        return;
    ExcursionNote note;
    // Channel and start are copied before the dialog runs, so nothing after it reads the list
    // item.
    note.channel = excursion->text(0).toInt();
    note.start = u.SampleTime[first];
    QInputDialog ask(this);
    ask.setObjectName(QStringLiteral("NoteDialog"));
    ask.setWindowTitle(tr("Note"));
    ask.setLabelText(tr("Note on the excursion of channel %1 at %2 (cause, corrective action):")
                         .arg(note.channel)
                         .arg(note.start));
    if (ask.exec() != QDialog::Accepted)
        return;
    // Text of blanks alone ends here like a cancel, before the archive is opened.
    note.text = ask.textValue().trimmed();
    if (note.text.isEmpty())
        return;

    const DataFileContent dataset = snapshotOf(user());
    const std::unique_ptr<Archive> archive = openWindowArchive(m_services, this, ask.windowTitle());
    if (!archive)
        return;
    const std::optional<ArchivedDataset> archived =
        archivedWithConsent(m_services, *archive, dataset, this, ask.windowTitle());
    if (!archived)
        return;
    // The digest is that of the archived data; refresh() looks notes up by the digest of the
    // dataset on show.
    note.dataSha256 = archived->data.sha256;
    const std::optional<auth::SignerAccount> account = auth::currentSignerAccount();
    // A note, unlike a signature, does not need a known account: the archive's user name stands
    // in.
    note.login = account ? account->login : archiveUserName();
    if (!archive->appendAudit(audit::kNote, noteDetails(note))) {
        m_services.dialogs->message(
            this, tr("The note was not written: %1").arg(archive->errorText()), ask.windowTitle());
        return;
    }
    refresh();
}

void SignaturesBox::cmdSign_Click() {
    // The profile the tab judges by; the signature covers the whole dataset.
    SignDialog dialog(m_services, snapshotOf(user()), m_panel.chosenProfile(), this);
    if (dialog.exec() == QDialog::Accepted)
        refresh();
}

} // namespace korvalo
