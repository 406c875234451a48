/*
 * Drives the main window through its actions, toolbar buttons and command events, then reads back
 * what changed: enabled states, child windows, status panels and the shared user() data. The
 * fixture builds a new window for each test on a temporary application folder, with scripted
 * dialogs in place of real ones. The table kCommands ties each command to its menu item, its
 * toolbar position and its startup state, and tests compare the window with it both at the start
 * and after unlinking. The toolbar key lookup and the About box are tested without a main window.
 */
#include "core/shell/Toolbar.h"
#include "core/state/User.h"
#include "support/core/QtPrinters.h"
#include "support/ui/ScriptedDialogs.h"
#include "ui/history/frmdisplay.h"
#include "ui/shell/frmAbout.h"
#include "ui/shell/frmmdi.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace korvalo;

namespace {

// A main window started from an application folder of the test's own.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before the window is built: its startup writes display limits and device types
        // into user(), and a later reset would wipe them.
        resetUser();
        // The device table the window reads at startup. The six device types expected by the first
        // test come from it.
        QFile::copy(QStringLiteral(KORVALO_APP_DIR "/device.txt"),
                    QDir(m_folder.path()).filePath(QStringLiteral("device.txt")));
        m_window = std::make_unique<frmmdi>(m_folder.path(), m_dialogs.services());
    }

    // Looks an action up by object name, separators included. The result is null for an unknown
    // name, so tests that check the menu itself assert on it first.
    QAction* item(const char* name) const {
        return m_window->findChild<QAction*>(QString::fromLatin1(name));
    }

    QTemporaryDir m_folder;
    test::ScriptedDialogs m_dialogs;
    // Declared last and so destroyed first, while the dialogs and the folder it was given still
    // exist.
    std::unique_ptr<frmmdi> m_window;
};

// One command as seen from the menu and the toolbar. Positions count from 1, which leaves 0 free
// to mean no button.
struct CommandRow {
    Command command;
    const char* menuItem;
    int toolPosition; // 0 when the command has no toolbar button
    bool enabledAtStartup;
};

// Positions 1, 6, 11 and 14 do not appear because they are separators. PrintData has no button,
// since the toolbar's print button runs PrintView. Limit and SetDisplayTime start enabled although
// no data is loaded.
const CommandRow kCommands[] = {
    {Command::Open, "open", 2, true},
    {Command::Close, "close", 0, true},
    {Command::Save, "save", 3, false},
    {Command::Outputs, "outputs", 4, false},
    {Command::PrintView, "printview", 5, false},
    {Command::PrintData, "printdata", 0, false},
    {Command::Quit, "Quit", 0, true},
    {Command::Link, "link", 7, true},
    {Command::Unlink, "unlink", 8, false},
    {Command::Record, "record", 9, false},
    {Command::Read, "read", 10, false},
    {Command::ZoomIn, "in", 0, true},
    {Command::ZoomOut, "out", 0, true},
    {Command::Limit, "limit", 0, true},
    {Command::SetDisplayTime, "setdisplaytime", 0, true},
    {Command::History, "history", 12, false},
    {Command::Realtime, "realtime", 13, false},
    {Command::HelpContents, "helpID", 0, true},
    {Command::About, "about", 15, true},
};

} // namespace

TEST_F(MainWindowTest, StartsWithTitleAndTheEmptyHistoricalWindow) {
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Korvalo"));
    frmdisplay* history = m_window->historyWindow();
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->windowTitle(), QStringLiteral("Historical Data"));
    EXPECT_EQ(m_window->mdiArea()->subWindowList().size(), 1);
    // Only the historical window is made at startup; the real-time one is null until it is set.
    EXPECT_EQ(m_window->realtimeWindow(), nullptr);
    EXPECT_EQ(user().SampleCount, 0);
    EXPECT_EQ(user().DeviceTypeCount, 6);
    // For a look at the started window: KORVALO_SCREENSHOT_DIR=/tmp/shots build/bin/test_shell
    if (const QString folder = qEnvironmentVariable("KORVALO_SCREENSHOT_DIR"); !folder.isEmpty()) {
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        m_window->grab().save(QDir(folder).filePath(QStringLiteral("main-window.png")));
    }
}

