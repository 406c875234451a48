/*
 * Builds the main window and carries its menu and toolbar actions to their commands. Items of the
 * menu table and toolbar buttons both end in run(), while m_states decides which of them are
 * enabled; the unit, calibration and archive items stand outside that table with handlers of their
 * own. The historical and real-time windows sit in sub-windows held by guarded pointers, so one
 * that the user closes reads as not loaded. Dataset and display settings live in user(), and the
 * code here changes them before it creates or refreshes a window. The constructor's order matters:
 * archive service, service callbacks, menus, toolbar, status bar, then the first historical
 * window.
 */
#include "ui/shell/frmmdi.h"

#include "core/link/DeviceTable.h"
#include "core/shell/ConfigLocations.h"
#include "core/shell/Toolbar.h"
#include "core/state/DateTimeText.h"
#include "core/state/User.h"
#include "platform/Dialogs.h"
#include "ui/archive/ArchiveService.h"
#include "ui/archive/frmalarms.h"
#include "ui/archive/frmarchive.h"
#include "ui/files/ExportCommand.h"
#include "ui/files/FileCommands.h"
#include "ui/history/AnalysisPanel.h"
#include "ui/history/frmdisplay.h"
#include "ui/link/LinkCommands.h"
#include "ui/link/LinkService.h"
#include "ui/link/ReadDataCommand.h"
#include "ui/print/PrintCommands.h"
#include "ui/realtime/RealtimeCommands.h"
#include "ui/realtime/frmrealtime.h"
#include "ui/shell/HelpLauncher.h"
#include "ui/shell/MainFrameSettings.h"
#include "ui/shell/ToolbarIcons.h"
#include "ui/shell/frmAbout.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace korvalo {

namespace {

// One row of a menu. The absence of command, not the empty caption, is what makes createMenus()
// add a separator, and the name becomes the action's object name in both cases.
struct MenuEntry {
    const char* name;    // menu control name; a separator when command is absent
    const char* caption; // empty for a separator
    const char* shortcut;
    std::optional<Command> command;
};

// One top-level menu. Its name becomes the QMenu's object name, by which the later
// create...MenuItem functions find "file" and "view"; if one is renamed here, those functions add
// nothing to it.
struct MenuDefinition {
    const char* name;
    const char* caption;
    std::vector<MenuEntry> items;
};

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. The order of the rows is the order on screen.
const std::vector<MenuDefinition>& menuTree() {
    static const std::vector<MenuDefinition> tree = {
        {"file",
         "File(&F)",
         {{"open", "Open(&O)...", "Ctrl+O", Command::Open},
          {"close", "Close(&C)", "", Command::Close},
          {"tt", "", "", std::nullopt},
          {"save", "Save(&S)...", "Ctrl+S", Command::Save},
          {"outputs", "Save As(&A)", "", Command::Outputs},
          {"t5", "", "", std::nullopt},
          {"printview", "Print View(&V)", "", Command::PrintView},
          {"printdata", "Print(&P)", "Ctrl+P", Command::PrintData},
          {"t", "", "", std::nullopt},
          {"Quit", "Exit(&Q)", "Ctrl+Q", Command::Quit}}},
        {"device",
         "Tool(&C)",
         {{"link", "Link(&L)", "Ctrl+L", Command::Link},
          {"unlink", "Unlink(&N)", "", Command::Unlink},
          {"record", "Record Set(&S)", "", Command::Record},
          {"read", "Read Data(&R)", "Ctrl+R", Command::Read}}},
        {"his",
         "Historical Data(&D)",
         {{"in", "Zoom In(&I)", "", Command::ZoomIn},
          {"out", "Zoom Out(&O)", "", Command::ZoomOut},
          {"t3", "", "", std::nullopt},
          {"limit", "Display Limit Set(&S)", "", Command::Limit},
          {"setdisplaytime", "Display Time Set(&T)", "", Command::SetDisplayTime}}},
        {"view",
         "View(&V)",
         {{"realtime", "Real-time Data(&R)", "", Command::Realtime},
          {"history", "Historical Data(&D)", "", Command::History}}},
        {"help",
         "Help(&H)",
         {{"helpID", "Contents(&H)", "F1", Command::HelpContents},
          {"t2", "", "", std::nullopt},
          {"about", "About(&A)...", "", Command::About}}},
    };
    return tree;
}

} // namespace

