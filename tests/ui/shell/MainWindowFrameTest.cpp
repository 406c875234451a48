// The main window opens at 90 % of the screen the first time and afterwards as it was left:
// size, position and maximised state, kept in window.conf in the configuration folder (which
// the test programs point into a temporary folder of their own).
#include "core/shell/ConfigLocations.h"
#include "core/state/User.h"
#include "support/ui/ScriptedDialogs.h"
#include "ui/shell/MainFrameSettings.h"
#include "ui/shell/frmmdi.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace korvalo;

namespace {

// Opening two windows one after the other in one test stands for a restart: both use the same
// frame file, and it is all that carries the frame from the first to the second.
class MainWindowFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetUser();
        // The temporary folder serves as the application folder, so the device table has to be put
        // there before a window opens.
        QFile::copy(QStringLiteral(KORVALO_APP_DIR "/device.txt"),
                    QDir(m_folder.path()).filePath(QStringLiteral("device.txt")));
    }

    std::unique_ptr<frmmdi> open() {
        AppServices services = m_dialogs.services();
        // Replaces the default location, so that these windows read and write the test's own file.
        services.mainFrameFile = m_frameFile;
        return std::make_unique<frmmdi>(m_folder.path(), services);
    }

    // A frame the test screen holds (800 x 800 offscreen) that the window can take: no narrower
    // than the main window's own minimum width.
    static QRect frameAt(const frmmdi& window, int x, int y, int height) {
        // With a minimum of 700 or less, frameAt(window, 40, 30, 760) ends at 740 across and 790
        // down, inside the 800 x 800 screen.
        return QRect(x, y, std::max(700, window.minimumSizeHint().width()), height);
    }

    QTemporaryDir m_folder;
    QTemporaryDir m_config;
    // Built from m_config and therefore declared after it. The korvalo folder does not exist yet,
    // so saving a frame has to create it.
    QString m_frameFile = QDir(m_config.path()).filePath(QStringLiteral("korvalo/window.conf"));
    test::ScriptedDialogs m_dialogs;
};

TEST_F(MainWindowFrameTest, TheDesktopKeepsTheFrameInTheConfigurationFolder) {
    // The test program's XDG_CONFIG_HOME, never the user's own.
    const QString home = qEnvironmentVariable("XDG_CONFIG_HOME");
    ASSERT_FALSE(home.isEmpty());
    // Stops the test before it goes on with the user's real folder. cleanPath() keeps a trailing
    // slash or a ".." from hiding that both are the same.
    ASSERT_NE(QDir::cleanPath(home),
              QDir::cleanPath(QDir::homePath() + QStringLiteral("/.config")));
    EXPECT_EQ(AppServices().mainFrameFile,
              QDir(home).filePath(QStringLiteral("korvalo/window.conf")));
    EXPECT_EQ(ConfigLocations::userConfigFolder(), QDir(home).filePath(QStringLiteral("korvalo")));
}

TEST_F(MainWindowFrameTest, FirstStartTakesNinetyPercentOfTheScreen) {
    const auto window = open();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // On the 800 x 800 screen this is 720 x 720. Centred, it starts at 40 and ends at 759, which
    // gives the centre 399, the same as that of the screen.
    EXPECT_EQ(window->geometry().size(),
              QSize(qRound(available.width() * 0.9), qRound(available.height() * 0.9)));
    EXPECT_EQ(window->geometry().center(), available.center());
    EXPECT_FALSE(window->isMaximized());
    EXPECT_FALSE(QFile::exists(m_frameFile)) << "nothing is written before the window closes";
}

TEST_F(MainWindowFrameTest, OpensAsItWasLeft) {
    QRect left;
    {
        const auto window = open();
        window->show();
        left = frameAt(*window, 40, 30, 760);
        window->setGeometry(left);
        // Makes sure the window really took the frame, otherwise the later comparison would be
        // with one it never had.
        ASSERT_EQ(window->geometry(), left);
        // Closing is what writes the file. The scope then destroys the window before the file is
        // read.
        window->close();
    }
    // Read with plain QSettings, so that the section and key names in the file are checked
    // independently of the window's own reader.
    QSettings saved(m_frameFile, QSettings::IniFormat);
    EXPECT_EQ(saved.value(QStringLiteral("MainWindow/x")).toInt(), 40);
    EXPECT_EQ(saved.value(QStringLiteral("MainWindow/height")).toInt(), 760);
    EXPECT_EQ(saved.value(QStringLiteral("MainWindow/maximized")).toBool(), false);

    const auto again = open();
    again->show();
    EXPECT_EQ(again->geometry(), left);
    EXPECT_FALSE(again->isMaximized());
}

TEST_F(MainWindowFrameTest, AMaximisedWindowOpensMaximisedAndKeepsItsNormalFrame) {
    QRect normal;
    {
        const auto window = open();
        normal = frameAt(*window, 60, 50, 740);
        // Set before maximising, since this is the frame that has to be saved, not the one that
        // fills the screen.
        window->setGeometry(normal);
        window->show();
        window->showMaximized();
        ASSERT_TRUE(window->isMaximized());
        window->close();
    }
    const std::optional<MainFrame> saved = readMainFrame(m_frameFile);
    ASSERT_TRUE(saved.has_value());
    EXPECT_TRUE(saved->maximized);
    EXPECT_EQ(saved->normal, normal);

    const auto again = open();
    again->show();
    EXPECT_TRUE(again->isMaximized());
    // The normal frame must have survived the restart behind the maximised state, so leaving that
    // state brings it back.
    again->showNormal();
    EXPECT_EQ(again->geometry(), normal);
}

TEST_F(MainWindowFrameTest, AnUnreadableOrBrokenFileOpensAsTheFirstTime) {
    // QFile does not create folders, and no window has closed yet that could have made this one.
    QDir().mkpath(QFileInfo(m_frameFile).path());
    QFile file(m_frameFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // x is no number, width is negative, and y and height are absent. The window then takes its
    // first-start size.
    file.write("[MainWindow]\nx=abc\nwidth=-5\n");
    // Flushes the text to the disk before the window reads the file.
    file.close();
    const auto window = open();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(window->geometry().size(),
              QSize(qRound(available.width() * 0.9), qRound(available.height() * 0.9)));
}

} // namespace

namespace {

TEST_F(MainWindowFrameTest, PictureForALook) {
    // For a look at the empty main window: KORVALO_SCREENSHOT_DIR=/tmp/shots
    // build/bin/test_ui_shell --gtest_filter='*PictureForALook'
    const QString folder = qEnvironmentVariable("KORVALO_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "no KORVALO_SCREENSHOT_DIR";
    const auto window = open();
    window->resize(1366, 768);
    window->show();
    window->loadHistoryWindow();
    // Lets pending layout and paint events run, so that the picture shows the finished window.
    QCoreApplication::processEvents();
    EXPECT_TRUE(
        window->grab().save(QDir(folder).filePath(QStringLiteral("main-window-empty.png"))));
}

} // namespace
