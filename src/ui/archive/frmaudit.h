#pragma once

// The archive's audit log, newest last: one line per entry, the chosen entry's fields, filters
// by kind, recorder and date, its CSV and printout, a check of the whole archive, and the
// chain's head as an anchor to copy out of the archive.

#include "core/archive/AuditChain.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFormLayout;
class QLabel;
class QTableWidget;

namespace korvalo {

class Archive;
class Dialogs;
class PrinterChoice;

class frmaudit : public QDialog {
    Q_OBJECT
public:
    // dialogs asks for the CSV file and reports what fails; printer is where Print goes (the
    // desktop's choice when null).
    frmaudit(Archive& archive, QWidget* parent, Dialogs* dialogs = nullptr,
             PrinterChoice* printer = nullptr);

    void verify_Click();
    // Puts the head's anchor line on the clipboard.
    void copyAnchor_Click();
    // Writes the entries listed (as filtered) to a CSV file; false when nothing was written.
    bool exportCsv_Click();
    bool exportCsv(const QString& path);
    // Prints the entries listed, after the printer setup.
    bool print_Click();
    // Shows only the entries the kind, recorder and date filters let through.
    void applyFilter();

    QTableWidget* entryList() const { return m_entries; }
    QComboBox* kindFilter() const { return m_kind; }
    QComboBox* recorderFilter() const { return m_recorder; }
    QCheckBox* datesOn() const { return m_datesOn; }
    QDateEdit* dateFrom() const { return m_from; }
    QDateEdit* dateTo() const { return m_to; }
    QString verifyText() const;
    // The anchor line shown, empty while the log is empty.
    QString anchorText() const { return m_anchor; }
    // The shown field of the chosen entry with this label, empty when there is none.
    QString fieldText(const QString& label) const;

private:
    void fillFilters();
    void showEntry(int row);
    std::vector<const AuditEntry*> listedEntries() const;
    QString printedHtml() const;

    Archive& m_archive;
    Dialogs* m_dialogs;
    PrinterChoice* m_printer;
    std::vector<AuditEntry> m_all;
    QTableWidget* m_entries = nullptr;
    QComboBox* m_kind = nullptr;
    QComboBox* m_recorder = nullptr;
    QCheckBox* m_datesOn = nullptr;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    QFormLayout* m_fields = nullptr;
    QLabel* m_result = nullptr;
    QLabel* m_head = nullptr;
    QString m_anchor;
};

} // namespace korvalo
