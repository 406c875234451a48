#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>

class QWidget;

namespace korvalo {

class Dialogs;
class ProcessRunner;
class frmmanual;

// How long a browser opener or a help viewer has to refuse before it counts as showing the
// document (an opener may stay running with the browser it started).
inline constexpr std::chrono::milliseconds kHelpViewerDeadline{10'000};

// Help > Contents: the help file in its own viewer when one is installed, else the user manual
// through xdg-open, else the manual in Korvalo's own window. It never hands the help file to
// xdg-open, which would give it to a browser that cannot show it.
class HelpLauncher : public QObject {
    Q_OBJECT

public:
    enum class Shown { Viewer, Desktop, OwnWindow, Nothing };
    Q_ENUM(Shown)

    HelpLauncher(Dialogs& dialogs, ProcessRunner& runner, QWidget* owner);

    // helpFile and manualIndex may be empty (not there). Ends with settled().
    void open(const QString& helpFile, const QString& manualIndex);

    // The own manual window while it is open, else null.
    frmmanual* manualWindow() const;

    std::chrono::milliseconds deadline = kHelpViewerDeadline;

signals:
    void settled(korvalo::HelpLauncher::Shown shown);

private:
    void openManual(const QString& helpFile, const QString& manualIndex);
    void showOwnWindow(const QString& manualIndex);

    Dialogs& m_dialogs;
    ProcessRunner& m_runner;
    QWidget* m_owner;
    QPointer<frmmanual> m_window;
};

} // namespace korvalo