// An empty appFolder falls back to the executable's folder. The services are moved into m_services
// first, because the frame, the archive and the windows created below all read them from there.
frmmdi::frmmdi(const QString& appFolder, AppServices services, QWidget* parent)
    : QMainWindow(parent),
      m_appFolder(appFolder.isEmpty() ? QCoreApplication::applicationDirPath() : appFolder),
      m_services(std::move(services)) {
    setObjectName(QStringLiteral("frmmdi"));
    setWindowTitle(applicationTitle());
    setWindowIcon(applicationIcon());
    // As it was left, or most of the screen the first time: the real-time window's status,
    // pattern and live chart need the height.
    applyOpeningFrame(*this, readMainFrame(m_services.mainFrameFile));

    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    m_mdi->setBackground(QColor(128, 128, 128));
    setCentralWidget(m_mdi);

    // Has to exist before the callbacks below copy the pointer and before createArchiveMenuItems()
    // asks it whether archiving is enabled.
    m_archive = new ArchiveService(*this, m_services.archiveTarget);
    // The windows that only hold the services (the print previews) write their entries here.
    m_services.audit = [archive = m_archive](const QString& kind, const QJsonObject& details) {
        archive->audit(kind, details);
    };
    // Reads user() when an output is made, not now, so the stamp carries the dataset and the
    // calibration in effect at that moment. Switching Apply Calibration off between two printouts
    // therefore changes the note of the second.
    m_services.outputStamp = [archive = m_archive] {
        OutputStamp stamp = archive->outputStamp(viewOf(user()));
        stamp.calibration = calibrationNote(user().Calibration);
        return stamp;
    };
    m_services.reportSource = [archive = m_archive] {
        return archive->reportSource(viewOf(user()));
    };
    // Lets the holder of the services wait for the archive without knowing ArchiveService. Like
    // the callbacks above, it must be set before loadHistoryWindow() hands m_services to the first
    // window.
    m_services.settleArchive = [archive = m_archive] { archive->waitUntilTried(); };
    // createMenus() comes first, since the next three look up its menus by name. Their order is
    // also the order in the View menu: the °F item, the calibration item, then the two archive
    // items.
    createMenus();
    createFahrenheitMenuItem();
    createCalibrationMenuItem();
    createArchiveMenuItems();
    createToolbar();
    createStatusBar();

    // The load handler, in its order: display-limit defaults, automatic scales, then the
    // recorder type table: the first device.txt of the configuration search, which starts in
    // the application folder (none, or an unreadable one, leaves it empty). The exchange trace
    // starts empty in each link thread's session.
    UserRecord& u = user();
    // Each k owns a pair of neighbouring limits, 120 at the even index and -40 at the odd one: k =
    // 3 fills DisplayLimit[6] and DisplayLimit[7].
    for (int k = 0; k < 4; ++k) {
        u.DisplayLimit[2 * k] = 120.0f;
        u.DisplayLimit[2 * k + 1] = -40.0f;
        u.LimitAuto[k] = 1;
    }
    LoadDeviceTableFile(
        ConfigLocations::forProgram(m_appFolder).find(QStringLiteral("device.txt")));
    // Needs the menu items and the toolbar buttons to exist. Until the first command event it
    // applies the initial state of m_states, instead of leaving every action enabled as Qt creates
    // it.
    refreshCommandStates();

    m_clock = new QTimer(this);
    m_clock->setObjectName(QStringLiteral("Timer1"));
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, &frmmdi::tick);
    m_clock->start();
    // The timer first fires after a full second; this call fills the clock panel at once.
    tick();

    // The start-up window is the historical window, open and empty.
    loadHistoryWindow();
}

