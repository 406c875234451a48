#pragma once

#include "core/link/PortFacts.h"
#include "ui/link/PortDialogChoice.h"

#include <QDialog>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace korvalo {

class PortMap;

// "Select Port": the port option (Comm 1 .. 4 or Auto) and the recorder type. Answers with
// choice(); the command that showed it keeps the answer.
class frmport : public QDialog {
    Q_OBJECT
public:
    // What the system knows of a device, for the options' notes; empty: ask the system
    // (QSerialPortInfo and /dev/serial/by-id).
    using PortFactsSource = std::function<PortFacts(const QString& devicePath)>;

    explicit frmport(const PortMap& ports, QWidget* parent = nullptr,
                     PortFactsSource facts = PortFactsSource());

    QRadioButton* option(int index) const { return m_options[index]; }
    QComboBox* typeBox() const { return m_combo; }
    // The answer once Ok was clicked; empty before and after Cancel.
    std::optional<PortDialogChoice> choice() const { return m_choice; }

    void Command1_Click();
    void Command2_Click();

protected:
    void reject() override; // the window's close box and Escape count as Cancel
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QGroupBox* m_frame = nullptr;
    std::array<QRadioButton*, 5> m_options{};
    QLabel* m_typeLabel = nullptr;
    QComboBox* m_combo = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    std::vector<QWidget*> m_tabOrder; // the controls that take the focus, in Tab order
    std::optional<PortDialogChoice> m_choice;
};

} // namespace korvalo
