#pragma once

// The Analysis tab's record of who signed the dataset: "Sign…" and the list of its signatures
// (meaning, name, login, time, comment), and each excursion's notes as an icon with the text
// as its tooltip ("Note…" in the excursion's context menu adds one). Both are read from the
// archive's audit chain by the dataset's SHA-256.

#include "core/archive/Signature.h"
#include "ui/shell/AppServices.h"

#include <QWidget>

#include <vector>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace korvalo {

class AnalysisPanel;

class SignaturesBox : public QWidget {
    Q_OBJECT
public:
    // Puts Sign… in the panel's profile row and itself, with the list, at its foot; follows its
    // analyses.
    SignaturesBox(const AppServices& services, AnalysisPanel& panel);

    QPushButton* signButton() const { return m_sign; }
    QTreeWidget* signatures() const { return m_list; }
    const std::vector<ExcursionNote>& notes() const { return m_notes; }

    // Reads the dataset's signatures and notes again and shows them.
    void refresh();
    // "Sign…": the dialog, then the list again.
    void cmdSign_Click();
    // "Note…" on an excursion of the panel's list: the text, kept as a note entry.
    void noteExcursion(QTreeWidgetItem* excursion);

private:
    void markExcursions();

    const AppServices& m_services;
    AnalysisPanel& m_panel;
    QPushButton* m_sign = nullptr; // cmdSignDataset
    QTreeWidget* m_list = nullptr; // lstSignatures
    std::vector<ExcursionNote> m_notes;
};

} // namespace korvalo