TEST_F(MainWindowTest, StartupSetsDisplayDefaults) {
    // The limits lie in pairs, the upper one at the even index and the lower one after it: k = 3
    // checks indexes 6 and 7. Both values are exact as floats, so they can be compared with ==.
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(user().DisplayLimit[2 * k], 120.0f);
        EXPECT_EQ(user().DisplayLimit[2 * k + 1], -40.0f);
        EXPECT_EQ(user().LimitAuto[k], 1);
    }
    // Index 8 would open a fifth pair, which startup leaves at zero with its automatic flag off.
    EXPECT_EQ(user().DisplayLimit[8], 0.0f);
    EXPECT_EQ(user().LimitAuto[4], 0);
}

TEST_F(MainWindowTest, MenusHaveTheirCaptionsInOrder) {
    QStringList captions;
    for (QAction* menu : m_window->menuBar()->actions())
        captions.append(menu->text());
    EXPECT_EQ(captions,
              QStringList({"File(&F)", "Tool(&C)", "Historical Data(&D)", "View(&V)", "Help(&H)"}));

    struct Item {
        const char* name;
        const char* caption;
        const char* shortcut;
    };
    // An empty shortcut makes an empty key sequence, so these rows check that the item has no
    // shortcut at all.
    const Item items[] = {
        {"open", "Open(&O)...", "Ctrl+O"},
        {"close", "Close(&C)", ""},
        {"save", "Save(&S)...", "Ctrl+S"},
        {"outputs", "Save As(&A)", ""},
        {"printview", "Print View(&V)", ""},
        {"printdata", "Print(&P)", "Ctrl+P"},
        {"Quit", "Exit(&Q)", "Ctrl+Q"},
        {"link", "Link(&L)", "Ctrl+L"},
        {"unlink", "Unlink(&N)", ""},
        {"record", "Record Set(&S)", ""},
        {"read", "Read Data(&R)", "Ctrl+R"},
        {"in", "Zoom In(&I)", ""},
        {"out", "Zoom Out(&O)", ""},
        {"limit", "Display Limit Set(&S)", ""},
        {"setdisplaytime", "Display Time Set(&T)", ""},
        {"realtime", "Real-time Data(&R)", ""},
        {"history", "Historical Data(&D)", ""},
        {"helpID", "Contents(&H)", "F1"},
        {"about", "About(&A)...", ""},
    };
    // ASSERT on the pointer, because the checks after it use the action directly.
    for (const Item& expected : items) {
        QAction* action = item(expected.name);
        ASSERT_NE(action, nullptr) << expected.name;
        EXPECT_EQ(action->text(), QString::fromUtf8(expected.caption)) << expected.name;
        EXPECT_EQ(action->shortcut(), QKeySequence(QString::fromLatin1(expected.shortcut)))
            << expected.name;
    }
    for (const char* separator : {"tt", "t5", "t", "t3", "t2"}) {
        QAction* action = item(separator);
        ASSERT_NE(action, nullptr) << separator;
        EXPECT_TRUE(action->isSeparator()) << separator;
    }
}

TEST_F(MainWindowTest, EveryCommandStartsInItsStartupState) {
    for (const CommandRow& row : kCommands) {
        QAction* menu = m_window->menuItem(row.command);
        ASSERT_NE(menu, nullptr) << row.menuItem;
        EXPECT_EQ(menu->objectName(), QString::fromLatin1(row.menuItem));
        EXPECT_EQ(menu->isEnabled(), row.enabledAtStartup) << row.menuItem;
        // The window's own record of the command must agree with the state of its menu action.
        EXPECT_EQ(m_window->commandEnabled(row.command), row.enabledAtStartup) << row.menuItem;
        // A hidden button reports itself disabled; its command's state is what counts.
        if (row.toolPosition && m_window->toolButton(row.toolPosition)->isVisible()) {
            // Commands without a button never get here, and neither does About, whose button at
            // position 15 is hidden.
            EXPECT_EQ(m_window->toolButton(row.toolPosition)->isEnabled(), row.enabledAtStartup)
                << row.menuItem;
        }
    }
}

