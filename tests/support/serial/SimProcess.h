#pragma once

// korvalo-sim as a child process on a pseudo-terminal, for the tests and benchmarks that go
// through the real serial port. The terminal's path is the program's first output line.

#include "core/link/LinkSession.h"
#include "serial/RealLineFactory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include <csignal>
#include <memory>

namespace korvalo::testing {

class SimProcess {
public:
    SimProcess() = default;
    explicit SimProcess(const QStringList& arguments) { start(arguments); }
    ~SimProcess() { stop(); }
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    // korvalo-sim beside the running program (every program lands in the build's bin folder).
    static QString program() {
        return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("korvalo-sim"));
    }

    // False when the program is missing or printed no terminal path.
    bool start(const QStringList& arguments) {
        if (!QFileInfo::exists(program()))
            return false;
        m_process.setProgram(program());
        m_process.setArguments(arguments);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start();
        if (!m_process.waitForStarted(kWaitMs))
            return false;
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(kWaitMs))
                return false;
        }
        m_path = QString::fromLocal8Bit(m_process.readLine()).trimmed();
        return m_path.startsWith(QLatin1String("/dev/"));
    }

    QString path() const { return m_path; }
    qint64 pid() const { return m_process.processId(); }
    int exitCode() const { return m_process.exitCode(); }
    QProcess& process() { return m_process; }

    // The cable is pulled: the recorder's end of the terminal goes away at once.
    void kill() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(kWaitMs);
        }
    }

    // SIGTERM, as the run script and a terminal's Ctrl+C stop it; true once it has ended.
    bool stop() {
        if (m_process.state() == QProcess::NotRunning)
            return true;
        ::kill(pid_t(m_process.processId()), SIGTERM);
        return m_process.waitForFinished(kWaitMs);
    }

    // A link session whose port is the real QSerialPort.
    static std::unique_ptr<LinkSession> realPortSession() {
        return std::make_unique<LinkSession>(realLineFactory());
    }

private:
    static constexpr int kWaitMs = 5000;
    QProcess m_process;
    QString m_path;
};

} // namespace korvalo::testing
