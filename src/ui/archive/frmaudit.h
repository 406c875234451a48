#pragma once

// The archive's audit log, newest last, with a check of the whole archive.

#include <QDialog>

class QLabel;
class QTableWidget;

namespace korvalo {

class Archive;

class frmaudit : public QDialog {
    Q_OBJECT
public:
    frmaudit(Archive& archive, QWidget* parent);

    void verifyClick();
    QTableWidget* entryList() const { return m_entries; }
    QString verifyText() const;

private:
    Archive& m_archive;
    QTableWidget* m_entries = nullptr;
    QLabel* m_result = nullptr;
};

} // namespace korvalo
