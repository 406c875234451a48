// The Open and Save commands of the main window, answered through scripted dialogs.
#include "ui/files/FileCommands.h"
#include "core/files/DataFile.h"
#include "core/state/User.h"
#include "support/ui/ScriptedDialogs.h"
#include "ui/history/frmdisplay.h"
#include "ui/shell/frmmdi.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <bit>

using namespace korvalo;

namespace {

// Runs openCommand and saveCommand on a real frmmdi window, with data files copied from the
// fixtures into a temporary folder. A test queues the dialog answers, runs a command and then
// checks the messages, the shared record behind user(), the enabled commands, the history window
// and the status panel. Opening has to replace the dataset completely or leave it untouched;
// saving has to settle the file name, ask before replacing a file and write something that reads
// back the same. The last test joins both by opening its own saved copy.
const Command kDatasetCommands[] = {Command::Save,      Command::Outputs, Command::PrintView,
                                    Command::PrintData, Command::Limit,   Command::SetDisplayTime,
                                    Command::History};

class FileCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // user() outlives a single test, so it is emptied first; otherwise the window would start
        // with the dataset of the test before.
        resetUser();
        m_window = std::make_unique<frmmdi>(m_folder.path(), m_dialogs.services());
    }

    QString path(const QString& name) const { return QDir(m_folder.path()).filePath(name); }

    // Copies a fixture into the test folder under the given relative name.
    QString place(const char* fixture, const QString& name) {
        const QString target = path(name);
        QDir().mkpath(QFileInfo(target).path());
        // QFile::copy refuses to replace an existing file, so a caller that reuses a name has to
        // remove the old file first. The check is not a fatal one because those cannot be used in
        // a function that returns a value.
        EXPECT_TRUE(QFile::copy(QStringLiteral(KORVALO_TEST_DATA_DIR "/datafiles/") +
                                    QString::fromLatin1(fixture),
                                target));
        return target;
    }

    void open(const QString& chosen) {
        // The dialog has a single entry, *.vrd, hence index 1. An empty name stands for Cancel.
        m_dialogs.files.push_back({chosen, 1});
        openCommand(*m_window);
    }

    // The index is the numeric value of the Command, so two results can be compared as a whole to
    // show that no command was switched on or off.
    std::array<bool, kCommandCount> commandStates() const {
        std::array<bool, kCommandCount> states{};
        for (int i = 0; i < kCommandCount; ++i)
            states[i] = m_window->commandEnabled(static_cast<Command>(i));
        return states;
    }

    QTemporaryDir m_folder;
    test::ScriptedDialogs m_dialogs;
    std::unique_ptr<frmmdi> m_window;
};

TEST_F(FileCommandsTest, OpenLoadsTheDatasetAndEnablesItsCommands) {
    // Watched, not compared by address: a new window may be allocated where the old one was.
    const QPointer<frmdisplay> startupWindow = m_window->historyWindow();
    open(place("two_channels_crlf.vrd", QStringLiteral("run.vrd")));

    EXPECT_TRUE(m_dialogs.messages().isEmpty()) << m_dialogs.messages().join(u'|').toStdString();
    EXPECT_EQ(m_dialogs.shown.front().text, QStringLiteral("Open File"));
    EXPECT_EQ(m_dialogs.lastFilters, QStringList{QStringLiteral("*.vrd")});
    EXPECT_EQ(user().DataTitle, QStringLiteral("Cold room, north"));
    EXPECT_EQ(user().ChannelInfo[0].Unit, QStringLiteral("\u00B0C"));
    EXPECT_EQ(user().SampleCount, 2);
    EXPECT_EQ(user().ViewCount, 2);
    EXPECT_EQ(user().SampleValue[1][1], 46.125f);
    // On failure the number printed is the value of the Command that stayed disabled.
    for (Command c : kDatasetCommands)
        EXPECT_TRUE(m_window->commandEnabled(c)) << static_cast<int>(c);
    ASSERT_NE(m_window->historyWindow(), nullptr);
    EXPECT_TRUE(startupWindow.isNull()); // reloaded from the new dataset
    EXPECT_EQ(m_window->statusPanel(1), QString());
}

