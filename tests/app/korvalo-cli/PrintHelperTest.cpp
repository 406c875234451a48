// korvalo-cli print runs the korvalo-print helper: found beside korvalo-cli or in
// ../libexec/korvalo as installed, and korvalo-cli itself never loads QtGui.
#include "support/core/CliRun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using korvalo::testing::cliProgram;

// Expects the programs to be built into the same directory as this test program.
QString builtProgram(const char* name) {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(name));
}

struct ProgramRun {
    // Stays -1 when the program did not finish, which matches none of the exit codes the tests
    // expect.
    int exitCode = -1;
    QString err;
};

ProgramRun runProgram(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    ProgramRun run;
    // False when the program could not be started as well as after 60 seconds, so both cases
    // return the default result with an empty error text.
    if (!process.waitForFinished(60000))
        return run;
    run.exitCode = process.exitCode();
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

bool copyExecutable(const QString& from, const QString& to) {
    // QFile::copy does not create missing folders, so the target's folder has to exist first.
    QDir().mkpath(QFileInfo(to).path());
    return QFile::copy(from, to) &&
           QFile::setPermissions(to, QFile::permissions(from) | QFileDevice::ExeOwner);
}

const QString kFixture = QStringLiteral(KORVALO_TEST_DATA_DIR "/datafiles/two_channels_lf.vrd");

TEST(PrintHelper, InstalledLayoutFindsTheHelperInLibexec) {
    QTemporaryDir prefix;
    const QString cli = prefix.filePath(QStringLiteral("bin/korvalo-cli"));
    ASSERT_TRUE(copyExecutable(cliProgram(), cli));
    // Only korvalo-cli is in bin, so a search beside it finds nothing and the run can succeed only
    // through ../libexec/korvalo.
    ASSERT_TRUE(copyExecutable(builtProgram("korvalo-print"),
                               prefix.filePath(QStringLiteral("libexec/korvalo/korvalo-print"))));
    const QString pdf = prefix.filePath(QStringLiteral("sheet.pdf"));
    const ProgramRun printed = runProgram(cli, {"print", kFixture, "--sheet", "-o", pdf});
    EXPECT_EQ(printed.exitCode, 0) << printed.err.toStdString();
    EXPECT_TRUE(QFile(pdf).size() > 0);
}

// The copied program stands alone in a fresh folder, with no helper beside it or under libexec.
// That is a failure of the work, status 1, while the wrong command line at the end still gives 2.
TEST(PrintHelper, AMissingHelperIsAFailureThatNamesIt) {
    QTemporaryDir prefix;
    const QString cli = prefix.filePath(QStringLiteral("bin/korvalo-cli"));
    ASSERT_TRUE(copyExecutable(cliProgram(), cli));
    const QString pdf = prefix.filePath(QStringLiteral("sheet.pdf"));
    const ProgramRun run = runProgram(cli, {"print", kFixture, "--sheet", "-o", pdf});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("korvalo-print"))) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
    // Usage errors are found before the helper is needed.
    EXPECT_EQ(runProgram(cli, {"print", kFixture, "-o", pdf}).exitCode, 2);
}

TEST(PrintHelper, TheCommandLineProgramLoadsNoGuiLibrary) {
    // ldd also lists the libraries that other libraries pull in, so an indirect link to QtGui
    // shows up too. It does not show libraries that a program opens by itself while running.
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {cliProgram()});
    ASSERT_TRUE(ldd.waitForFinished(30000));
    const QString libraries = QString::fromUtf8(ldd.readAllStandardOutput());
    // Guards the two checks below: if ldd printed nothing or the program were linked statically,
    // they would pass without proving anything.
    ASSERT_TRUE(libraries.contains(QStringLiteral("libQt6Core"))) << libraries.toStdString();
    EXPECT_FALSE(libraries.contains(QStringLiteral("libQt6Gui"))) << libraries.toStdString();
    EXPECT_FALSE(libraries.contains(QStringLiteral("libQt6Widgets"))) << libraries.toStdString();
}

} // namespace
