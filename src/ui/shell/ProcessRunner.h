#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

class QObject;

namespace korvalo {

// Starts a helper program (a browser's opener, a help viewer) and tells whether it took the
// job, so a window can fall back to something of its own. Behind an interface so tests need no
// real desktop.
class ProcessRunner {
public:
    // Taken: still running at the deadline, or exited 0. Refused: not found, not startable,
    // crashed or exited non-zero before the deadline.
    enum class Outcome { Taken, Refused };
    using Done = std::function<void(Outcome)>;

    virtual ~ProcessRunner() = default;

    // Runs program (looked up on PATH) with arguments; done is called once, later, from the
    // event loop. The process belongs to context: when context goes, done is never called.
    virtual void start(QObject* context, const QString& program, const QStringList& arguments,
                       std::chrono::milliseconds deadline, Done done) = 0;
};

// Runs programs with QProcess.
ProcessRunner& desktopProcessRunner();

} // namespace korvalo