TEST_F(FileCommandsTest, OpenReadsTheStrippedNameAndKeepsDottedFolders) {
    struct Case {
        const char* placedAs; // where the good file lies
        const char* chosen;   // what the operator picks (must exist)
        bool opens;
    };
    const Case cases[] = {
        {"data.old/run.vrd", "data.old/run.vrd", true},
        {"data.old/run.vrd", "data.old/run.old.vrd", true},   // read as data.old/run.vrd
        {"elsewhere/run.vrd", "data.new/run.old.vrd", false}, // data.new/run.vrd is missing
    };
    // The name is cut at its first dot and .vrd is added, while dots in folders stay:
    // data.old/run.old.vrd is read as data.old/run.vrd. In the third case that leads to
    // data.new/run.vrd, which does not exist, so the result is a read error and SampleCount stays
    // 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        resetUser();
        m_dialogs.shown.clear();
        // Cleared for each case, since place() cannot copy over the run.vrd left by the previous
        // one.
        QDir(path(QStringLiteral("data.old"))).removeRecursively();
        place("two_channels_lf.vrd", QString::fromLatin1(c.placedAs));
        const QString chosen = path(QString::fromLatin1(c.chosen));
        // The chosen file has to exist, or the command would stop at "File Lose" before reading. A
        // five-channel file is put there because it is refused when read: opening the unstripped
        // name by mistake could not give the expected two samples.
        if (!QFile::exists(chosen))
            place("five_channels.vrd", QString::fromLatin1(c.chosen));
        open(chosen);
        EXPECT_EQ(user().SampleCount, c.opens ? 2 : 0);
        EXPECT_EQ(m_dialogs.messages(),
                  c.opens ? QStringList() : QStringList{QStringLiteral("File Read Error")});
    }
}

TEST_F(FileCommandsTest, CancelledOrMissingOpenChangesNothing) {
    const auto states = commandStates();
    open(QString());
    EXPECT_TRUE(m_dialogs.messages().isEmpty());
    // A file that is not there gets its own message, unlike one that is there but cannot be read.
    open(path(QStringLiteral("absent.vrd")));
    EXPECT_EQ(m_dialogs.messages(), QStringList{QStringLiteral("File Lose")});
    EXPECT_EQ(m_dialogs.shown.back().title, applicationTitle());
    EXPECT_EQ(commandStates(), states);
    EXPECT_EQ(m_window->statusPanel(1), QString());
}

// A bad file must not cost the dataset already loaded, nor its window or commands.
TEST_F(FileCommandsTest, FailedOpenKeepsDatasetWindowAndCommands) {
    open(place("two_channels_crlf.vrd", QStringLiteral("good.vrd")));
    ASSERT_EQ(user().SampleCount, 2);
    // The text declares 30002 samples and the loop supplies exactly that many time lines, so the
    // file is not refused for ending early.
    QByteArray tooLong = "\"t\"\r\n\"r\"\r\n0\r\n30002\r\n";
    for (int j = 0; j < 30002; ++j)
        tooLong += "\"2026-12-01 08:00:00\"\r\n";
    {
        QFile file(path(QStringLiteral("too_long.vrd")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(tooLong);
    }
    const QString bad[] = {place("five_channels.vrd", QStringLiteral("five.vrd")),
                           place("truncated_sample.vrd", QStringLiteral("truncated.vrd")),
                           place("comma_decimal.vrd", QStringLiteral("comma.vrd")),
                           path(QStringLiteral("too_long.vrd"))};
    // Taken after the good file is open, so every bad file is measured against the loaded state
    // and not against the empty one at startup.
    const frmdisplay* window = m_window->historyWindow();
    const auto states = commandStates();
    for (const QString& file : bad) {
        SCOPED_TRACE(file.toStdString());
        // Emptied on each pass so that messages() holds only what this file caused.
        m_dialogs.shown.clear();
        open(file);
        EXPECT_EQ(m_dialogs.messages(), QStringList{QStringLiteral("File Read Error")});
        EXPECT_EQ(user().DataTitle, QStringLiteral("Cold room, north"));
        EXPECT_EQ(user().ChannelCount, 2);
        EXPECT_EQ(user().ChannelInfo[0].Name, QStringLiteral("Temperature"));
        EXPECT_EQ(user().SampleCount, 2);
        EXPECT_EQ(user().SampleTime[0], QStringLiteral("2026-12-01 08:00:00"));
        EXPECT_EQ(user().SampleValue[0][0], 21.5f);
        EXPECT_EQ(m_window->historyWindow(), window);
        EXPECT_EQ(commandStates(), states);
        EXPECT_EQ(m_window->statusPanel(1), QString());
    }
}

TEST_F(FileCommandsTest, SaveAppendsTheExtensionAndAsksBeforeOverwriting) {
    open(place("two_channels_crlf.vrd", QStringLiteral("source.vrd")));
    struct Case {
        const char* chosen;
        std::vector<bool> answers;      // to the overwrite question, in order
        std::vector<const char*> retry; // names chosen after each No
        const char* written;
    };
    const Case cases[] = {
        {"run", {}, {}, "run.vrd"},
        {"run", {true}, {}, "run.vrd"}, // run.vrd exists now
        {"run.backup.vrd", {false}, {"other"}, "other.vrd"},
        {"data.old/run.old.vrd", {}, {}, "data.old/run.vrd"},
    };
    // Saving does not create folders, so the one for the last case is made beforehand.
    QDir().mkpath(path(QStringLiteral("data.old")));
    // Third case: run.backup.vrd becomes run.vrd, which the second case left behind, so the
    // question appears. The answer is No, the dialog returns, and "other" is written as other.vrd.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        // Removes only the file the case should write, so a result from an earlier case cannot
        // pass for a new one. In the third case run.vrd stays and triggers the question.
        QFile::remove(path(QString::fromLatin1(c.written)));
        m_dialogs.shown.clear();
        m_dialogs.files.push_back({path(QString::fromLatin1(c.chosen)), 1});
        for (const char* name : c.retry)
            m_dialogs.files.push_back({path(QString::fromLatin1(name)), 1});
        m_dialogs.answers.assign(c.answers.begin(), c.answers.end());
        // The line above has just removed run.vrd, so the second case needs a new file to ask
        // about. This one cannot be read as a dataset, so the successful read further down proves
        // that it was replaced.
        if (!c.answers.empty() && QString::fromLatin1(c.written) == QLatin1String("run.vrd"))
            place("five_channels.vrd", QStringLiteral("run.vrd")); // the file to overwrite

        saveCommand(*m_window);

        EXPECT_TRUE(m_dialogs.files.empty());
        EXPECT_TRUE(m_dialogs.answers.empty());
        int questions = 0;
        for (const auto& shown : m_dialogs.shown) {
            if (shown.kind == QLatin1String("question")) {
                ++questions;
                EXPECT_EQ(shown.text, QStringLiteral("File Exists \uFF0COverwrite?"));
            }
            if (shown.kind == QLatin1String("save")) {
                EXPECT_EQ(shown.text, QStringLiteral("Save File"));
            }
        }
        // One question for each answer: none was asked without need and none was skipped.
        EXPECT_EQ(questions, static_cast<int>(c.answers.size()));
        EXPECT_TRUE(m_dialogs.messages().isEmpty());
        const DataFileReadResult back = readDataFile(path(QString::fromLatin1(c.written)));
        ASSERT_TRUE(back.ok());
        EXPECT_EQ(back.content.DataTitle, user().DataTitle);
        EXPECT_EQ(m_window->statusPanel(1), QString());
    }
    // The refused name keeps what it held: run.backup.vrd strips to run.vrd.
    EXPECT_TRUE(readDataFile(path(QStringLiteral("run.vrd"))).ok());
}

TEST_F(FileCommandsTest, SaveCancelWritesNothingAndSaveErrorIsReported) {
    open(place("two_channels_crlf.vrd", QStringLiteral("source.vrd")));
    const QStringList before = QDir(m_folder.path()).entryList(QDir::Files);
    m_dialogs.files.push_back({QString(), 1});
    saveCommand(*m_window);
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files), before);
    EXPECT_TRUE(m_dialogs.messages().isEmpty());

    const auto states = commandStates();
    m_dialogs.files.push_back({path(QStringLiteral("no/such/folder/run")), 1});
    saveCommand(*m_window);
    EXPECT_EQ(m_dialogs.messages(), QStringList{QStringLiteral("Save File Error")});
    // After a failed save the panel keeps its text, whereas a successful save leaves it empty.
    EXPECT_EQ(m_window->statusPanel(1), QStringLiteral("Save File"));
    EXPECT_EQ(commandStates(), states);
    EXPECT_EQ(user().SampleCount, 2);
}