TEST_F(MainWindowTest, ToolbarHasFifteenPositionsWithTheLastTwoHidden) {
    // Indexed by position - 1, with null for a separator. The key and not the position decides
    // what a button runs, and "prints" and "identity" differ from the names of their menu items,
    // "printview" and "record".
    const char* keys[] = {nullptr, "open",    "save",     "outputs",  "prints",
                          nullptr, "link",    "unlink",   "identity", "read",
                          nullptr, "history", "realtime", nullptr,    "about"};
    const char* texts[] = {"",
                           "Open File",
                           "Save File",
                           "Save As",
                           "Print",
                           "",
                           "Link",
                           "Unlink",
                           "Record Set",
                           "Read Data",
                           "",
                           "Historical Data",
                           "Real-time Data",
                           "",
                           "About"};
    for (int position = 1; position <= 15; ++position) {
        QAction* button = m_window->toolButton(position);
        ASSERT_NE(button, nullptr) << position;
        const char* key = keys[position - 1];
        EXPECT_EQ(button->isSeparator(), key == nullptr) << position;
        // The separator at 14 and the About button at 15 are the two hidden ones.
        EXPECT_EQ(button->isVisible(), position < 14) << position;
        // A separator has no key, text or icon to compare.
        if (!key)
            continue;
        EXPECT_EQ(button->data().toString(), QString::fromLatin1(key)) << position;
        EXPECT_EQ(button->text(), QString::fromLatin1(texts[position - 1])) << position;
        EXPECT_EQ(button->toolTip(), button->text()) << position;
        EXPECT_FALSE(button->icon().isNull()) << position;
    }
}

TEST(Toolbar, DispatchesByKeyNotByPosition) {
    // An empty optional means that the key runs nothing, which holds for an unknown key and for an
    // empty one.
    struct Case {
        const char* key;
        std::optional<Command> runs;
    };
    const Case cases[] = {
        {"prints", Command::PrintView}, // the preview, not Print
        {"identity", Command::Record},   {"open", Command::Open},    {"about", Command::About},
        {"realtime", Command::Realtime}, {"nonsense", std::nullopt}, {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toolbarCommand(QString::fromLatin1(c.key)), c.runs) << c.key;
}

TEST_F(MainWindowTest, ButtonClickRunsItsKeysCommand) {
    QSignalSpy started(m_window.get(), &frmmdi::commandStarted);
    // History is disabled at startup, and a disabled action ignores trigger(), so the click would
    // start nothing without this event.
    m_window->applyCommandEvent(CommandEvent::OpenSucceeded);
    m_window->toolButton(12)->trigger(); // "history"
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started.first().first().value<Command>(), Command::History);
    // An unknown key is ignored without a signal, so the count stays at the one from the click.
    m_window->dispatchToolbarKey(QStringLiteral("nonsense"));
    EXPECT_EQ(started.size(), 1);
}

TEST_F(MainWindowTest, EventsChangeMenuItemAndButtonTogether) {
    m_window->applyCommandEvent(CommandEvent::LinkSucceeded);
    EXPECT_FALSE(item("link")->isEnabled());
    EXPECT_FALSE(m_window->toolButton(7)->isEnabled());
    // Unlink, Record Set, Read Data and Real-time Data: the commands that a link makes available.
    for (int position : {8, 9, 10, 13})
        EXPECT_TRUE(m_window->toolButton(position)->isEnabled()) << position;

    // No data has been opened so far, so unlinking must bring the whole table back to its startup
    // state, with Link available again.
    m_window->applyCommandEvent(CommandEvent::Unlink);
    for (const CommandRow& row : kCommands) {
        EXPECT_EQ(m_window->menuItem(row.command)->isEnabled(), row.enabledAtStartup)
            << row.menuItem;
    }

    m_window->applyCommandEvent(CommandEvent::OpenSucceeded);
    for (const char* name :
         {"save", "outputs", "printview", "printdata", "limit", "setdisplaytime", "history"})
        EXPECT_TRUE(item(name)->isEnabled()) << name;
    EXPECT_TRUE(m_window->toolButton(5)->isEnabled());
    EXPECT_TRUE(m_window->toolButton(12)->isEnabled());

    // A failed open is not a return to startup: limit and setdisplaytime are enabled in a new
    // window but disabled here. Zooming and Close stay available.
    m_window->applyCommandEvent(CommandEvent::OpenFailed);
    for (const char* name :
         {"save", "outputs", "printview", "printdata", "limit", "setdisplaytime", "history"})
        EXPECT_FALSE(item(name)->isEnabled()) << name;
    EXPECT_TRUE(item("in")->isEnabled());
    EXPECT_TRUE(item("close")->isEnabled());
}

