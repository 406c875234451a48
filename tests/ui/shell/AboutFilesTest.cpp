// About's lblFiles: which configuration files are in use and where recorded files go.
#include "ui/shell/frmAbout.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace korvalo {
namespace {

// Builds the About window for the given program folder, copies the label's text and destroys the
// window on return. A label that cannot be found gives "<missing>", so the test fails with a
// readable text instead of a null pointer access.
QString filesLabel(const QString& appFolder) {
    frmAbout about(nullptr, appFolder);
    auto* label = about.findChild<QLabel*>(QStringLiteral("lblFiles"));
    return label ? label->text() : QStringLiteral("<missing>");
}

TEST(AboutFiles, NamesTheFilesFoundAndTheDataFolder) {
    QTemporaryDir app;
    QTemporaryDir config;
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QDir().mkpath(config.filePath(QStringLiteral("korvalo")));
    // Opening for writing creates the file; its content stays empty, since the label only has to
    // name it.
    QFile ports(config.filePath(QStringLiteral("korvalo/ports.txt")));
    ASSERT_TRUE(ports.open(QIODevice::WriteOnly));
    ports.close();
    QFile device(QDir(app.path()).filePath(QStringLiteral("device.txt")));
    ASSERT_TRUE(device.open(QIODevice::WriteOnly));
    device.close();

    const QStringList lines = filesLabel(app.path()).split(QLatin1Char('\n'));
    // Put back as soon as the label has been read, because a failing ASSERT_EQ below leaves the
    // test at once.
    qputenv("XDG_CONFIG_HOME", oldConfig);
    ASSERT_EQ(lines.size(), 3) << lines.join('|').toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Recorder types: ") + device.fileName());
    EXPECT_EQ(lines[1], QStringLiteral("Ports: ") + ports.fileName());
    // Run from the build folder, recorded files go beside the program.
    EXPECT_EQ(lines[2], QStringLiteral("Recorded files: ") + app.path());
}

TEST(AboutFiles, SaysWhenAFileIsMissing) {
    QTemporaryDir app;
    // The folder is new and empty, so it offers neither of the two files.
    const QString text = filesLabel(app.path());
    EXPECT_TRUE(text.contains(QStringLiteral("no device.txt found"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("no ports.txt"))) << text.toStdString();
}

} // namespace
} // namespace korvalo
