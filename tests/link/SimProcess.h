#pragma once

#include <QProcess>
#include <QStringList>

#include <csignal>

namespace korvalo::testing {

// korvalo-sim run as a child process; the pseudo-terminal path is its first output line.
class SimProcess {
public:
    explicit SimProcess(const QStringList& arguments = {}) {
        m_process.setProgram(QStringLiteral(KORVALO_SIM_PROGRAM));
        m_process.setArguments(arguments);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start();
        if (!m_process.waitForStarted(5000))
            return;
        while (!m_process.canReadLine() && m_process.waitForReadyRead(5000)) {
        }
        m_path = QString::fromLocal8Bit(m_process.readLine()).trimmed();
    }
    ~SimProcess() { stop(); }

    QString path() const { return m_path; }
    qint64 pid() const { return m_process.processId(); }
    void kill() {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    // SIGTERM, as the run script and a terminal's Ctrl+C stop it.
    bool stop() {
        if (m_process.state() == QProcess::NotRunning)
            return true;
        ::kill(pid_t(m_process.processId()), SIGTERM);
        return m_process.waitForFinished(5000);
    }
    int exitCode() const { return m_process.exitCode(); }
    QProcess& process() { return m_process; }

private:
    QProcess m_process;
    QString m_path;
};

} // namespace korvalo::testing
