/*
 * Runs the target's program through a job posted to the worker and turns the way it ended into the
 * outcome text. send() prepares the command line and environment first and hands the job its own
 * copies, so the job uses neither the message nor the channel's members. An empty command never
 * reaches the worker: done is then called from inside send() itself.
 */
#include "notify/CommandChannel.h"

#include "notify/AlarmMessage.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

namespace korvalo::notify {

namespace {

constexpr int kWaitSliceMs = 100;
constexpr qsizetype kErrorTail = 200; // what of the program's error output an outcome quotes

// Whole seconds read as seconds, anything else as milliseconds: 30000 gives "30 s", 1500 gives
// "1500 ms".
QString limitText(qint64 ms) {
    return ms % 1000 == 0 ? QStringLiteral("%1 s").arg(ms / 1000) : QStringLiteral("%1 ms").arg(ms);
}

QString runCommand(const QStringList& command, const QProcessEnvironment& environment,
                   std::chrono::milliseconds timeLimit, const std::atomic<bool>& stopping) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(command.front(), command.mid(1));
    if (!process.waitForStarted()) {
        return QStringLiteral("%1 did not start: %2").arg(command.front(), process.errorString());
    }
    QByteArray errors;
    QElapsedTimer running;
    running.start();
    // Waiting in slices lets the loop notice `stopping` and the time limit within about 100 ms.
    // Each turn also drains the error output and keeps its last 200 bytes, so a talkative program
    // cannot make the buffer grow without end.
    while (!process.waitForFinished(kWaitSliceMs)) {
        errors += process.readAllStandardError();
        errors = errors.right(kErrorTail);
        if (stopping || running.elapsed() >= timeLimit.count()) {
            process.kill();
            // The killed process is waited for before `process` is destroyed on return.
            process.waitForFinished();
            if (stopping) {
                return QStringLiteral("stopped before it finished");
            }
            const qint64 ms = timeLimit.count();
            return QStringLiteral("%1 killed after %2").arg(command.front(), limitText(ms));
        }
    }
    errors = (errors + process.readAllStandardError()).right(kErrorTail).trimmed();
    // Asked before the exit code, which means something only after a normal exit.
    if (process.exitStatus() == QProcess::CrashExit) {
        return QStringLiteral("%1 crashed").arg(command.front());
    }
    if (process.exitCode() != 0) {
        QString outcome =
            QStringLiteral("%1 exited with status %2").arg(command.front()).arg(process.exitCode());
        if (!errors.isEmpty()) {
            outcome += QStringLiteral(": ") + QString::fromLocal8Bit(errors);
        }
        return outcome;
    }
    return QString::fromLatin1(kSent);
}

} // namespace

CommandChannel::CommandChannel(std::chrono::milliseconds timeLimit) : m_timeLimit(timeLimit) {}

void CommandChannel::send(const OutgoingMessage& message, Done done) {
    const QStringList command = message.target.command;
    if (command.isEmpty() || command.front().isEmpty()) {
        done(QStringLiteral("command= names no program"));
        return;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The service manager hears from the monitor alone.
    for (const char* variable : {"NOTIFY_SOCKET", "WATCHDOG_USEC", "WATCHDOG_PID"}) {
        environment.remove(QString::fromLatin1(variable));
    }
    for (const auto& [name, value] : alarmEnvironment(message.notice, message.state)) {
        environment.insert(name, value);
    }
    m_worker.post([command, environment, timeLimit = m_timeLimit,
                   done = std::move(done)](const std::atomic<bool>& stopping) {
        done(runCommand(command, environment, timeLimit, stopping));
    });
}

} // namespace korvalo::notify
