// Desktop notifications on a private session bus with python-dbusmock's notification daemon:
// the alarm is shown with an "Acknowledge" action, choosing it acknowledges with the note
// "(desktop notification)" and stops the repeats; without a session bus nothing is attempted
// beyond a recorded failure.
#include "support/notify/NotifyFixture.h"

#include "notify/AlarmDispatcher.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QTemporaryDir>

namespace korvalo::testing {
namespace {

using monitor::NoticeState;

// dbus-daemon --session in a folder of its own, and the mock daemon on it, for the whole program
// (Qt keeps one session bus connection a process).
class PrivateSessionBus {
public:
    PrivateSessionBus() {
        // --print-address=1 writes the bus address to standard output, where it is read below.
        // --nofork keeps the daemon as this QProcess's own child, so that the destructor can end
        // it.
        m_bus.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address=1",
                                                    "--address=unix:dir=" + m_folder.path()});
        // Without an address `ready` stays false and the environment is left alone; the test that
        // needs the bus then stops at its first assertion.
        if (!m_bus.waitForReadyRead(10000)) {
            return;
        }
        address = QString::fromUtf8(m_bus.readLine().trimmed());
        // Has to be set before the first sessionBus() call, because Qt keeps the connection it
        // makes then, and before the mock starts, because the mock inherits the variable.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
        m_mock.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_mock.setStandardOutputFile(QProcess::nullDevice());
        m_mock.start(kPython, {"-m", "dbusmock", "--session", "--template", "notification_daemon",
                               "-p", R"({"capabilities": "body actions"})"});
        QDBusConnectionInterface* names = QDBusConnection::sessionBus().interface();
        // The interface is null when there is no connection, and the && then skips the wait.
        // Otherwise the name is asked for repeatedly, since the mock takes a while to start and
        // register it.
        ready = names != nullptr && waitUntil(
                                        [&] {
                                            return names->isServiceRegistered(
                                                QStringLiteral("org.freedesktop.Notifications"));
                                        },
                                        [] {});
    }
    ~PrivateSessionBus() {
        // The mock goes first, while its bus is still up. Each kill is followed by a wait, so that
        // no QProcess is destroyed with its process still running.
        m_mock.kill();
        m_mock.waitForFinished();
        m_bus.kill();
        m_bus.waitForFinished();
    }

    // The mock's record of the Notify calls, each as its arguments.
    std::vector<QVariantList> notifyCalls() const {
        // Asks the mock through its own control interface, not the notification one. The reply is
        // an array of structures, each a time followed by an array of variants.
        QDBusMessage call = QDBusMessage::createMethodCall(
            "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
            "org.freedesktop.DBus.Mock", "GetMethodCalls");
        call << QStringLiteral("Notify");
        const QDBusMessage reply = QDBusConnection::sessionBus().call(call);
        std::vector<QVariantList> calls;
        // An error reply gives an empty list, which shows up in the tests as a wrong number of
        // calls.
        if (reply.type() != QDBusMessage::ReplyMessage) {
            return calls;
        }
        const QDBusArgument list = reply.arguments().at(0).value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            // Not used, but it has to be read: a QDBusArgument is read strictly in order, and the
            // arguments come after the time.
            quint64 time = 0;
            QVariantList arguments;
            list.beginStructure();
            list >> time;
            list.beginArray();
            while (!list.atEnd()) {
                QDBusVariant value;
                list >> value;
                // Unwrapped here, so that the tests can call toString() or toUInt() on an argument
                // directly.
                arguments << value.variant();
            }
            list.endArray();
            list.endStructure();
            calls.push_back(arguments);
        }
        list.endArray();
        return calls;
    }

    void invokeAction(uint notificationId, const QString& action) const {
        // Has the mock send the signal a desktop would send when the user presses a button. "us"
        // is its signature, an unsigned id and a string, and each value is wrapped because the
        // mock takes a list of variants.
        QDBusMessage call = QDBusMessage::createMethodCall(
            "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
            "org.freedesktop.DBus.Mock", "EmitSignal");
        call << QStringLiteral("org.freedesktop.Notifications") << QStringLiteral("ActionInvoked")
             << QStringLiteral("us")
             << QVariantList{QVariant::fromValue(QDBusVariant(notificationId)),
                             QVariant::fromValue(QDBusVariant(action))};
        QDBusConnection::sessionBus().call(call);
    }

    QString address;
    bool ready = false;

private:
    // Declared before the two processes and so destroyed after them: the bus socket's folder
    // outlives the daemon.
    QTemporaryDir m_folder;
    QProcess m_bus;
    QProcess m_mock;
};

