#pragma once

// What the delivery tests share: the sinks they start (/usr/bin/python3, whatever python3 comes
// first on PATH), a delivery log and an acknowledger that remember what they were given, the
// cold room's alarm and a wait that keeps the delivery ticking.

#include "core/monitor/AlarmNotice.h"
#include "core/monitor/MonitorClock.h"
#include "core/monitor/NotifySettings.h"
#include "support/core/QtPrinters.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>
#include <QTimeZone>

#include <functional>
#include <vector>

#include <gtest/gtest.h>

namespace korvalo::testing {

inline const QString kPython = QStringLiteral("/usr/bin/python3");

// A helper program that prints "PORT n" once it listens, then one JSON object a line.
class LineSink {
public:
    LineSink(const QString& script, const QStringList& arguments) {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(kPython, QStringList{QStringLiteral(KORVALO_NOTIFY_SINK_DIR "/") + script} +
                                     arguments);
        QElapsedTimer waited;
        waited.start();
        while (m_port == 0 && waited.elapsed() < 20000 &&
               m_process.state() != QProcess::NotRunning) {
            m_process.waitForReadyRead(100);
            readLines();
        }
    }
    ~LineSink() {
        m_process.kill();
        m_process.waitForFinished();
    }
    LineSink(const LineSink&) = delete;
    LineSink& operator=(const LineSink&) = delete;

    int port() const { return m_port; }
    const std::vector<QJsonObject>& events() {
        m_process.waitForReadyRead(0);
        readLines();
        return m_events;
    }

private:
    void readLines() {
        while (m_process.canReadLine()) {
            const QByteArray line = m_process.readLine().trimmed();
            if (line.startsWith("PORT ")) {
                m_port = line.mid(5).toInt();
            } else if (!line.isEmpty()) {
                m_events.push_back(QJsonDocument::fromJson(line).object());
            }
        }
    }

    QProcess m_process;
    int m_port = 0;
    std::vector<QJsonObject> m_events;
};

class RecordingLog final : public monitor::DeliveryLog {
public:
    void recordAttempt(const monitor::DeliveryAttempt& attempt) override {
        attempts.push_back(attempt);
    }
    std::vector<monitor::DeliveryAttempt> attempts;
};

struct Acknowledgement {
    qint64 alarmId;
    QString login;
    QString note;
};

class RecordingAcknowledger final : public monitor::AlarmAcknowledger {
public:
    bool acknowledge(qint64 alarmId, const QString& login, const QString& note) override {
        calls.push_back({alarmId, login, note});
        return true;
    }
    std::vector<Acknowledgement> calls;
};

// 02:14 on 3 January 2027, an hour ahead of UTC.
inline QDateTime alarmStart() {
    return QDateTime(QDate(2027, 1, 3), QTime(2, 14), Qt::OffsetFromUTC, 3600);
}

// Channel 1 of "Cold room 3" at 9.25 °C, above High 1 (8.00 °C), told to the group "night".
inline monitor::AlarmNotice coldRoomAlarm() {
    monitor::AlarmNotice notice;
    notice.id = 17;
    notice.kind = monitor::AlarmKind::Level;
    notice.recorder = QStringLiteral("Cold room 3");
    notice.channel = 1;
    notice.level = QStringLiteral("high1");
    notice.levelTitle = QStringLiteral("High 1");
    notice.limit = 8.0;
    notice.value = 9.25;
    notice.unit = QStringLiteral("°C");
    notice.raisedAt = alarmStart();
    notice.groups = QStringList{QStringLiteral("night")};
    return notice;
}

// Runs `step` (a tick, say) and the event loop until `done` holds; false after `limitMs`.
inline bool waitUntil(const std::function<bool()>& done, const std::function<void()>& step,
                      int limitMs = 15000) {
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        step();
        if (done()) {
            return true;
        }
        if (waited.elapsed() > limitMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(5);
    }
}

} // namespace korvalo::testing
