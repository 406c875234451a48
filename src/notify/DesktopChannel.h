#pragma once

// desktop=true: org.freedesktop.Notifications on the session bus, when there is one. A raised
// alarm's notification stays until dismissed and carries an "Acknowledge" action; later
// messages of the same alarm replace it.

#include "notify/DeliveryChannel.h"

#include <QDBusConnection>
#include <QObject>

#include <functional>
#include <map>

class QDBusPendingCallWatcher;

namespace korvalo::notify {

class DesktopChannel final : public QObject, public DeliveryChannel {
    Q_OBJECT
public:
    // `acknowledge` is called with the alarm's id when the user chooses "Acknowledge".
    explicit DesktopChannel(std::function<void(qint64 alarmId)> acknowledge);
    void send(const OutgoingMessage& message, Done done) override;

private slots:
    void actionInvoked(uint notificationId, const QString& actionKey);

private:
    std::function<void(qint64)> m_acknowledge;
    QDBusConnection m_bus;
    std::map<qint64, uint> m_notificationOfAlarm;
};

} // namespace korvalo::notify