// The real-time window goes first, while the status bar it reports its last file on still exists.
// The windows go before the services they hold go with this object.
frmmdi::~frmmdi() {
    // Both unload functions do nothing when their window is not loaded, so it does not matter
    // whether the user has already closed it.
    unloadRealtimeWindow();
    unloadHistoryWindow();
}

// Created on the first call and then kept, with this window as the parent passed to it. linkClock
// is dereferenced here, so it must be set in the services before the first call.
LinkService& frmmdi::linkService() {
    if (!m_link)
        m_link = new LinkService(m_services.openLine, *m_services.linkClock, this);
    return *m_link;
}

// Turns the menu table into QActions. Only items with a command enter m_menuItems, so
// refreshCommandStates() leaves separators and the separately created items alone.
void frmmdi::createMenus() {
    for (const MenuDefinition& menuDefinition : menuTree()) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(menuDefinition.caption));
        menu->setObjectName(QString::fromLatin1(menuDefinition.name));
        for (const MenuEntry& entry : menuDefinition.items) {
            if (!entry.command) {
                QAction* separator = menu->addSeparator();
                separator->setObjectName(QString::fromLatin1(entry.name));
                continue;
            }
            QAction* action = menu->addAction(QString::fromUtf8(entry.caption));
            action->setObjectName(QString::fromLatin1(entry.name));
            // Tests the first character: an empty string means no shortcut, and the action is left
            // without a key sequence.
            if (*entry.shortcut)
                action->setShortcut(QKeySequence(QString::fromLatin1(entry.shortcut)));
            const Command command = *entry.command;
            connect(action, &QAction::triggered, this, [this, command] { run(command); });
            // The hash is keyed by the command's integer value; refreshCommandStates() casts the
            // key back to Command, and menuItem() looks it up the same way.
            m_menuItems.insert(static_cast<int>(command), action);
        }
    }
}

// View > "Temperature in °F(&F)", right after "history": a session setting beside the command
// table, always available. The historical window, its Analysis tab, the printouts, the exports
// and the real-time window show temperatures in °F while it is on; the data files, the journal
// and the recorder keep °C.
void frmmdi::createFahrenheitMenuItem() {
    QMenu* view = menuBar()->findChild<QMenu*>(QStringLiteral("view"));
    if (!view)
        return;
    auto* fahrenheit = new QAction(QStringLiteral("Temperature in \u00B0F(&F)"), view);
    fahrenheit->setObjectName(QStringLiteral("fahrenheit"));
    fahrenheit->setCheckable(true);
    // Set before the connection below, so taking over the stored setting does not run the toggle
    // handler.
    fahrenheit->setChecked(user().Fahrenheit != kFalse);
    view->addAction(fahrenheit);
    // The setting is stored before the open windows are told to refresh. A window that is not
    // loaded is skipped.
    connect(fahrenheit, &QAction::toggled, this, [this](bool on) {
        user().Fahrenheit = on ? kTrue : kFalse;
        if (frmdisplay* window = historyWindow())
            window->refreshTemperatureUnit();
        // The real-time slot holds a plain QWidget. The cast gives null both when the slot is
        // empty and when it holds another type of window.
        if (auto* live = qobject_cast<frmrealtime*>(realtimeWindow()))
            live->showTemperatureUnit();
    });
}

