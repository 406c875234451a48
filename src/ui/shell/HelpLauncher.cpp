/*
 * Shows the help by trying one way after another, moving on when a program refuses. open() starts
 * a viewer or goes on to openManual(), which starts the desktop's opener or goes on to
 * showOwnWindow(). The runner answers later from the event loop, so settled() may come long after
 * open() has returned, or before it returns when no program had to be started.
 */
#include "ui/shell/HelpLauncher.h"

#include "platform/Dialogs.h"
#include "ui/shell/ProcessRunner.h"
#include "ui/shell/UiLogging.h"
#include "ui/shell/frmmanual.h"

#include <QStandardPaths>
#include <QStringList>
#include <QWidget>

namespace korvalo {

namespace {

// Programs that show Compiled HTML Help, tried in this order.
const QStringList& helpViewers() {
    static const QStringList viewers{QStringLiteral("xchm"), QStringLiteral("kchmviewer")};
    return viewers;
}

// Gives the viewer's bare name, not the path found, since the runner looks it up on PATH again;
// empty when none is installed.
QString installedHelpViewer() {
    for (const QString& viewer : helpViewers())
        if (!QStandardPaths::findExecutable(viewer).isEmpty())
            return viewer;
    return {};
}

} // namespace

HelpLauncher::HelpLauncher(Dialogs& dialogs, ProcessRunner& runner, QWidget* owner)
    : QObject(owner), m_dialogs(dialogs), m_runner(runner), m_owner(owner) {}

frmmanual* HelpLauncher::manualWindow() const {
    return m_window;
}

void HelpLauncher::open(const QString& helpFile, const QString& manualIndex) {
    const QString viewer = helpFile.isEmpty() ? QString() : installedHelpViewer();
    if (viewer.isEmpty()) {
        openManual(helpFile, manualIndex);
        return;
    }
    // With this as the context, the callback is not run once the launcher is gone. The strings are
    // captured by value because open() has returned by then.
    m_runner.start(this, viewer, {helpFile}, deadline,
                   [this, helpFile, manualIndex](ProcessRunner::Outcome outcome) {
                       if (outcome == ProcessRunner::Outcome::Taken)
                           emit settled(Shown::Viewer);
                       else
                           openManual(helpFile, manualIndex);
                   });
}

void HelpLauncher::openManual(const QString& helpFile, const QString& manualIndex) {
    if (manualIndex.isEmpty()) {
        m_dialogs.message(m_owner,
                          helpFile.isEmpty()
                              ? tr("The user manual was not found.")
                              : tr("No program on this system can open the help file:\n%1\n\n"
                                   "Install a viewer for Compiled HTML Help (.chm) files, such as "
                                   "xchm or kchmviewer.")
                                    .arg(helpFile),
                          applicationTitle());
        emit settled(Shown::Nothing);
        return;
    }
    // An open own window is simply brought forward: no browser is started behind it.
    if (m_window) {
        showOwnWindow(manualIndex);
        return;
    }
    m_runner.start(this, QStringLiteral("xdg-open"), {manualIndex}, deadline,
                   [this, manualIndex](ProcessRunner::Outcome outcome) {
                       if (outcome == ProcessRunner::Outcome::Taken)
                           emit settled(Shown::Desktop);
                       else
                           showOwnWindow(manualIndex);
                   });
}

// The window deletes itself on close, which clears the QPointer, so the next call builds a new
// one. A window still open keeps the page it is on: manualIndex only counts when it is created.
void HelpLauncher::showOwnWindow(const QString& manualIndex) {
    qCDebug(uiLog, "the manual opens in Korvalo's own window");
    if (!m_window)
        m_window = new frmmanual(manualIndex, m_owner);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    emit settled(Shown::OwnWindow);
}

} // namespace korvalo
