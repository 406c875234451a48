#pragma once

// korvalo-monitor's alarms in the archive in use: the open ones first, then the recent ones,
// and Acknowledge for the chosen open alarm with a note that says what was done.

#include "core/archive/ArchiveAlarms.h"
#include "core/archive/ArchiveTarget.h"

#include <QDialog>
#include <QLabel>

#include <functional>
#include <optional>
#include <vector>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace korvalo {

class Archive;
class frmmdi;

class frmalarms : public QDialog {
    Q_OBJECT
public:
    // localNow is the window's clock (AppServices::localNow), the acknowledgement's time.
    frmalarms(Archive& archive, std::function<QDateTime()> localNow, QWidget* parent);

    // Acknowledges the chosen alarm with the note typed (required); false when nothing was
    // written (no open alarm chosen, no note, the archive refused).
    bool cmdAcknowledge_Click();
    void reload();

    QTableWidget* alarmList() const { return m_list; }
    QLineEdit* noteBox() const { return m_note; }
    QPushButton* acknowledgeButton() const { return m_acknowledge; }
    QString statusText() const;

private:
    void refreshButton();

    Archive& m_archive;
    std::function<QDateTime()> m_localNow;
    std::vector<AlarmRow> m_rows;
    QTableWidget* m_list = nullptr;
    QLineEdit* m_note = nullptr;
    QPushButton* m_acknowledge = nullptr;
    QLabel* m_status = nullptr;
};

// View > "Alarms(&L)": the dialog over the main window's archive, or why there is none.
void alarmsCommand(frmmdi& main);

// The number of open alarms in the archive of that target; nothing when it cannot be read.
std::optional<int> openAlarmCount(const ArchiveTarget& target);

// The main window's status-bar count of open alarms ("Open alarms: 2"), read now and then from
// the archive in use; hidden while there is none.
class AlarmCountPanel : public QLabel {
    Q_OBJECT
public:
    AlarmCountPanel(std::function<ArchiveTargetChoice()> target, QWidget* parent);
    void refresh();

private:
    std::function<ArchiveTargetChoice()> m_target;
};

} // namespace korvalo
