#pragma once

// The archive's audit log, newest last, with a check of the whole archive and the chain's head
// as an anchor to copy out of the archive.

#include <QDialog>

class QLabel;
class QTableWidget;

namespace korvalo {

class Archive;

class frmaudit : public QDialog {
    Q_OBJECT
public:
    frmaudit(Archive& archive, QWidget* parent);

    void verify_Click();
    // Puts the head's anchor line on the clipboard.
    void copyAnchor_Click();
    QTableWidget* entryList() const { return m_entries; }
    QString verifyText() const;
    // The anchor line shown, empty while the log is empty.
    QString anchorText() const { return m_anchor; }

private:
    Archive& m_archive;
    QTableWidget* m_entries = nullptr;
    QLabel* m_result = nullptr;
    QLabel* m_head = nullptr;
    QString m_anchor;
};

} // namespace korvalo