TEST_F(MainWindowTest, CloseEmptiesTheDatasetWithOrWithoutTheWindow) {
    // The first pass closes the window, so the second begins without one, and unloading it there
    // must do no harm.
    for (bool windowOpen : {true, false}) {
        if (windowOpen)
            m_window->loadHistoryWindow();
        else
            m_window->unloadHistoryWindow();
        // Sets up something to lose: a sample count, a title, enabled data commands and a status
        // text. Without these values the checks after Close would pass on a window that had done
        // nothing.
        user().SampleCount = 12;
        user().DataTitle = QStringLiteral("kept");
        m_window->applyCommandEvent(CommandEvent::ReadDataSucceeded);
        m_window->setStatusPanel(1, QStringLiteral("Open File"));

        item("close")->trigger();

        EXPECT_EQ(m_window->historyWindow(), nullptr) << windowOpen;
        EXPECT_EQ(user().SampleCount, 0) << windowOpen;
        // Close drops the samples by setting their count to zero but leaves the title alone.
        EXPECT_EQ(user().DataTitle, QStringLiteral("kept")) << windowOpen;
        EXPECT_TRUE(m_window->statusPanel(1).isEmpty()) << windowOpen;
        for (const char* name :
             {"save", "outputs", "printview", "printdata", "limit", "setdisplaytime", "history"})
            EXPECT_FALSE(item(name)->isEnabled()) << name << " " << windowOpen;
    }
}

TEST_F(MainWindowTest, ZoomLoadsTheHistoricalWindowFirst) {
    // Startup has already loaded the historical window, so it has to be closed before the zoom
    // command can show that it loads one.
    item("close")->trigger();
    ASSERT_EQ(m_window->historyWindow(), nullptr);
    item("in")->trigger();
    EXPECT_NE(m_window->historyWindow(), nullptr);
}

TEST_F(MainWindowTest, ClockWritesPanelThree) {
    // Emptied first, so that the text read below can only come from a tick after this point.
    m_window->setStatusPanel(3, QString());
    QTimer* clock = m_window->findChild<QTimer*>(QStringLiteral("Timer1"));
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->interval(), 1000);
    EXPECT_TRUE(clock->isActive());
    QSignalSpy ticks(clock, &QTimer::timeout);
    // Allows two and a half periods of the 1000 ms clock, so a late tick on a busy machine does
    // not fail the test.
    ASSERT_TRUE(ticks.wait(2500));
    // Checks the form and not the time itself: an empty or differently written panel gives an
    // invalid date.
    EXPECT_TRUE(
        QDateTime::fromString(m_window->statusPanel(3), QStringLiteral("yyyy-MM-dd HH:mm:ss"))
            .isValid())
        << m_window->statusPanel(3).toStdString();
}

TEST_F(MainWindowTest, ProgressShowsItsPercentage) {
    auto* percent = m_window->findChild<QLineEdit*>(QStringLiteral("Text1"));
    ASSERT_NE(percent, nullptr);
    EXPECT_TRUE(percent->text().isEmpty());
    m_window->setProgress(37);
    EXPECT_EQ(percent->text(), QStringLiteral("37%"));
    // Clearing leaves the field empty as it was at the start, not at "0%".
    m_window->clearProgress();
    EXPECT_TRUE(percent->text().isEmpty());
}

