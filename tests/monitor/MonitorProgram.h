#pragma once

// korvalo-monitor run as the program it is, with its data, configuration and state folders in
// a temporary folder, and its log read as it comes.

#include "support/serial/SimProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <csignal>
#include <memory>
#include <vector>

namespace korvalo::monitor::testing {

inline QString monitorProgram() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("korvalo-monitor"));
}

class MonitorProgram {
public:
    explicit MonitorProgram(const QTemporaryDir& home) : m_home(home.path()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_home + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home + QStringLiteral("/config"));
        env.insert(QStringLiteral("STATE_DIRECTORY"), stateFolder());
        env.remove(QStringLiteral("KORVALO_ARCHIVE"));
        m_process.setProcessEnvironment(env);
        // The log is standard error: waiting for output waits for it.
        m_process.setReadChannel(QProcess::StandardError);
    }
    ~MonitorProgram() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    QString stateFolder() const { return m_home + QStringLiteral("/state"); }
    QString archivePath() const {
        return stateFolder() + QStringLiteral("/korvalo-archive.sqlite");
    }
    QString configPath() const { return m_home + QStringLiteral("/monitor.conf"); }

    // monitor.conf with these sections after [monitor].
    void writeConfig(const QString& monitorKeys, const QString& sections) const {
        QFile file(configPath());
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(
            (QStringLiteral("[monitor]\n") + monitorKeys + QLatin1Char('\n') + sections).toUtf8());
    }

    void start(const QStringList& arguments) {
        m_log.clear();
        m_process.start(monitorProgram(),
                        QStringList{QStringLiteral("--config"), configPath()} + arguments);
        m_process.waitForStarted();
    }

    // Runs to its end (at most timeoutMs); the exit code, -1 when it did not end.
    int run(const QStringList& arguments, int timeoutMs = 30000) {
        start(arguments);
        if (!m_process.waitForFinished(timeoutMs))
            return -1;
        m_log += QString::fromUtf8(m_process.readAllStandardError());
        return m_process.exitCode();
    }

    // Waits until the log holds text; false after timeoutMs.
    bool waitForLog(const QString& text, int timeoutMs) {
        const QDeadlineTimer deadline(timeoutMs);
        while (!m_log.contains(text)) {
            if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning)
                return false;
            m_process.waitForReadyRead(
                static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
            m_log += QString::fromUtf8(m_process.readAllStandardError());
        }
        return true;
    }

    void killHard() {
        ::kill(pid_t(m_process.processId()), SIGKILL);
        m_process.waitForFinished();
    }
    // SIGTERM, as systemctl stop sends it; the exit code, -1 when it did not end in time.
    int terminate(int timeoutMs = 10000) {
        ::kill(pid_t(m_process.processId()), SIGTERM);
        if (!m_process.waitForFinished(timeoutMs))
            return -1;
        m_log += QString::fromUtf8(m_process.readAllStandardError());
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }

    const QString& log() const { return m_log; }
    qint64 pid() const { return m_process.processId(); }

private:
    QString m_home;
    QProcess m_process;
    QString m_log;
};

// "[recorder NAME]" sections for simulators on pseudo-terminals.
inline QString recorderSection(const QString& name, const QString& port,
                               const QString& extra = {}) {
    return QStringLiteral("[recorder %1]\nport = %2\ntype = KV-TH2 Temp/Humidity\n%3\n")
        .arg(name, port, extra);
}

} // namespace korvalo::monitor::testing
