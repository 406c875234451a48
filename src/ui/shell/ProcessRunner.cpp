#include "ui/shell/ProcessRunner.h"

#include "ui/shell/UiLogging.h"

#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <memory>

namespace korvalo {

namespace {

// Programs still running at their deadline (a browser showing the manual) are left running
// when Korvalo closes: their process objects are kept here, never destroyed, since destroying
// one kills its program.
QList<QProcess*>& leftRunning() {
    static auto* processes = new QList<QProcess*>; // never destroyed: see above
    return *processes;
}

class QProcessRunner final : public ProcessRunner {
public:
    void start(QObject* context, const QString& program, const QStringList& arguments,
               std::chrono::milliseconds deadline, Done done) override {
        const QString found = QStandardPaths::findExecutable(program);
        if (found.isEmpty()) {
            qCDebug(uiLog, "%s is not on PATH", qUtf8Printable(program));
            QTimer::singleShot(0, context, [done] { done(Outcome::Refused); });
            return;
        }
        auto* process = new QProcess(context);
        auto* timer = new QTimer(process);
        // Whichever comes first decides; the rest is ignored.
        auto settle = [timer, done, settled = std::make_shared<bool>(false)](Outcome outcome) {
            if (*settled)
                return;
            *settled = true;
            timer->stop();
            done(outcome);
        };
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, process, [process, settle] {
            // Still running: it is showing the document. Closing the window must not kill it.
            process->setParent(nullptr);
            leftRunning().append(process);
            settle(Outcome::Taken);
        });
        QObject::connect(process, &QProcess::finished, process,
                         [process, settle](int code, QProcess::ExitStatus status) {
                             qCDebug(uiLog, "%s exited with %d", qUtf8Printable(process->program()),
                                     code);
                             settle(status == QProcess::NormalExit && code == 0 ? Outcome::Taken
                                                                                : Outcome::Refused);
                             leftRunning().removeOne(process);
                             process->deleteLater();
                         });
        QObject::connect(process, &QProcess::errorOccurred, process,
                         [process, settle](QProcess::ProcessError error) {
                             if (error != QProcess::FailedToStart)
                                 return;
                             qCDebug(uiLog, "%s did not start", qUtf8Printable(process->program()));
                             settle(Outcome::Refused);
                             process->deleteLater();
                         });
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(QProcess::nullDevice());
        timer->start(deadline);
        process->start(found, arguments);
    }
};

} // namespace

ProcessRunner& desktopProcessRunner() {
    static QProcessRunner runner;
    return runner;
}

} // namespace korvalo
