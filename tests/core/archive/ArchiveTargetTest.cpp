// Which archive a program uses: archive.conf sections, KORVALO_ARCHIVE, --archive, defaults.
#include "core/archive/ArchiveTarget.h"
#include "core/archive/ArchiveLocations.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace korvalo {
namespace {

using ::testing::HasSubstr;

// The tests here give the choice a name, the text of an archive.conf and sometimes
// KORVALO_ARCHIVE, then compare the target or the error that comes back. Googletest builds a new
// fixture for each test, so the temporary folder starts empty every time, while an environment
// variable belongs to the whole process and has to be cleared by hand.
class ArchiveTargetChoiceTest : public ::testing::Test {
protected:
    // The file closes as it goes out of scope, so the text is written out before the caller uses
    // the returned path. EXPECT_TRUE is used because ASSERT_TRUE does not compile in a function
    // that returns a value.
    QString writeConf(const QByteArray& text) {
        const QString path = folder.filePath(QStringLiteral("archive.conf"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        return path;
    }
    // Runs after a failed ASSERT too, so a value set by one test cannot choose the archive of the
    // next.
    void TearDown() override { qunsetenv("KORVALO_ARCHIVE"); }
    QTemporaryDir folder;
};

TEST_F(ArchiveTargetChoiceTest, WithoutAnyChoiceTheFileInTheDataFolderServes) {
    const ArchiveTargetChoice choice = chooseArchiveTarget(QString(), QString());
    // Ends the test when there is no target, because the lines below dereference it.
    ASSERT_TRUE(choice.target);
    EXPECT_EQ(choice.target->driver, ArchiveDriver::Sqlite);
    EXPECT_EQ(choice.target->path, defaultArchivePath());
    // The test program's own data folder, never the real home.
    EXPECT_EQ(QFileInfo(defaultArchivePath()).fileName(), QStringLiteral("korvalo-archive.sqlite"));
    EXPECT_TRUE(defaultArchivePath().startsWith(qEnvironmentVariable("XDG_DATA_HOME")));
}

TEST_F(ArchiveTargetChoiceTest, SectionsOfArchiveConfNameTheDatabases) {
    const QString conf = writeConf("[archive]\n"
                                   "driver=postgresql\nhost=db.site\nport=5433\n"
                                   "database=korvalo\nuser=pc7\n"
                                   "[local]\ndriver=sqlite\npath=archives/lab.sqlite\n"
                                   "[badport]\ndriver=postgresql\ndatabase=x\nport=high\n"
                                   "[secret]\ndriver=postgresql\ndatabase=x\npassword=hunter2\n"
                                   "[odd]\ndriver=oracle\n");
    // An empty name, with KORVALO_ARCHIVE unset, leads to [archive]. The faulty sections further
    // down the same file do not get in the way: only the chosen section is judged.
    const ArchiveTargetChoice site = chooseArchiveTarget(QString(), conf);
    ASSERT_TRUE(site.target) << site.error.toStdString();
    EXPECT_EQ(site.target->driver, ArchiveDriver::Postgresql);
    EXPECT_EQ(site.target->host, QStringLiteral("db.site"));
    EXPECT_EQ(site.target->port, 5433);
    EXPECT_EQ(site.target->database, QStringLiteral("korvalo"));
    EXPECT_EQ(site.target->user, QStringLiteral("pc7"));
    EXPECT_EQ(site.target->describe(), QStringLiteral("pc7@db.site:5433/korvalo"));

    const ArchiveTargetChoice local = chooseArchiveTarget(QStringLiteral("local"), conf);
    ASSERT_TRUE(local.target);
    // A relative path= counts from the folder that holds archive.conf, not from the working
    // directory.
    EXPECT_EQ(local.target->path, folder.filePath(QStringLiteral("archives/lab.sqlite")));

    const struct {
        const char* section;
        const char* error;
    } refused[] = {
        {"badport", "port=high is not a port number"},
        {"secret", "password= is not accepted"},
        {"odd", "driver=oracle is neither sqlite nor postgresql"},
        {"missing", "has no section [missing]"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.section);
        // A refusal is an empty target together with an error that quotes the setting or the
        // section.
        const ArchiveTargetChoice choice = chooseArchiveTarget(QString::fromUtf8(c.section), conf);
        EXPECT_FALSE(choice.target);
        EXPECT_THAT(choice.error.toStdString(), HasSubstr(c.error));
    }
}

// require_reason= is a yes/no of the archive's own section, off unless it says true.
TEST_F(ArchiveTargetChoiceTest, RequireReasonIsTheSectionsOwnSetting) {
    // None of these sections has a driver=, yet [archive] and [lab] still yield a target.
    const QString conf = writeConf("[archive]\npath=a.sqlite\nrequire_reason=true\n"
                                   "[lab]\npath=b.sqlite\n"
                                   "[wrong]\npath=c.sqlite\nrequire_reason=yes\n");
    EXPECT_TRUE(chooseArchiveTarget(QString(), conf).target->requireReason);
    // [lab] leaves the setting out and gets false, although [archive] in the same file says true:
    // nothing is inherited between sections.
    EXPECT_FALSE(chooseArchiveTarget(QStringLiteral("lab"), conf).target->requireReason);
    const ArchiveTargetChoice wrong = chooseArchiveTarget(QStringLiteral("wrong"), conf);
    EXPECT_FALSE(wrong.target);
    EXPECT_THAT(wrong.error.toStdString(),
                HasSubstr("[wrong]: require_reason=yes is neither true nor false"));
}

TEST_F(ArchiveTargetChoiceTest, TheOptionComesBeforeTheEnvironmentAndTheEnvironmentBeforeTheFile) {
    const QString conf = writeConf("[archive]\ndriver=sqlite\npath=site.sqlite\n"
                                   "[other]\ndriver=sqlite\npath=other.sqlite\n");
    qputenv("KORVALO_ARCHIVE", "other");
    EXPECT_EQ(chooseArchiveTarget(QString(), conf).target->path,
              folder.filePath(QStringLiteral("other.sqlite")));
    // KORVALO_ARCHIVE still says other at this point, which is what shows the option winning. The
    // absolute path is used as it stands and is not looked up as a section.
    EXPECT_EQ(chooseArchiveTarget(QStringLiteral("/tmp/given.sqlite"), conf).target->path,
              QStringLiteral("/tmp/given.sqlite"));
    // Must come before the last call, or the environment would choose other.sqlite again instead
    // of the site.sqlite of [archive].
    qunsetenv("KORVALO_ARCHIVE");
    EXPECT_EQ(chooseArchiveTarget(QString(), conf).target->path,
              folder.filePath(QStringLiteral("site.sqlite")));
}

TEST_F(ArchiveTargetChoiceTest, TheConfigurationFolderOfTheUserHoldsArchiveConf) {
    EXPECT_TRUE(archiveConfigFile().isEmpty());
    const QString userFolder = QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath("korvalo");
    ASSERT_TRUE(QDir().mkpath(userFolder));
    QFile file(QDir(userFolder).filePath(QStringLiteral("archive.conf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[archive]\ndriver=sqlite\n");
    file.close();
    EXPECT_EQ(archiveConfigFile(), file.fileName());
    // The configuration folder lies outside the fixture's temporary folder and outlives the test.
    // A file left there would make the isEmpty() check above fail on the next run with the same
    // folder.
    file.remove();
}

} // namespace
} // namespace korvalo
