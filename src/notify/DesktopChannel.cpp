/*
 * Shows alarms as desktop notifications over D-Bus and passes a click on their button back as an
 * acknowledgement. The notification id the daemon returns is kept per alarm: send() uses it to
 * replace what is on screen, and actionInvoked() searches it to find which alarm was clicked.
 * Calls are asynchronous, so the replies and the signal arrive through the event loop of the
 * channel's thread.
 */
#include "notify/DesktopChannel.h"

#include "notify/AlarmMessage.h"
#include "notify/NotifyLogging.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QVariantMap>

namespace korvalo::notify {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kAcknowledgeAction = QStringLiteral("acknowledge");
constexpr int kCallTimeoutMs = 25000;

// A session bus only where the environment names one, or where the user's runtime folder has
// its socket (a user service the manager started without the address): a system service has
// none, and a connection attempt must not start a bus of its own.
QDBusConnection sessionBusIfAny() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        return QDBusConnection::sessionBus();
    }
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString socket = runtime + QStringLiteral("/bus");
    if (!runtime.isEmpty() && QFileInfo(socket).exists()) {
        return QDBusConnection::connectToBus(QStringLiteral("unix:path=") + socket,
                                             QStringLiteral("korvalo-session-bus"));
    }
    // No bus was ever opened under this name, so the connection object reports itself as not
    // connected, which the constructor and send() both check.
    return QDBusConnection(QStringLiteral("korvalo-no-session-bus"));
}

} // namespace

DesktopChannel::DesktopChannel(std::function<void(qint64)> acknowledge)
    : m_acknowledge(std::move(acknowledge)), m_bus(sessionBusIfAny()) {
    if (m_bus.isConnected()) {
        // The string-based slot needs the signal's exact argument types, an unsigned id and a
        // string.
        m_bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                      SLOT(actionInvoked(uint, QString)));
    }
}

void DesktopChannel::send(const OutgoingMessage& message, Done done) {
    if (!m_bus.isConnected()) {
        done(QStringLiteral("no session bus"));
        return;
    }
    const bool cleared = message.state == monitor::NoticeState::Cleared;
    const qint64 alarmId = message.notice.id;
    const auto shown = m_notificationOfAlarm.find(alarmId);
    // Zero asks the daemon for a new notification; a known id makes a repeat, an escalation or the
    // clearing take the place of the earlier one.
    const uint replaces = shown == m_notificationOfAlarm.end() ? 0U : shown->second;
    QString summary = alarmSubject(message.notice, message.state, message.time);
    // The application name travels as its own argument, so the prefix would only repeat it.
    summary.remove(QStringLiteral("[Korvalo] "));
    const QStringList actions =
        cleared ? QStringList() : QStringList{kAcknowledgeAction, QStringLiteral("Acknowledge")};
    // Urgency critical (2) keeps an alarm on screen; a clearing is normal (1).
    const QVariantMap hints{
        {QStringLiteral("urgency"), QVariant::fromValue<uchar>(cleared ? 1 : 2)},
        {QStringLiteral("desktop-entry"), QStringLiteral("org.korvalo.Korvalo")}};
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // The order and types are fixed by the Notify method, which is why urgency is a byte and the
    // id unsigned. The last argument is the expiry: 0 keeps an alarm until it is dismissed, -1
    // leaves a clearing to the daemon's default.
    call << QStringLiteral("Korvalo") << replaces << QStringLiteral("org.korvalo.Korvalo")
         << summary << alarmBody(message.notice, message.state, message.time) << actions << hints
         << (cleared ? -1 : 0);
    // The watcher is a child of the channel, so destroying the channel first drops the reply and
    // `done` is not called.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, alarmId, cleared, done = std::move(done)](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                const QDBusPendingReply<uint> reply = *finished;
                if (reply.isError()) {
                    // The remembered id is left as it was, so a retry still replaces the
                    // notification shown before.
                    done(QStringLiteral("notification daemon: %1").arg(reply.error().message()));
                    return;
                }
                if (cleared) {
                    m_notificationOfAlarm.erase(alarmId);
                } else {
                    // Stored from the reply each time, since the daemon may answer with a
                    // different id than the one to be replaced.
                    m_notificationOfAlarm[alarmId] = reply.value();
                }
                done(QString::fromLatin1(kSent));
            });
}

void DesktopChannel::actionInvoked(uint notificationId, const QString& actionKey) {
    if (actionKey != kAcknowledgeAction) {
        return;
    }
    // The map is keyed by alarm, hence the search by value. The daemon's signal can also concern
    // other programs' notifications; an id not found here is ignored.
    for (const auto& [alarmId, shown] : m_notificationOfAlarm) {
        if (shown == notificationId) {
            qCInfo(notifyLog, "alarm %lld acknowledged from its desktop notification",
                   static_cast<long long>(alarmId));
            m_acknowledge(alarmId);
            return;
        }
    }
}

} // namespace korvalo::notify
