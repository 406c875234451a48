#pragma once

// A process that holds a serial port's lock file, for the tests of who holds a port: a copy of
// sleep under a chosen name (so /proc/PID/comm and /proc/PID/exe both say that name), and lock
// files written for it in a folder of the test's own.

#include "serial/PortLockFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

namespace korvalo::testing {

class PortLockHolderProcess {
public:
    PortLockHolderProcess() = default;
    ~PortLockHolderProcess() { stop(); }
    PortLockHolderProcess(const PortLockHolderProcess&) = delete;
    PortLockHolderProcess& operator=(const PortLockHolderProcess&) = delete;

    // Runs a copy of sleep called name; false when it could not be started.
    bool start(const QString& name) {
        const QString sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
        const QString program = m_binDir.filePath(name);
        if (sleep.isEmpty() || !m_binDir.isValid())
            return false;
        if (!QFile::exists(program) && !QFile::copy(sleep, program))
            return false;
        m_process.start(program, {QStringLiteral("600")});
        return m_process.waitForStarted();
    }

    qint64 pid() const { return m_process.processId(); }

    // Ends the process; a lock naming it is stale from then on.
    void stop() {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished();
    }

private:
    QTemporaryDir m_binDir;
    QProcess m_process;
};

// Writes devicePath's lock file into dir as QLockFile does (pid, program, host); a program
// left empty gives the UUCP form, the pid alone padded to ten characters.
inline bool writePortLock(const QString& dir, const QString& devicePath, qint64 pid,
                          const QString& program) {
    QFile file(QDir(dir).filePath(portLockFileName(devicePath)));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray text = program.isEmpty()
                                ? QByteArray::number(pid).rightJustified(10, ' ') + '\n'
                                : QByteArray::number(pid) + '\n' + program.toUtf8() + "\nhost\n";
    return file.write(text) == text.size();
}

// Lock files looked for in dir only, and no aliases.
inline PortLockPlaces lockPlacesIn(const QString& dir) {
    return PortLockPlaces{{dir}, {}};
}

} // namespace korvalo::testing