// View > "Apply Calibration(&C)", after the °F item: the historical window, its analysis, the
// printouts and the exports show the values as the archive's calibration of the recorder
// corrects them. Available, and on, for a dataset whose recorder has one.
void frmmdi::createCalibrationMenuItem() {
    QMenu* view = menuBar()->findChild<QMenu*>(QStringLiteral("view"));
    if (!view)
        return;
    m_applyCalibration = new QAction(QStringLiteral("Apply Calibration(&C)"), view);
    m_applyCalibration->setObjectName(QStringLiteral("applyCalibration"));
    m_applyCalibration->setCheckable(true);
    // Starts disabled; takeDatasetCalibration() enables it when the archive has a calibration for
    // the dataset's recorder.
    m_applyCalibration->setEnabled(false);
    view->addAction(m_applyCalibration);
    // Switching off puts an empty calibration in user() but keeps m_datasetCalibration, so
    // switching on again restores it without asking the archive.
    connect(m_applyCalibration, &QAction::toggled, this, [this](bool on) {
        user().Calibration = on ? m_datasetCalibration : RecorderCalibration{};
        if (frmdisplay* window = historyWindow())
            window->refreshCalibration();
    });
}

// Called by loadHistoryWindow() before the window is created. It replaces the calibration in
// effect, so a user's choice to switch it off lasts only until the historical window is next
// loaded.
void frmmdi::takeDatasetCalibration() {
    m_datasetCalibration = m_archive->calibrationFor(viewOf(user()));
    user().Calibration = m_datasetCalibration;
    if (!m_applyCalibration)
        return;
    // user().Calibration is already set above. Without the blocker, setChecked() would run the
    // toggle handler, which sets it again and refreshes any loaded historical window.
    const QSignalBlocker quiet(m_applyCalibration);
    m_applyCalibration->setEnabled(!m_datasetCalibration.empty());
    m_applyCalibration->setChecked(!m_datasetCalibration.empty());
}

// The archive's two items stand beside the command table: they are always available.
void frmmdi::createArchiveMenuItems() {
    QMenu* file = menuBar()->findChild<QMenu*>(QStringLiteral("file"));
    QAction* outputs = menuItem(Command::Outputs);
    if (file && outputs) {
        const QList<QAction*> items = file->actions();
        // Finds the place right after Save As. In the table, outputs has index 4, so after is 5
        // and Archive goes before the separator t5. Were Save As the last item, the null position
        // would make insertAction() append.
        const qsizetype after = items.indexOf(outputs) + 1;
        auto* browse = new QAction(QStringLiteral("Archive(&R)..."), file);
        browse->setObjectName(QStringLiteral("archive"));
        file->insertAction(after < items.size() ? items[after] : nullptr, browse);
        connect(browse, &QAction::triggered, this, [this] { archiveCommand(*this); });
    }
    QMenu* view = menuBar()->findChild<QMenu*>(QStringLiteral("view"));
    if (view) {
        QAction* keep = view->addAction(QStringLiteral("Archive Downloads(&A)"));
        keep->setObjectName(QStringLiteral("archivedownloads"));
        keep->setCheckable(true);
        // The check mark is taken from the service before the connection is made, so only a later
        // toggle by the user calls setEnabled().
        keep->setChecked(m_archive->enabled());
        connect(keep, &QAction::toggled, m_archive, &ArchiveService::setEnabled);
        QAction* alarms = view->addAction(QStringLiteral("Alarms(&L)"));
        alarms->setObjectName(QStringLiteral("alarms"));
        connect(alarms, &QAction::triggered, this, [this] { alarmsCommand(*this); });
    }
}

// Fills m_toolButtons in step with toolbarButton(), whose positions count from 1 where the array
// counts from 0. Separators take a position too, so a button's position does not shift when its
// neighbours are separators.
void frmmdi::createToolbar() {
    m_toolbar = addToolBar(QStringLiteral("Tool1"));
    m_toolbar->setObjectName(QStringLiteral("Tool1"));
    m_toolbar->setMovable(false);
    m_toolbar->setIconSize(QSize(24, 24));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    for (int i = 0; i < kToolbarPositions; ++i) {
        const ToolbarButton& button = toolbarButton(i + 1);
        QAction* action = nullptr;
        if (!button.key) {
            action = m_toolbar->addSeparator();
            action->setObjectName(QStringLiteral("Tool1_separator%1").arg(i + 1));
        } else {
            const QString key = QString::fromLatin1(button.key);
            const QString text = QString::fromLatin1(button.text);
            action = m_toolbar->addAction(toolbarIcon(key), text);
            action->setObjectName(QStringLiteral("Tool1_") + key);
            action->setData(key);
            action->setToolTip(text);
            action->setStatusTip(text);
            // Buttons pass their key, not a command, so a click takes the same path as a direct
            // call of dispatchToolbarKey().
            connect(action, &QAction::triggered, this, [this, key] { dispatchToolbarKey(key); });
        }
        // Positions 14 and 15 exist for the dispatch but are never shown.
        action->setVisible(i + 1 < kFirstHiddenToolbarPosition);
        m_toolButtons[i] = action;
    }
}

