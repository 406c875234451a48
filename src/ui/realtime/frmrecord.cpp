/*
 * Lets the operator choose online refresh, online record and the polling interval, starting from
 * the values in the shared user record. Ok stores the choices there first and then applies them to
 * the real-time window's poll timer and live buffer, if there is such a window.
 */
#include "ui/realtime/frmrecord.h"

#include "core/state/User.h"
#include "ui/realtime/LiveViews.h"
#include "ui/realtime/frmrealtime.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace korvalo {

frmrecord::frmrecord(frmrealtime* window, QWidget* parent) : QDialog(parent), m_window(window) {
    setObjectName(QStringLiteral("frmrecord"));
    setWindowTitle(QStringLiteral("Online Record"));
    setModal(true);
    const UserRecord& u = user();

    m_refresh = new QCheckBox(QStringLiteral("Online Refresh"), this);
    m_refresh->setObjectName(QStringLiteral("Check1(1)"));
    m_refresh->setChecked(u.OnlineRefresh != kFalse);
    m_record = new QCheckBox(QStringLiteral("Online Record"), this);
    m_record->setObjectName(QStringLiteral("Check1(2)"));
    m_record->setChecked(u.OnlineRecord != kFalse);
    // Any interval up to 23:59:59; only the time of day counts.
    m_interval = new QTimeEdit(this);
    m_interval->setObjectName(QStringLiteral("DTP1"));
    m_interval->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    // The clamp matters because QTime wraps at midnight: 86400 would show as 00:00:00, while 86399
    // is 23:59:59. A stored 90 shows as 00:01:30.
    m_interval->setTime(QTime(0, 0).addSecs(qBound(0, u.RecordInterval, 86399)));

    m_ok = new QPushButton(QStringLiteral("Ok"), this);
    m_ok->setObjectName(QStringLiteral("Command1"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("Command2"));
    connect(m_ok, &QPushButton::clicked, this, &frmrecord::Command1_Click);
    connect(m_cancel, &QPushButton::clicked, this, &frmrecord::Command2_Click);

    auto* form = new QFormLayout;
    form->addRow(m_refresh);
    form->addRow(m_record);
    form->addRow(QStringLiteral("Interval"), m_interval);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

void frmrecord::Command1_Click() {
    UserRecord& u = user();
    u.OnlineRefresh = m_refresh->isChecked() ? kTrue : kFalse;
    u.OnlineRecord = m_record->isChecked() ? kTrue : kFalse;
    // Seconds since midnight, so 00:01:30 is stored as 90.
    u.RecordInterval = QTime(0, 0).secsTo(m_interval->time());
    if (m_window) {
        if (m_refresh->isChecked() || m_record->isChecked()) {
            // Milliseconds, at most 86399000, which fits an int. With 00:00:00 this stops the
            // timer, and the start below does nothing.
            m_window->setPollInterval(u.RecordInterval * 1000);
            m_window->startPollTimer();
        } else {
            m_window->setPollInterval(0);
        }
        // Every Ok restarts the buffer, even when no setting was changed.
        if (LiveViews* live = m_window->liveViews())
            live->restartLiveBuffer();
    }
    accept();
}

} // namespace korvalo