// Open, save under another name, close, open the copy: the same texts and the same float bits.
TEST_F(FileCommandsTest, SavedCopyOpensAsTheSameDataset) {
    open(place("measurement_forms.vrd", QStringLiteral("forms.vrd")));
    ASSERT_EQ(user().SampleCount, 8);
    // A tiny negative subnormal and, below, a negative zero: values that a text form easily loses.
    // Since -0.0f == 0.0f, an ordinary comparison would miss the lost sign, so the check at the
    // end compares bits.
    user().SampleValue[3][0] = std::bit_cast<float>(0x80000001u);
    user().SampleValue[4][0] = -0.0f;
    const UserRecord saved = user();
    m_dialogs.files.push_back({path(QStringLiteral("copy")), 1});
    saveCommand(*m_window);
    m_window->closeCommand();
    // Spoils the values in memory, so that the ones compared later can only have come from the
    // file.
    for (int j = 0; j < 8; ++j)
        user().SampleValue[j][0] = 99.0f;
    open(path(QStringLiteral("copy.vrd")));
    ASSERT_TRUE(m_dialogs.messages().isEmpty());
    EXPECT_EQ(user().DataTitle, saved.DataTitle);
    EXPECT_EQ(user().ChannelInfo[0].Name, saved.ChannelInfo[0].Name);
    ASSERT_EQ(user().SampleCount, 8);
    for (int j = 0; j < 8; ++j) {
        EXPECT_EQ(user().SampleTime[j], saved.SampleTime[j]);
        EXPECT_EQ(std::bit_cast<uint32_t>(user().SampleValue[j][0]),
                  std::bit_cast<uint32_t>(saved.SampleValue[j][0]));
    }
}

} // namespace