// The permanent widgets appear from left to right in the order they are added, which puts the
// progress bar and its percentage between panel 2 and the clock.
void frmmdi::createStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("Sts1"));
    bar->setSizeGripEnabled(true);
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("Sts1_panel%1").arg(i + 1));
        panel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        panel->setMinimumWidth(i < 2 ? 220 : 150);
        m_panels[i] = panel;
    }
    m_progress = new QProgressBar(bar);
    m_progress->setObjectName(QStringLiteral("PrgB1"));
    // The same 0 to 100 range to which setProgress() limits its value.
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_progress->setFixedWidth(160);
    m_percent = new QLineEdit(bar);
    m_percent->setObjectName(QStringLiteral("Text1"));
    m_percent->setReadOnly(true);
    // Keeps the percentage box out of the tab order and stops a click from giving it the focus; it
    // only displays.
    m_percent->setFocusPolicy(Qt::NoFocus);
    m_percent->setAlignment(Qt::AlignCenter);
    m_percent->setFixedWidth(52);

    // Panels 1 and 2 share the width equally; the clock's panel 3 is narrower.
    bar->addPermanentWidget(m_panels[0], 2);
    bar->addPermanentWidget(m_panels[1], 2);
    bar->addPermanentWidget(m_progress, 0);
    bar->addPermanentWidget(m_percent, 0);
    bar->addPermanentWidget(m_panels[2], 1);
    // The panel receives a function instead of the target itself, so it can ask the archive for
    // the current target whenever it needs it.
    bar->addPermanentWidget(new AlarmCountPanel([this] { return m_archive->target(); }, bar), 0);
}

// Runs once a second, and once from the constructor. The time comes from the services' localNow,
// so whoever supplies the services controls the clock.
void frmmdi::tick() {
    setStatusPanel(3, dateTimeText(m_services.localNow()));
}

// State changes go through here so that the menu and the toolbar follow m_states at once; changing
// m_states alone would leave the actions as they were.
void frmmdi::applyCommandEvent(CommandEvent event) {
    m_states.apply(event);
    refreshCommandStates();
}

// Sets both kinds of action from the same m_states, so a command is never available in the menu
// and disabled on the toolbar. Positions without a command, such as separators, are skipped.
void frmmdi::refreshCommandStates() {
    for (auto it = m_menuItems.cbegin(); it != m_menuItems.cend(); ++it)
        it.value()->setEnabled(m_states.enabled(static_cast<Command>(it.key())));
    for (int i = 0; i < kToolbarPositions; ++i) {
        if (const auto command = toolbarButton(i + 1).command)
            m_toolButtons[i]->setEnabled(m_states.enabled(*command));
    }
}

// Returns nullptr for a command that has no row in the menu table.
QAction* frmmdi::menuItem(Command command) const {
    return m_menuItems.value(static_cast<int>(command), nullptr);
}

QAction* frmmdi::toolButton(int position) const {
    if (position < 1 || position > 15)
        return nullptr;
    return m_toolButtons[position - 1];
}

// A key that toolbarCommand() does not map to a command is ignored.
void frmmdi::dispatchToolbarKey(const QString& key) {
    if (const auto command = toolbarCommand(key))
        run(*command);
}

