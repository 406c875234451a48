// Help > Contents without vrdhelp.chm opens Korvalo's own manual, found from the program's folder
// at share/doc/korvalo/manual as installed (the build copies it to the same place).
#include "core/state/UserTypes.h"
#include "support/ui/ScriptedDialogs.h"
#include "ui/shell/frmmdi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace korvalo;

namespace {

void touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html></html>\n");
}

TEST(HelpManual, WithoutTheHelpFileTheBuiltManualGoesToTheDesktop) {
    resetUser();
    test::ScriptedDialogs dialogs;
    frmmdi main(QStringLiteral(KORVALO_APP_DIR), dialogs.services());
    ASSERT_FALSE(QFileInfo::exists(QStringLiteral(KORVALO_APP_DIR "/vrdhelp.chm")));
    main.run(Command::HelpContents);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, QStringLiteral("document"));
    const QFileInfo manual(dialogs.shown[0].text);
    EXPECT_EQ(manual.canonicalFilePath(),
              QFileInfo(QStringLiteral(KORVALO_APP_DIR "/../share/doc/korvalo/manual/index.html"))
                  .canonicalFilePath());
    // It is the manual written for the program, with its pictures beside it.
    QFile page(manual.filePath());
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QByteArray html = page.readAll();
    EXPECT_TRUE(html.contains("Korvalo user manual"));
    EXPECT_TRUE(html.contains("dialout"));
    EXPECT_TRUE(QFileInfo::exists(manual.dir().filePath(QStringLiteral("images/select-port.png"))));
}

TEST(HelpManual, TheHelpFileComesFirstAndTheManualStandsInWhenNothingOpensIt) {
    resetUser();
    QTemporaryDir prefix;
    const QString bin = prefix.filePath(QStringLiteral("bin"));
    const QString chm = QDir(bin).filePath(QStringLiteral("vrdhelp.chm"));
    const QString manual = prefix.filePath(QStringLiteral("share/doc/korvalo/manual/index.html"));
    touch(chm);
    touch(manual);
    test::ScriptedDialogs dialogs;
    frmmdi main(bin, dialogs.services());

    main.run(Command::HelpContents); // the help file opens: nothing else is tried
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, chm);

    dialogs.shown.clear();
    dialogs.documentOpens = false; // no viewer for either: the help file, the manual, a message
    main.run(Command::HelpContents);
    ASSERT_EQ(dialogs.shown.size(), 3u);
    EXPECT_EQ(dialogs.shown[0].text, chm);
    EXPECT_EQ(dialogs.shown[1].kind, QStringLiteral("document"));
    EXPECT_EQ(QFileInfo(dialogs.shown[1].text).canonicalFilePath(),
              QFileInfo(manual).canonicalFilePath());
    EXPECT_EQ(dialogs.shown[2].kind, QStringLiteral("message"));
    EXPECT_TRUE(dialogs.shown[2].text.contains(QStringLiteral("manual")));
}

} // namespace