TEST_F(MainWindowTest, StartsWithoutOrWithAJunkDeviceTable) {
    QByteArray junk(64 * 1024, '\0');
    // A fixed pattern, so that a failure can be repeated. The remainder keeps the bytes between 0
    // and 250: byte 0 is 0 and byte 1 is 7919 % 251 = 138. The largest product is about 519
    // million, which fits an int.
    for (int i = 0; i < junk.size(); ++i)
        junk[i] = static_cast<char>((i * 7919) % 251);
    // The default-constructed array is null and stands for having no file at all, which isNull()
    // tells apart from a file with contents.
    for (const QByteArray& contents : {QByteArray(), junk}) {
        QTemporaryDir folder;
        if (!contents.isNull()) {
            QFile file(QDir(folder.path()).filePath(QStringLiteral("device.txt")));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(contents);
        }
        // The window from SetUp has already filled user() from the real table, so without this
        // reset its device types could hide what this window reads.
        resetUser();
        frmmdi window(folder.path(), m_dialogs.services());
        // Whatever the file holds, the count may not exceed the rows of the device table.
        EXPECT_LE(user().DeviceTypeCount, kDeviceRows);
        EXPECT_NE(window.historyWindow(), nullptr);
        // Neither a missing nor a junk table may stop the start with a message.
        EXPECT_TRUE(m_dialogs.shown.empty());
    }
}

TEST_F(MainWindowTest, ViewCommandsSwitchBetweenTheChildWindows) {
    // Not deleted here: the window puts it into a subwindow, which becomes its parent and deletes
    // it as Qt parents do.
    auto* realtime = new QWidget;
    realtime->setWindowTitle(QStringLiteral("Real-time Data"));
    m_window->setRealtimeWindow(realtime);
    // isVisible() is true only when the parents are visible too, so the main window has to be
    // shown before the child windows can be checked.
    m_window->show();

    m_window->showRealtimeCommand();
    // The parent of each child widget is its MDI subwindow, and that is what gets shown, maximised
    // or hidden. Switching must hide the other one, not just cover it.
    EXPECT_TRUE(realtime->parentWidget()->isVisible());
    EXPECT_TRUE(realtime->parentWidget()->isMaximized());
    EXPECT_FALSE(m_window->historyWindow()->parentWidget()->isVisible());

    m_window->showHistoryCommand();
    EXPECT_TRUE(m_window->historyWindow()->parentWidget()->isVisible());
    EXPECT_TRUE(m_window->historyWindow()->parentWidget()->isMaximized());
    EXPECT_FALSE(realtime->parentWidget()->isVisible());

    // Historical Data after Close loads the window again.
    item("close")->trigger();
    m_window->showHistoryCommand();
    EXPECT_NE(m_window->historyWindow(), nullptr);
}

TEST_F(MainWindowTest, ExitStopsTheClockAndClosesTheWindow) {
    m_window->show();
    // Fetched before Exit. The timer belongs to the window, which the fixture still holds after it
    // has closed, so the pointer stays valid for the check.
    QTimer* clock = m_window->findChild<QTimer*>(QStringLiteral("Timer1"));
    item("Quit")->trigger();
    EXPECT_FALSE(clock->isActive());
    EXPECT_FALSE(m_window->isVisible());
}

TEST(AboutBox, ShowsTitleVersionAndDisclaimer) {
    frmAbout about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Korvalo"));
    // A missing label gives a marker text instead of a null access. The marker also keeps a
    // missing label apart from one that is empty, as lblDescription is expected to be.
    auto text = [&about](const char* name) {
        auto* label = about.findChild<QLabel*>(QString::fromLatin1(name));
        return label ? label->text() : QStringLiteral("<missing>");
    };
    EXPECT_EQ(text("lblTitle"), QStringLiteral("Korvalo"));
    // The comparison is exact, so the leading space belongs to the expected text.
    EXPECT_EQ(text("lblVersion"), QStringLiteral(" 1.0.0"));
    EXPECT_EQ(text("lblDescription"), QString());
    EXPECT_EQ(text("lblDisclaimer"), QStringLiteral("Warnning: ..."));
    auto* ok = about.findChild<QPushButton*>(QStringLiteral("cmdOK"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), QStringLiteral("OK"));
}
