/*
 * Takes one signature on a dataset and writes it to the archive's audit chain. A press of Sign
 * runs in a fixed order: find the account, open the archive, get the data archived, check the
 * password, judge the archived copy by the profile, append the entry. The archive comes before the
 * password because a refused attempt is recorded there too, together with the archived data it was
 * meant for. m_archive and m_archived stay set between presses, so a retry repeats neither step;
 * m_failures counts up until refuse() closes the dialog.
 */
#include "ui/history/SignDialog.h"

#include "auth/PasswordCheck.h"
#include "auth/SignerAccount.h"
#include "core/analysis/DatasetReview.h"
#include "core/analysis/ProfileDigest.h"
#include "core/archive/Archive.h"
#include "platform/Dialogs.h"
#include "ui/history/ArchiveConsent.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvalo {

SignDialog::SignDialog(const AppServices& services, DataFileContent dataset,
                       analysis::AlarmProfile profile, QWidget* parent)
    : QDialog(parent), m_services(services), m_dataset(std::move(dataset)),
      m_profile(std::move(profile)) {
    setObjectName(QStringLiteral("SignDialog"));
    setWindowTitle(tr("Sign"));

    const std::optional<auth::SignerAccount> account = auth::currentSignerAccount();
    auto* what = new QLabel(this);
    what->setObjectName(QStringLiteral("lblSignedData"));
    what->setWordWrap(true);
    const int last = std::max(0, m_dataset.SampleCount - 1);
    // front() and SampleTime[last] are evaluated only with at least one sample; an empty dataset
    // takes the first branch.
    what->setText(
        m_dataset.SampleCount == 0
            ? tr("No data to sign.")
            : tr("%1 (%2): %3 samples, %4 to %5, judged by profile %6.")
                  .arg(m_dataset.DataTitle, m_dataset.RecorderName)
                  .arg(m_dataset.SampleCount)
                  .arg(m_dataset.SampleTime.front(), m_dataset.SampleTime[last], m_profile.name));
    m_signer = new QLabel(this);
    m_signer->setObjectName(QStringLiteral("lblSigner"));
    m_signer->setText(account ? tr("Signing as %1 (%2)").arg(account->fullName, account->login)
                              : tr("The account running Korvalo is unknown to the system."));

    m_meaning = new QComboBox(this);
    m_meaning->setObjectName(QStringLiteral("cboMeaning"));
    m_meaning->addItems(signatureMeanings());
    m_comment = new QLineEdit(this);
    m_comment->setObjectName(QStringLiteral("txtComment"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("txtPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("lblSignProblem"));
    m_problem->setWordWrap(true);

    auto* form = new QFormLayout;
    form->addRow(tr("&Meaning:"), m_meaning);
    form->addRow(tr("&Comment:"), m_comment);
    form->addRow(tr("&Password:"), m_password);

    auto* buttons = new QDialogButtonBox(this);
    m_sign = buttons->addButton(tr("&Sign"), QDialogButtonBox::AcceptRole);
    m_sign->setObjectName(QStringLiteral("cmdSign"));
    m_sign->setEnabled(account.has_value() && m_dataset.SampleCount > 0);
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    // Sign is handled here, not by the box's accepted(): a wrong password keeps the dialog open.
    connect(m_sign, &QPushButton::clicked, this, &SignDialog::cmdSign_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(what);
    layout->addWidget(m_signer);
    layout->addLayout(form);
    layout->addWidget(m_problem);
    layout->addWidget(buttons);
    setMinimumWidth(fontMetrics().averageCharWidth() * 60);
    m_password->setFocus();
}

// Defined here, where Archive is complete: the header only declares it, and unique_ptr needs the
// full type to delete it.
SignDialog::~SignDialog() = default;

bool SignDialog::openArchive() {
    if (!m_archive)
        m_archive = openWindowArchive(m_services, this, windowTitle());
    return m_archive != nullptr;
}

bool SignDialog::ensureArchived() {
    // Dereferences m_archive, so openArchive() has to succeed first. If nothing comes back,
    // m_archived stays empty and the next press asks again.
    if (!m_archived)
        m_archived = archivedWithConsent(m_services, *m_archive, m_dataset, this, windowTitle());
    return m_archived.has_value();
}

void SignDialog::refuse(const QString& login, const QString& why) {
    // Both m_archive and m_archived are dereferenced, so refuse() may be called only after
    // ensureArchived() has succeeded.
    m_archive->appendAudit(
        audit::kSignatureRefused,
        refusedSignatureDetails(login, m_meaning->currentText(), m_archived->data));
    m_password->clear();
    ++m_failures;
    // With kAttempts at 3, the first two refusals leave the dialog open with the reason shown; the
    // third gives the message and rejects. A password that could not be checked counts like a
    // wrong one.
    if (m_failures >= kAttempts) {
        m_services.dialogs->message(
            this, tr("Authentication failed %1 times: the signing ends.").arg(m_failures),
            windowTitle());
        reject();
        return;
    }
    m_problem->setText(why);
    m_password->setFocus();
}

void SignDialog::cmdSign_Click() {
    const std::optional<auth::SignerAccount> account = auth::currentSignerAccount();
    if (!account)
        return;
    // An empty password is no attempt: it is turned away before the archive is opened, neither
    // recorded nor counted.
    if (m_password->text().isEmpty()) {
        m_problem->setText(tr("Enter your password to sign."));
        return;
    }
    if (!openArchive() || !ensureArchived())
        return;
    QByteArray password = m_password->text().toUtf8();
    m_password->clear();
    const auth::PasswordCheck check = auth::checkPassword(account->login, password);
    // Called before the result is looked at, so the early returns below cannot skip it.
    auth::wipePassword(password);
    if (check.result == auth::PasswordResult::Unavailable) {
        refuse(account->login, tr("The password cannot be checked: %1").arg(check.detail));
        return;
    }
    if (check.result == auth::PasswordResult::Refused) {
        refuse(account->login, tr("Authentication failed."));
        return;
    }

    // Judged on the archived content, with no bounds and default options, so the range chosen in
    // the tab has no part in the signed verdict.
    const analysis::DatasetReview review = analysis::reviewDataset(
        viewOf(m_archived->content), m_profile, {}, analysis::AnalysisOptions{});
    Signature signature;
    signature.data = m_archived->data;
    signature.profile = m_profile.name;
    signature.profileSha256 = analysis::profileSha256(m_profile);
    signature.verdict =
        review.verdict ? analysis::verdictResultText(review.verdict->alarm) : QString();
    signature.meaning = m_meaning->currentText();
    signature.comment = m_comment->text().trimmed();
    signature.login = account->login;
    signature.fullName = account->fullName;
    // On failure the dialog stays open with m_signature unset; the press does not count as a
    // failed attempt, but the password must be typed again.
    if (!m_archive->appendAudit(audit::kSignature, signatureDetails(signature))) {
        m_services.dialogs->message(
            this, tr("The signature was not written: %1").arg(m_archive->errorText()),
            windowTitle());
        return;
    }
    // The entry's id, hash and time exist only after the append, so they are taken from the
    // chain's head and were not set when the details were written.
    if (const std::optional<ArchiveAnchor> head = m_archive->headAnchor()) {
        signature.entryId = head->entryId;
        signature.entryHash = head->hash;
        signature.time = head->time;
    }
    m_signature = signature;
    accept();
}

} // namespace korvalo