PrivateSessionBus& sessionBus() {
    // Built on the first call and kept until the program exits, so a run that does not call this
    // function starts no daemon.
    static PrivateSessionBus bus;
    return bus;
}

monitor::NotifySettings desktopSettings() {
    monitor::NotifyGroup night;
    night.name = QStringLiteral("night");
    night.desktop = true;
    // The repeat interval matters: the test moves the clock past three such times to show that
    // none is used after the acknowledgement.
    night.repeatMinutes = 30;
    monitor::NotifySettings settings;
    settings.groups = {night};
    return settings;
}

TEST(DesktopDeliveryTest, AcknowledgeActionAcknowledgesAndStopsTheRepeats) {
    PrivateSessionBus& bus = sessionBus();
    ASSERT_TRUE(bus.ready) << "no private session bus with the notification daemon mock";
    monitor::ManualMonitorClock clock(alarmStart());
    RecordingLog log;
    RecordingAcknowledger acknowledger;
    auto delivery = makeAlarmDelivery(desktopSettings(), clock, log, &acknowledger);
    delivery->deliver(coldRoomAlarm(), NoticeState::Raised);
    ASSERT_TRUE(waitUntil([&] { return !log.attempts.empty(); }, [&] { delivery->tick(); }));
    EXPECT_EQ(log.attempts[0].outcome, "sent");
    EXPECT_EQ(log.attempts[0].channel, "desktop");

    auto calls = bus.notifyCalls();
    ASSERT_EQ(calls.size(), 1U);
    // Notify takes eight arguments. The ones read here are 1, the id of the notification to
    // replace, 3, the summary, and 5, the actions.
    ASSERT_EQ(calls[0].size(), 8);
    EXPECT_EQ(calls[0][3].toString(),
              "ALARM Cold room 3 channel 1: 9.25 °C above High 1 (8.00 °C) since 02:14");
    // Actions travel as pairs of key and label; the key is what comes back in the signal below.
    EXPECT_EQ(calls[0][5].toStringList(), (QStringList{"acknowledge", "Acknowledge"}));

    // The mock gives its first notification the id 1, the same id the clearing has to name further
    // down.
    bus.invokeAction(1, QStringLiteral("acknowledge"));
    ASSERT_TRUE(waitUntil([&] { return !acknowledger.calls.empty(); }, [&] { delivery->tick(); }));
    EXPECT_EQ(acknowledger.calls[0].alarmId, 17);
    EXPECT_EQ(acknowledger.calls[0].note, "(desktop notification)");
    EXPECT_FALSE(acknowledger.calls[0].login.isEmpty());

    // 90 minutes cover the repeats due at 30, 60 and 90, so a repeat that was still scheduled
    // would go out at this tick.
    clock.advanceMs(90 * 60 * 1000);
    delivery->tick();
    // The clearing gives the test something definite to wait for; absence alone could not be
    // waited for. Two calls in all then rule out a repeat in between.
    delivery->deliver(coldRoomAlarm(), NoticeState::Cleared);
    ASSERT_TRUE(waitUntil([&] { return log.attempts.size() >= 2; }, [&] { delivery->tick(); }));
    calls = bus.notifyCalls();
    ASSERT_EQ(calls.size(), 2U) << "a repeat after the acknowledgement";
    EXPECT_TRUE(calls[1][3].toString().startsWith("CLEARED Cold room 3"))
        << calls[1][3].toString().toStdString();
    EXPECT_EQ(calls[1][1].toUInt(), 1U) << "the clearing replaces the alarm's notification";
    EXPECT_TRUE(calls[1][5].toStringList().isEmpty());
}

TEST(DesktopDeliveryTest, WithoutASessionBusTheFailureIsRecorded) {
    // Closes both ways to a bus: the address variable and the socket in the runtime folder.
    // Neither is put back, and a PrivateSessionBus already built does not set its address again,
    // so a test that needs the bus belongs before this one.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    const QTemporaryDir runtime; // no bus socket in it
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    monitor::ManualMonitorClock clock(alarmStart());
    RecordingLog log;
    auto delivery = makeAlarmDelivery(desktopSettings(), clock, log, nullptr);
    delivery->deliver(coldRoomAlarm(), NoticeState::Raised);
    ASSERT_TRUE(waitUntil([&] { return !log.attempts.empty(); }, [&] { delivery->tick(); }));
    EXPECT_EQ(log.attempts[0].outcome, "no session bus");
}

} // namespace
} // namespace korvalo::testing
