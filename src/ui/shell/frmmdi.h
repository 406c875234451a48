#pragma once

#include "core/calibration/Calibration.h"
#include "core/shell/CommandState.h"
#include "ui/shell/AppServices.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <array>

class QAction;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMdiSubWindow;
class QProgressBar;
class QTimer;
class QToolBar;

namespace korvalo {

class ArchiveService;
class HelpLauncher;
class LinkService;
class frmdisplay;

// The main window: a multiple-document frame with the menus, the toolbar Tool1, the status bar
// Sts1 with the progress display, and the clock. It hosts the historical and real-time windows.
class frmmdi : public QMainWindow {
    Q_OBJECT
public:
    // appFolder is where device.txt, ports.txt and the help file live; by default the
    // executable's folder. services are handed to every window the main window creates.
    explicit frmmdi(const QString& appFolder = QString(), AppServices services = AppServices(),
                    QWidget* parent = nullptr);
    ~frmmdi() override;

    QString appFolder() const { return m_appFolder; }
    // The services of this main window and its windows. A test may change one in place.
    AppServices& services() { return m_services; }
    // The link thread and its state, created on first use from the services' line factory
    // and clock.
    LinkService& linkService();
    // Where downloads, files and online samples are archived.
    ArchiveService& archive() { return *m_archive; }

    // --- Command availability --------------------------------------------------------------
    void applyCommandEvent(CommandEvent event);
    bool commandEnabled(Command command) const { return m_states.enabled(command); }
    // The menu item of a command (named as the menu control: "open", "printview", ...).
    QAction* menuItem(Command command) const;
    // Toolbar button by 1-based position, separators counted (1 .. 15).
    QAction* toolButton(int position) const;
    // Runs the command of a toolbar key, as a click on the button with that key does.
    void dispatchToolbarKey(const QString& key);

    // --- Status bar and progress -----------------------------------------------------------
    void setStatusPanel(int panel, const QString& text); // panels 1 .. 3
    QString statusPanel(int panel) const;
    // Progress of a long operation, 0 .. 100, with its percentage text ("37%").
    void setProgress(int percent);
    // Back to idle: bar at 0 and an empty percentage box.
    void clearProgress();

    // --- Child windows ---------------------------------------------------------------------
    // The historical window when it is loaded, else nullptr.
    frmdisplay* historyWindow() const;
    // The historical window, loading (and so drawing) it first when needed.
    frmdisplay* loadHistoryWindow();
    void unloadHistoryWindow();
    // The real-time window, owned by the main window once set; nullptr when not open.
    QWidget* realtimeWindow() const;
    void setRealtimeWindow(QWidget* window);
    void unloadRealtimeWindow();
    QMdiArea* mdiArea() const { return m_mdi; }

    // --- Commands ----------------------------------------------------------------------------
    void run(Command command);
    void closeCommand();
    void quitCommand();
    void showHistoryCommand();
    void showRealtimeCommand();
    void helpCommand();
    void aboutCommand();

signals:
    // Emitted as a command starts, whichever menu item or toolbar button ran it.
    void commandStarted(korvalo::Command command);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createMenus();
    void createToolbar();
    void createStatusBar();
    void createFahrenheitMenuItem();
    void createCalibrationMenuItem();
    // The archive's calibration of the dataset about to be shown: View > Apply Calibration is
    // available and on when there is one.
    void takeDatasetCalibration();
    void createArchiveMenuItems();
    void refreshCommandStates();
    void tick();
    QMdiSubWindow* addChild(QWidget* window);

    QString m_appFolder;
    AppServices m_services;
    LinkService* m_link = nullptr;
    ArchiveService* m_archive = nullptr;
    HelpLauncher* m_help = nullptr; // made on the first Help > Contents
    CommandStates m_states;
    QHash<int, QAction*> m_menuItems;         // by Command
    std::array<QAction*, 15> m_toolButtons{}; // positions 1 .. 15
    QToolBar* m_toolbar = nullptr;
    QMdiArea* m_mdi = nullptr;
    std::array<QLabel*, 3> m_panels{};
    QProgressBar* m_progress = nullptr;
    QLineEdit* m_percent = nullptr;
    QTimer* m_clock = nullptr;
    QAction* m_applyCalibration = nullptr;
    RecorderCalibration m_datasetCalibration; // what the archive keeps for the dataset
    QPointer<QMdiSubWindow> m_historySub;
    QPointer<QMdiSubWindow> m_realtimeSub;
    bool m_shutDown = false;
};

} // namespace korvalo
