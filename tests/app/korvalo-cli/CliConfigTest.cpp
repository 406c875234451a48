// korvalo-cli finds ports.txt and device.txt through the configuration search.
#include "support/core/CliRun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using korvalo::testing::cliProgram;

void write(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// Runs korvalo-cli with XDG_CONFIG_HOME set; standard output.
QString runWithConfigHome(const QString& configHome, const QStringList& args) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    process.setProcessEnvironment(env);
    process.start(cliProgram(), args);
    if (!process.waitForFinished(30000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST(CliConfig, PortsFileFromTheUsersConfigFolder) {
    // The build's program folder holds no ports.txt, so the user's one is the first found.
    ASSERT_FALSE(QFile::exists(QStringLiteral(KORVALO_APP_DIR "/ports.txt")));
    QTemporaryDir home;
    write(home.filePath(QStringLiteral("korvalo/ports.txt")), "/dev/korvalo-test-port\n");
    const QString out = runWithConfigHome(home.path(), {"ports"});
    EXPECT_TRUE(out.startsWith(QStringLiteral("COM1: /dev/korvalo-test-port\n")))
        << out.toStdString();
}

TEST(CliConfig, TheProgramFolderComesBeforeTheUsersConfigFolder) {
    // device.txt beside the program wins over the user's.
    QTemporaryDir home;
    write(home.filePath(QStringLiteral("korvalo/device.txt")),
          "1\n\"Only In Home\",0,1,\"T\",\"C\",,,,,,\n");
    const QString out = runWithConfigHome(home.path(), {"types"});
    EXPECT_FALSE(out.contains(QStringLiteral("Only In Home"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("KV-TH2 Temp/Humidity"))) << out.toStdString();
}

} // namespace
