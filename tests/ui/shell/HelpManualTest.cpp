// Help > Contents: a help viewer for vrdhelp.chm, else the manual through xdg-open, else the
// manual in Korvalo's own window. The helper programs are stub scripts on a PATH of their own.
#include "core/state/UserTypes.h"
#include "support/ui/ScriptedDialogs.h"
#include "ui/shell/HelpLauncher.h"
#include "ui/shell/ProcessRunner.h"
#include "ui/shell/frmmanual.h"
#include "ui/shell/frmmdi.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include <gtest/gtest.h>

using namespace korvalo;
using namespace std::chrono_literals;

namespace {

// The path goes through "..", so the tests compare it by its canonical form and not as text.
const QString kBuiltManual =
    QStringLiteral(KORVALO_APP_DIR "/../share/doc/korvalo/manual/index.html");

// Creates the missing folders first, since QFile does not. The contents reach the disk when the
// file closes at the end of the function, before a stub can be started from it.
void writeFile(const QString& path, const QByteArray& contents) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

// Resolves "..", and symbolic links, so that two spellings of one file compare equal. A file that
// does not exist gives an empty string.
QString canonical(const QString& path) {
    return QFileInfo(path).canonicalFilePath();
}

// Each test starts with a PATH that holds only an empty temporary folder, so a helper program is
// found by name only after the test has put a stub there.
class HelpManual : public ::testing::Test {
protected:
    void SetUp() override {
        resetUser();
        m_savedPath = qgetenv("PATH");
        // The system folders drop out of PATH as well, which is why the stubs name /bin/sh and
        // /bin/sleep in full. TearDown must restore the old value, because the environment belongs
        // to the whole process and outlives the test.
        qputenv("PATH", m_stubs.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("PATH", m_savedPath); }

    // A helper program that notes the file it was given and then runs body.
    void stub(const QString& name, const QByteArray& body) {
        const QString path = QDir(m_stubs.path()).filePath(name);
        // $0 is the script's own path, so the note lands beside it: xdg-open writes xdg-open.got.
        // Writing a stub again replaces its body but leaves an older note until the stub next
        // runs.
        writeFile(path, "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.got\"\n" + body + "\n");
        // A newly written file is not executable, and without this bit the stub could not be
        // started.
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    }
    // An empty result means that the stub has not run, or was given no argument.
    QString given(const QString& name) const {
        QFile file(QDir(m_stubs.path()).filePath(name + QStringLiteral(".got")));
        return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
    }

    // What one Help > Contents ends with.
    HelpLauncher::Shown open(HelpLauncher& launcher, const QString& helpFile,
                             const QString& manual) {
        // The spy must exist before open() is called, because the launcher may settle before
        // open() returns. In that case the signal is already recorded and there is nothing to wait
        // for.
        QSignalSpy settled(&launcher, &HelpLauncher::settled);
        launcher.open(helpFile, manual);
        if (settled.isEmpty() && !settled.wait(5000)) {
            ADD_FAILURE() << "Help > Contents never settled";
            return HelpLauncher::Shown::Nothing;
        }
        // One call settles once, even when it has tried several ways in turn.
        EXPECT_EQ(settled.size(), 1);
        return settled.first().first().value<HelpLauncher::Shown>();
    }

    QTemporaryDir m_stubs;
    QByteArray m_savedPath;
    test::ScriptedDialogs m_dialogs;
    QWidget m_owner;
};

TEST_F(HelpManual, TheManualGoesToTheDesktopUnlessItsOpenerRefuses) {
    using Shown = HelpLauncher::Shown;
    // Exit code 0 counts as shown, while another code, a crash or a missing program leads to the
    // own window. An opener still running at the deadline also counts as shown.
    struct Case {
        const char* name;
        QByteArray opener; // empty: no xdg-open on PATH
        Shown shown;
    };
    const Case cases[] = {
        {"opener shows it", "exit 0", Shown::Desktop},
        {"opener finds no browser", "exit 3", Shown::OwnWindow},
        {"opener fails", "exit 4", Shown::OwnWindow},
        {"opener crashes", "kill -SEGV $$", Shown::OwnWindow},
        {"no opener", "", Shown::OwnWindow},
        {"opener stays with its browser", "exec /bin/sleep 3", Shown::Desktop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes away the opener of the previous case, otherwise "no opener" would still find one.
        QFile::remove(QDir(m_stubs.path()).filePath(QStringLiteral("xdg-open")));
        if (!c.opener.isEmpty())
            stub(QStringLiteral("xdg-open"), c.opener);
        HelpLauncher launcher(m_dialogs, desktopProcessRunner(), &m_owner);
        // Shorter than the 3 s for which the last stub sleeps, so that case is decided by the
        // deadline and not by an exit code. The exec there keeps the sleeping program in the
        // process that was started.
        launcher.deadline = 1s;
        EXPECT_EQ(open(launcher, QString(), kBuiltManual), c.shown);
        EXPECT_EQ(launcher.manualWindow() != nullptr, c.shown == Shown::OwnWindow);
        if (!c.opener.isEmpty()) {
            EXPECT_EQ(canonical(given(QStringLiteral("xdg-open"))), canonical(kBuiltManual));
        }
        // Null in the cases that went to the desktop, where delete does nothing.
        delete launcher.manualWindow();
    }
    // Falling back from one way to the next is silent: no case may bring up a message.
    EXPECT_TRUE(m_dialogs.shown.empty());
}

TEST_F(HelpManual, TheHelpFileGoesOnlyToAHelpViewer) {
    using Shown = HelpLauncher::Shown;
    QTemporaryDir bin;
    const QString chm = QDir(bin.path()).filePath(QStringLiteral("vrdhelp.chm"));
    // Four bytes are enough, since the stubs note the path and never read the file.
    writeFile(chm, "ITSF");
    stub(QStringLiteral("xdg-open"), "exit 0");
    HelpLauncher launcher(m_dialogs, desktopProcessRunner(), &m_owner);

    // No viewer: the manual goes to the desktop, never the help file.
    EXPECT_EQ(open(launcher, chm, kBuiltManual), Shown::Desktop);
    EXPECT_EQ(canonical(given(QStringLiteral("xdg-open"))), canonical(kBuiltManual));

    // The same launcher finds the viewer that has just appeared, so it has to look for one at each
    // open and not only when it is constructed.
    stub(QStringLiteral("xchm"), "exit 0");
    EXPECT_EQ(open(launcher, chm, kBuiltManual), Shown::Viewer);
    // The viewer gets the path unchanged, so plain text comparison is enough here.
    EXPECT_EQ(given(QStringLiteral("xchm")), chm);

    // A viewer that cannot read it, and no browser: the own window.
    stub(QStringLiteral("xchm"), "exit 1");
    stub(QStringLiteral("xdg-open"), "exit 3");
    EXPECT_EQ(open(launcher, chm, kBuiltManual), Shown::OwnWindow);
    ASSERT_NE(launcher.manualWindow(), nullptr);
    EXPECT_TRUE(m_dialogs.shown.empty());
}

TEST_F(HelpManual, WithNothingToShowItSaysWhy) {
    QTemporaryDir bin;
    const QString chm = QDir(bin.path()).filePath(QStringLiteral("vrdhelp.chm"));
    writeFile(chm, "ITSF");
    // The opener would succeed, so a result of Nothing comes from having no manual and not from a
    // missing program.
    stub(QStringLiteral("xdg-open"), "exit 0");
    HelpLauncher launcher(m_dialogs, desktopProcessRunner(), &m_owner);

    EXPECT_EQ(open(launcher, QString(), QString()), HelpLauncher::Shown::Nothing);
    EXPECT_EQ(open(launcher, chm, QString()), HelpLauncher::Shown::Nothing);
    // ASSERT, because the lines below index both messages.
    ASSERT_EQ(m_dialogs.messages().size(), 2);
    EXPECT_TRUE(m_dialogs.messages()[0].contains(QStringLiteral("manual")));
    EXPECT_TRUE(m_dialogs.messages()[1].contains(chm));
    EXPECT_TRUE(m_dialogs.messages()[1].contains(QStringLiteral("xchm")));
    EXPECT_TRUE(given(QStringLiteral("xdg-open")).isEmpty()); // the help file never goes there
}

// The names of the pictures a page shows.
QStringList imageNames(const QTextDocument& document) {
    QStringList names;
    // A picture within the text is a fragment whose character format is an image format, so the
    // walk goes through the blocks and then through the fragments of each.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                names << it.fragment().charFormat().toImageFormat().name();
    return names;
}

// A document may hand back a picture already decoded or as the raw bytes of its file, so both are
// tried. A missing resource gives empty bytes, which decode to a null image and so to false.
bool resolves(QTextDocument& document, const QString& name) {
    const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(name));
    if (resource.canConvert<QImage>() && !resource.value<QImage>().isNull())
        return true;
    return !QImage::fromData(resource.toByteArray()).isNull();
}

TEST_F(HelpManual, F1WithoutABrowserShowsTheManualInKorvalosOwnWindow) {
    stub(QStringLiteral("xdg-open"), "exit 3");
    frmmdi main(QStringLiteral(KORVALO_APP_DIR), m_dialogs.services());
    auto* contents = main.findChild<QAction*>(QStringLiteral("helpID"));
    ASSERT_NE(contents, nullptr);
    contents->trigger();
    auto* launcher = main.findChild<HelpLauncher*>();
    ASSERT_NE(launcher, nullptr);
    // The window appears only after the opener has run and returned 3, so it cannot be expected
    // right after trigger().
    ASSERT_TRUE(QTest::qWaitFor([&] { return launcher->manualWindow() != nullptr; }, 5000));

    frmmanual* window = launcher->manualWindow();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Korvalo user manual"));
    QTextBrowser* browser = window->browser();
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("dialout")));
    const QStringList images = imageNames(*browser->document());
    ASSERT_FALSE(images.isEmpty());
    for (const QString& image : images)
        EXPECT_TRUE(resolves(*browser->document(), image)) << image.toStdString();

