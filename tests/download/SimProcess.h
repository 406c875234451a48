#pragma once

// korvalo-sim as a separate process on a pseudo-terminal, for the tests and benchmarks that go
// through the real serial port.

#include "QtSerialLine.h"
#include "link/LinkSession.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include <memory>

namespace korvalo::testing {

class SimProcess {
public:
    // binFolder holds korvalo-sim; false when it is missing or printed no terminal path.
    bool start(const QString& binFolder, const QStringList& arguments) {
        const QString program = QDir(binFolder).filePath(QStringLiteral("korvalo-sim"));
        if (!QFileInfo::exists(program))
            return false;
        m_process.setProgram(program);
        m_process.setArguments(arguments);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start();
        if (!m_process.waitForStarted(5000))
            return false;
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(5000))
                return false;
        }
        m_path = QString::fromLocal8Bit(m_process.readLine()).trimmed();
        return m_path.startsWith(QLatin1String("/dev/"));
    }
    ~SimProcess() { stop(); }

    QString path() const { return m_path; }
    // The cable is pulled: the recorder's end of the terminal goes away at once.
    void stop() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    // A link session whose port is the real QSerialPort.
    static std::unique_ptr<LinkSession> realPortSession() {
        return std::make_unique<LinkSession>([](const QString& devicePath, LineOpenError& error)
                                                 -> std::unique_ptr<SerialLine> {
            auto line = std::make_unique<QtSerialLine>();
            const SerialOpenFailure failure = line->open(devicePath);
            if (failure.ok())
                return line;
            error.message = failure.message();
            return nullptr;
        });
    }

private:
    QProcess m_process;
    QString m_path;
};

} // namespace korvalo::testing
