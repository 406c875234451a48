#pragma once

#include <QDialog>
#include <QString>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace korvalo {

struct AppServices;

// "Display Limit Set": per channel slot an automatic scale or fixed up and down limits.
// Ok stores all eight limits and the four switches, or nothing when a text is not a number.
// While temperatures are shown in °F, a temperature channel's limits are shown and typed in °F
// and kept in °C.
class Frmwarn : public QDialog {
    Q_OBJECT
public:
    explicit Frmwarn(const AppServices& services, QWidget* parent = nullptr);

    QCheckBox* autoBox(int slot) const { return m_auto[slot]; }      // Check1(k)
    QLineEdit* limitBox(int index) const { return m_limits[index]; } // Text1(i)
    QTabWidget* tabs() const { return m_tabs; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

    void Command1_Click();

private:
    void applyAutoState(int slot);

    const AppServices& m_services;
    QTabWidget* m_tabs = nullptr;         // SSTab1
    std::array<QCheckBox*, 4> m_auto{};   // Check1(k)
    std::array<QLineEdit*, 8> m_limits{}; // Text1(2k) up, Text1(2k + 1) down
    std::array<QString, 8> m_shownLimits; // the texts the limits were shown with
    QPushButton* m_ok = nullptr;          // Command1
    QPushButton* m_cancel = nullptr;      // Command2
};

// A limit text read as a number; false when it is not one (empty, letters, out of range).
bool parseLimitText(const QString& text, float& value);

} // namespace korvalo
