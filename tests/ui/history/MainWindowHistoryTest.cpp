/*
 * These cases run the main window as a whole: commands go into frmmdi, which creates or reuses its
 * historical window, and the results are read back from that window's controls and from the shared
 * user() record. The fixture resets that record and builds a shown main window over a temporary
 * folder before a case starts. Dialogs go through scripted services, except where a case meets a
 * real modal dialog and answers it from a timer. Pictures are saved when an environment variable
 * names a folder.
 */
#include "support/core/HistoryDataset.h"
#include "support/ui/ScriptedDialogs.h"

#include "core/state/User.h"
#include "ui/history/Frmwarn.h"
#include "ui/history/frmdate.h"
#include "ui/history/frmdisplay.h"
#include "ui/shell/frmmdi.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace korvalo;

namespace {

// A cold-store recording: two temperatures with a defrost cycle, humidity, a door probe. Values
// are kept to two decimals, as a download stores them.
float coldStore(int j, int k) {
    // One sample is one minute, which matches the 60 passed to fillDataset, so 1440 samples make a
    // day with four defrost cycles.
    const double hours = j / 60.0;
    // Every six hours the defrost heats the room for 20 minutes; it then cools down again.
    const int minute = j % 360;
    // The two branches meet at minute 20, where both give 3.5. By minute 359 the decay is close to
    // 0, so the next cycle starts without a visible jump.
    const double defrost =
        minute < 20 ? 3.5 * minute / 20.0 : 3.5 * std::exp(-(minute - 20) / 15.0);
    // Noise that repeats from run to run: the remainder is 0 to 100, so the result lies between
    // -0.5 and about 0.49.
    const double noise = ((j * 7919 + k * 104729) % 101) / 101.0 - 0.5;
    double value = 0;
    switch (k) {
    case 0:
        value = 4.0 + 0.8 * std::sin(hours / 3.8) + defrost + 0.2 * noise;
        break;
    case 1:
        value = 72 + 6 * std::sin(hours / 5.1 + 1) - 2 * defrost + 0.4 * noise;
        break;
    case 2:
        value = 5.0 + 0.6 * std::sin(hours / 3.8 + 0.4) + 0.7 * defrost + 0.2 * noise;
        break;
    default:
        value = 11 + 2.5 * std::sin(hours / 2.0) + 0.2 * noise;
        break;
    }
    return static_cast<float>(std::round(value * 100) / 100);
}

class MainWindowHistoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetUser();
        // The main window receives this folder in its constructor, so the device table is put
        // there first.
        QFile::copy(QStringLiteral(KORVALO_APP_DIR "/device.txt"),
                    QDir(m_folder.path()).filePath(QStringLiteral("device.txt")));
        m_main = std::make_unique<frmmdi>(m_folder.path(), m_dialogs.services());
        m_main->show();
    }

    // Members are destroyed in reverse order, so the main window goes before the dialogs and the
    // folder it was built on.
    QTemporaryDir m_folder;
    test::ScriptedDialogs m_dialogs;
    std::unique_ptr<frmmdi> m_main;
};

TEST_F(MainWindowHistoryTest, StartsWithTheEmptyWindow) {
    frmdisplay* window = m_main->historyWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->findChild<QTreeWidget*>("lv1")->topLevelItemCount(), 0);
    EXPECT_EQ(window->findChild<QLabel*>("Label1")->text(), "");
    EXPECT_FALSE(window->findChild<QLabel*>("Label4(0)")->isVisible());
    const QString folder = qEnvironmentVariable("KORVALO_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        m_main->grab().save(QDir(folder).filePath(QStringLiteral("history-startup.png")));
}

TEST_F(MainWindowHistoryTest, MenuCommandsReachTheWindowAndLoadItFirst) {
    test::fillDataset(1440, 4, 60, coldStore);
    m_main->unloadHistoryWindow();
    ASSERT_EQ(m_main->historyWindow(), nullptr);

    m_main->run(Command::ZoomIn); // loads the window (view = N), then zooms
    frmdisplay* window = m_main->historyWindow();
    ASSERT_NE(window, nullptr);
    // One step in keeps four fifths of the view, 1440 * 0.8 = 1152, and one step out restores it.
    EXPECT_EQ(user().ViewCount, 1152);
    m_main->run(Command::ZoomOut);
    EXPECT_EQ(user().ViewCount, 1440);

    m_main->unloadHistoryWindow();
    bool reached = false;
    // Queued before the command runs, because the modal dialog holds run() until it is closed. The
    // timer fires inside the dialog's own event loop; without the click the case would hang.
    QTimer::singleShot(0, [&reached] {
        if (auto* dialog = qobject_cast<Frmwarn*>(QApplication::activeModalWidget())) {
            reached = true;
            dialog->cancelButton()->click();
        }
    });
    m_main->run(Command::Limit);
    EXPECT_TRUE(reached);
    ASSERT_NE(m_main->historyWindow(), nullptr);
    EXPECT_EQ(m_main->historyWindow()->findChild<QTreeWidget*>("lv1")->topLevelItemCount(), 31);

    // A picture of the window as the operator sees it, when asked for.
    const QString folder = qEnvironmentVariable("KORVALO_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        m_main->historyWindow()->Pic1_MouseDown(5200);
        m_main->grab().save(QDir(folder).filePath(QStringLiteral("history-window.png")));
        m_main->historyWindow()->findChild<QTabWidget*>("SSTab1")->setCurrentIndex(1);
        m_main->grab().save(QDir(folder).filePath(QStringLiteral("history-sheet.png")));
        Frmwarn limits(m_main->services(), m_main->historyWindow());
        limits.show();
        limits.grab().save(QDir(folder).filePath(QStringLiteral("history-limits.png")));
        frmdate times(*m_main->historyWindow());
        times.show();
        times.grab().save(QDir(folder).filePath(QStringLiteral("history-times.png")));
    }
}

} // namespace