// Panels count from 1; any other number is ignored, and statusPanel() answers it with an empty
// string.
void frmmdi::setStatusPanel(int panel, const QString& text) {
    if (panel < 1 || panel > 3)
        return;
    m_panels[panel - 1]->setText(text);
    // A long note (a file path, skipped records) can be wider than its panel: the pointer shows
    // it whole.
    m_panels[panel - 1]->setToolTip(text);
}

QString frmmdi::statusPanel(int panel) const {
    return panel >= 1 && panel <= 3 ? m_panels[panel - 1]->text() : QString();
}

// Values outside the range are limited, not rejected: 37 shows "37%", 140 shows "100%" and -5
// shows "0%".
void frmmdi::setProgress(int percent) {
    const int value = qBound(0, percent, 100);
    m_progress->setValue(value);
    m_percent->setText(QStringLiteral("%1%").arg(value));
}

// Differs from setProgress(0), which would leave "0%" in the box.
void frmmdi::clearProgress() {
    m_progress->setValue(0);
    m_percent->clear();
}

// Wraps a window in a sub-window of the MDI area, which then owns it. Callers keep the result in a
// QPointer, because the sub-window can delete itself.
QMdiSubWindow* frmmdi::addChild(QWidget* window) {
    QMdiSubWindow* sub = m_mdi->addSubWindow(window);
    // Closing then deletes the sub-window together with its content, and the QPointer turns null.
    // Without this, a closed window would only be hidden and would still count as loaded.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowIcon(window->windowIcon().isNull() ? applicationIcon() : window->windowIcon());
    return sub;
}

frmdisplay* frmmdi::historyWindow() const {
    return m_historySub ? qobject_cast<frmdisplay*>(m_historySub->widget()) : nullptr;
}

// Returns an existing window as it is, even when it is hidden; only a new one is shown. Commands
// that need the window on screen have to show it themselves, as showHistoryCommand() does.
frmdisplay* frmmdi::loadHistoryWindow() {
    if (frmdisplay* window = historyWindow())
        return window;
    // Comes before the window is constructed, so user() already holds this dataset's calibration
    // when the window is first drawn.
    takeDatasetCalibration();
    auto* window = new frmdisplay(m_services);
    m_historySub = addChild(window);
    m_historySub->showMaximized();
    return window;
}

void frmmdi::unloadHistoryWindow() {
    if (m_historySub) {
        QMdiSubWindow* sub = m_historySub;
        // Cleared before the deletion, so code that runs while the window is being destroyed finds
        // no historical window instead of a half-destroyed one.
        m_historySub = nullptr;
        // Only takes the sub-window out of the area and clears its parent; the delete below is
        // what frees it and the window inside.
        m_mdi->removeSubWindow(sub);
        delete sub;
    }
}

QWidget* frmmdi::realtimeWindow() const {
    return m_realtimeSub ? m_realtimeSub->widget() : nullptr;
}

// Takes ownership of the window and destroys the previous one first, so at most one is open. Null
// just closes the current one. The new window is not shown here.
void frmmdi::setRealtimeWindow(QWidget* window) {
    unloadRealtimeWindow();
    if (window)
        m_realtimeSub = addChild(window);
}

// Works like unloadHistoryWindow(): the member is cleared first, then the sub-window is removed
// and deleted.
void frmmdi::unloadRealtimeWindow() {
    if (m_realtimeSub) {
        QMdiSubWindow* sub = m_realtimeSub;
        m_realtimeSub = nullptr;
        m_mdi->removeSubWindow(sub);
        delete sub;
    }
}

