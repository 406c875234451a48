#pragma once

// "Sign": the signer (the OS account running Korvalo) gives the signature's meaning, a comment
// and its password; the data is archived first, with the operator's consent, when the archive
// does not hold it yet. The signature and every refused attempt go to the audit chain.

#include "core/analysis/AlarmProfile.h"
#include "core/archive/Signature.h"
#include "core/files/DataFile.h"
#include "ui/shell/AppServices.h"

#include <QDialog>

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace korvalo {

class Archive;

class SignDialog : public QDialog {
    Q_OBJECT
public:
    // Attempts before the dialog gives up.
    static constexpr int kAttempts = 3;

    SignDialog(const AppServices& services, DataFileContent dataset, analysis::AlarmProfile profile,
               QWidget* parent = nullptr);
    ~SignDialog() override;

    // The signature written, once the dialog was accepted.
    const std::optional<Signature>& signature() const { return m_signature; }

    QComboBox* meaningBox() const { return m_meaning; }
    QLineEdit* commentBox() const { return m_comment; }
    QLineEdit* passwordBox() const { return m_password; }
    QLabel* problemLabel() const { return m_problem; }

    // Sign: archives the data if need be, checks the password, writes the entry.
    void cmdSign_Click();

private:
    bool openArchive();
    bool ensureArchived();
    void refuse(const QString& login, const QString& why);

    const AppServices& m_services;
    DataFileContent m_dataset;
    analysis::AlarmProfile m_profile;
    std::unique_ptr<Archive> m_archive;
    std::optional<ArchivedDataset> m_archived;
    std::optional<Signature> m_signature;
    int m_failures = 0;

    QLabel* m_signer = nullptr;      // lblSigner
    QComboBox* m_meaning = nullptr;  // cboMeaning
    QLineEdit* m_comment = nullptr;  // txtComment
    QLineEdit* m_password = nullptr; // txtPassword
    QLabel* m_problem = nullptr;     // lblSignProblem
    QPushButton* m_sign = nullptr;   // cmdSign
};

} // namespace korvalo