    // KORVALO_SHOTS_DIR keeps a picture of the window for a look by eye.
    if (const QString shots = qEnvironmentVariable("KORVALO_SHOTS_DIR"); !shots.isEmpty()) {
        EXPECT_TRUE(window->grab().save(QDir(shots).filePath(QStringLiteral("manual-window.png"))));
    }

    // A link of the contents, clicked, is followed in the window.
    QTextCursor link = browser->document()->find(QStringLiteral("Connecting a recorder"));
    ASSERT_FALSE(link.isNull());
    // Moves two characters into the link's text and drops the selection, so that the click lands
    // on the link and not at its edge. cursorRect() is in viewport coordinates, as mouseClick
    // needs.
    link.setPosition(link.selectionStart() + 2);
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, browser->cursorRect(link).center());
    // The link leads to a place in the same page, so the file stays the same and only the fragment
    // changes.
    EXPECT_EQ(canonical(browser->source().toLocalFile()), canonical(kBuiltManual));
    EXPECT_EQ(browser->source().fragment(), QStringLiteral("connect"));

    // Help again brings the same window forward, and starts no browser behind it.
    QFile::remove(QDir(m_stubs.path()).filePath(QStringLiteral("xdg-open.got")));
    contents->trigger();
    EXPECT_EQ(launcher->manualWindow(), window);
    EXPECT_TRUE(given(QStringLiteral("xdg-open")).isEmpty());
    EXPECT_TRUE(m_dialogs.shown.empty());
}

} // namespace
