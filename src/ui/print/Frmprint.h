#pragma once

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace korvalo {

struct AppServices;

// "Print Set": sheet, graph, analysis or release report, the channels of the graph, the analysis
// and the release report's chart, the number of copies, and the printer setup. Writes
// User.PrintGraph, PrintAnalysis, PrintRelease, PrintChannel and PrintCopies when confirmed;
// PrintCopies stays 0 when it is cancelled.
class Frmprint : public QDialog {
    Q_OBJECT
public:
    explicit Frmprint(const AppServices& services, QWidget* parent = nullptr);

    QRadioButton* option(int index) const { return m_options[size_t(index)]; }
    QCheckBox* check(int index) const { return m_checks[size_t(index)]; } // 1 .. 4
    QComboBox* copiesBox() const { return m_combo; }

    void Cmd1_Click(); // Ok
    void Cmd3_Click(); // "Printer Set"

protected:
    void reject() override; // Cmd2, the close box and Escape

private:
    const AppServices& m_services;
    QGroupBox* m_frm1 = nullptr;
    std::array<QRadioButton*, 4> m_options{};
    QGroupBox* m_frame1 = nullptr;
    std::array<QCheckBox*, 5> m_checks{}; // index 0 unused
    QLabel* m_label1 = nullptr;
    QComboBox* m_combo = nullptr;
    QPushButton* m_cmd1 = nullptr;
    QPushButton* m_cmd2 = nullptr;
    QPushButton* m_cmd3 = nullptr;
};

} // namespace korvalo