// Does not consult m_states itself; disabled actions do not trigger, and that is what holds back
// unavailable commands. Code that calls run() directly should check commandEnabled() first.
void frmmdi::run(Command command) {
    emit commandStarted(command);
    switch (command) {
    case Command::Open:
        openCommand(*this);
        break;
    case Command::Close:
        closeCommand();
        break;
    case Command::Save:
        saveCommand(*this);
        break;
    case Command::Outputs:
        outputsCommand(*this);
        break;
    case Command::PrintView:
        printViewCommand(*this);
        break;
    case Command::PrintData:
        printDataCommand(*this);
        break;
    case Command::Quit:
        quitCommand();
        break;
    case Command::Link:
        linkCommand(*this);
        break;
    case Command::Unlink:
        unlinkCommand(*this);
        break;
    case Command::Record:
        recordCommand(*this);
        break;
    case Command::Read:
        readCommand(*this);
        break;
    case Command::ZoomIn:
        // Loads the window first if it was closed, so the zoom, limit and time commands never meet
        // a null pointer.
        loadHistoryWindow()->cmd_Click(1);
        break;
    case Command::ZoomOut:
        loadHistoryWindow()->cmd_Click(0);
        break;
    case Command::Limit:
        loadHistoryWindow()->displayLimitCommand();
        break;
    case Command::SetDisplayTime:
        loadHistoryWindow()->displayTimeCommand();
        break;
    case Command::Realtime:
        showRealtimeCommand();
        break;
    case Command::History:
        showHistoryCommand();
        break;
    case Command::HelpContents:
        helpCommand();
        break;
    case Command::About:
        aboutCommand();
        break;
    }
}

// The window goes before SampleCount is cleared, so it is never open over a dataset that has just
// been emptied.
void frmmdi::closeCommand() {
    unloadHistoryWindow();
    user().SampleCount = 0; // the other dataset fields keep their content
    applyCommandEvent(CommandEvent::Close);
    setStatusPanel(1, QString());
}

// close() delivers a close event, so Quit and the window's own close button share the shut-down in
// closeEvent().
void frmmdi::quitCommand() {
    m_clock->stop();
    close();
}

void frmmdi::showHistoryCommand() {
    loadHistoryWindow();
    // Needed for a window that was already loaded, since showRealtimeCommand() may have hidden it
    // and loadHistoryWindow() does not show it again.
    if (m_historySub)
        m_historySub->showMaximized();
    if (m_realtimeSub)
        m_realtimeSub->hide();
}

// Never creates the real-time window: without one the command does nothing and the historical
// window stays visible. The other window is hidden, not closed, so it keeps its content.
void frmmdi::showRealtimeCommand() {
    if (!m_realtimeSub)
        return;
    m_realtimeSub->showMaximized();
    if (m_historySub)
        m_historySub->hide();
}

// The launcher is made once and kept for later calls. A missing help file is passed on as an empty
// path, along with the manual's index page.
void frmmdi::helpCommand() {
    const QString helpFile = QDir(m_appFolder).filePath(QStringLiteral("vrdhelp.chm"));
    if (!m_help)
        m_help = new HelpLauncher(*m_services.dialogs, *m_services.processes, this);
    m_help->open(QFileInfo::exists(helpFile) ? helpFile : QString(),
                 ConfigLocations::forProgram(m_appFolder).manualIndex());
}

void frmmdi::aboutCommand() {
    frmAbout about(this, m_appFolder);
    about.exec();
}

void frmmdi::closeEvent(QCloseEvent* event) {
    // Shut-down: stop the clock, stop live polling, close the serial port. Errors are ignored.
    if (!m_shutDown) {
        // Set before anything else, so a second close event, even one that arrives while a
        // question is open, is accepted without running the shut-down twice.
        m_shutDown = true;
        // Before anything is torn down: the live samples in no file may need a question.
        if (auto* window = qobject_cast<frmrealtime*>(realtimeWindow()))
            window->aboutToUnload();
        m_clock->stop();
        shutdownLink(*this);
        // Written while the window still exists, since its frame is read from it here; the
        // constructor reads the same file at the next start.
        writeMainFrame(m_services.mainFrameFile, currentMainFrame(*this));
    }
    event->accept();
}

} // namespace korvalo
