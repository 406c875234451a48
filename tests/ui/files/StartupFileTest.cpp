// "korvalo FILE.vrd": the file of the command line opens through Open's reader, messages,
// command states and window, at its exact path.
#include "core/state/User.h"
#include "support/ui/ScriptedDialogs.h"
#include "ui/files/FileCommands.h"
#include "ui/history/frmdisplay.h"
#include "ui/shell/frmmdi.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace korvalo;

namespace {

class StartupFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetUser();
        m_window = std::make_unique<frmmdi>(m_folder.path(), m_dialogs.services());
    }

    QString place(const char* fixture, const QString& name) {
        const QString target = QDir(m_folder.path()).filePath(name);
        EXPECT_TRUE(QFile::copy(QStringLiteral(KORVALO_TEST_DATA_DIR "/datafiles/") +
                                    QString::fromLatin1(fixture),
                                target));
        return target;
    }

    // The empty start-up window: no dataset, dataset commands off, the empty history window.
    void expectEmptyWindow() {
        EXPECT_EQ(user().SampleCount, 0);
        EXPECT_FALSE(m_window->commandEnabled(Command::Save));
        EXPECT_FALSE(m_window->commandEnabled(Command::History));
        EXPECT_NE(m_window->historyWindow(), nullptr);
        EXPECT_EQ(m_window->statusPanel(1), QString());
    }

    QTemporaryDir m_folder;
    test::ScriptedDialogs m_dialogs;
    std::unique_ptr<frmmdi> m_window;
};

TEST_F(StartupFileTest, OpensTheExactPathWithoutTheExtensionRule) {
    // Open's extension rule would read cold.vrd; a double-clicked file is read as it is named.
    const QString file = place("two_channels_lf.vrd", QStringLiteral("cold.room.3.vrd"));
    openFileAtStartup(*m_window, file);
    EXPECT_TRUE(m_dialogs.messages().isEmpty()) << m_dialogs.messages().join('|').toStdString();
    EXPECT_EQ(user().SampleCount, 2);
    EXPECT_EQ(user().DataTitle, QStringLiteral("Cold room, north"));
    EXPECT_TRUE(m_window->commandEnabled(Command::Save));
    EXPECT_TRUE(m_window->commandEnabled(Command::History));
    ASSERT_NE(m_window->historyWindow(), nullptr);
    EXPECT_EQ(m_window->statusPanel(1), QString());
    // No file dialog was asked for.
    for (const auto& shown : m_dialogs.shown)
        EXPECT_NE(shown.kind, QStringLiteral("open"));
}

TEST_F(StartupFileTest, AMissingFileSaysFileLose) {
    openFileAtStartup(*m_window, QDir(m_folder.path()).filePath(QStringLiteral("gone.vrd")));
    EXPECT_EQ(m_dialogs.messages(), QStringList{QStringLiteral("File Lose")});
    EXPECT_EQ(m_dialogs.shown.back().title, applicationTitle());
    expectEmptyWindow();
}

TEST_F(StartupFileTest, AnUnreadableFileSaysFileReadError) {
    QStringList unreadable;
    // A folder of the name cannot be read as a file, even by root.
    const QString folder = QDir(m_folder.path()).filePath(QStringLiteral("folder.vrd"));
    ASSERT_TRUE(QDir().mkpath(folder));
    unreadable << folder;
    // A file without read permission, which only an ordinary user is kept from reading.
    if (geteuid() != 0) {
        const QString locked = place("two_channels_lf.vrd", QStringLiteral("locked.vrd"));
        ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::WriteOwner));
        unreadable << locked;
    }
    // And a file that is not a data file.
    unreadable << place("truncated_sample.vrd", QStringLiteral("broken.vrd"));
    for (const QString& path : unreadable) {
        SCOPED_TRACE(path.toStdString());
        m_dialogs.shown.clear();
        openFileAtStartup(*m_window, path);
        EXPECT_EQ(m_dialogs.messages(), QStringList{QStringLiteral("File Read Error")});
        expectEmptyWindow();
    }
}

} // namespace
