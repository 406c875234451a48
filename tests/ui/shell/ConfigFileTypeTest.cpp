// device.txt and ports.txt that are not regular files (a FIFO, a directory, a device, a link
// to one) read as unreadable at once, and a ports.txt line with a NUL in it is skipped.
#include "core/link/DeviceTable.h"
#include "core/link/PortMap.h"
#include "core/state/User.h"
#include "support/core/CliRun.h"
#include "support/core/Watchdog.h"
#include "support/ui/ScriptedDialogs.h"
#include "ui/shell/frmmdi.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace korvalo;
using korvalo::testing::Watchdog;
using namespace std::chrono_literals;

namespace {

constexpr auto kAtOnce = 10s; // far above an immediate answer, far below the test's timeout

// Each kind of thing that is not a regular file, made at path.
enum class Kind { Fifo, Directory, LinkToDevice, LinkToFifo, LinkToDirectory };

// Returns false if any step fails, so the callers can assert on it. The links get a real target
// beside them, at the same path with a suffix, except for the device, where the target is
// /dev/null.
bool make(Kind kind, const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    switch (kind) {
    case Kind::Fifo:
        // Nothing opens the FIFO for writing. A plain open for reading would therefore wait
        // without end, which is what the watchdogs in the tests below are there to catch.
        return ::mkfifo(name.constData(), 0600) == 0;
    case Kind::Directory:
        return QDir().mkdir(path);
    case Kind::LinkToDevice:
        return QFile::link(QStringLiteral("/dev/null"), path + QStringLiteral(".target")) &&
               QFile::rename(path + QStringLiteral(".target"), path);
    case Kind::LinkToFifo:
        return ::mkfifo((name + ".fifo").constData(), 0600) == 0 &&
               QFile::link(path + QStringLiteral(".fifo"), path);
    case Kind::LinkToDirectory:
        return QDir().mkdir(path + QStringLiteral(".dir")) &&
               QFile::link(path + QStringLiteral(".dir"), path);
    }
    return false;
}

// The name becomes the last part of the test name, where GoogleTest accepts only letters, digits
// and underscores.
struct KindCase {
    const char* name;
    Kind kind;
};

// Each test gets a temporary folder of its own, so the things made in it cannot collide between
// the kinds.
class ConfigFileTypeTest : public ::testing::TestWithParam<KindCase> {
protected:
    QString path(const char* name) const {
        return QDir(m_dir.path()).filePath(QString::fromLatin1(name));
    }
    QTemporaryDir m_dir;
};

TEST_P(ConfigFileTypeTest, DeviceTableReadsAsAnEmptyTableAtOnce) {
    const QString table = path("device.txt");
    ASSERT_TRUE(make(GetParam().kind, table));
    resetUser();
    // Set to 3 after the reset, so the 0 expected below can only come from the load itself.
    user().DeviceTypeCount = 3; // what a previous table left
    {
        // The inner block limits the watch to the load: the watchdog is destroyed at its closing
        // brace.
        const Watchdog watchdog("reading device.txt", kAtOnce);
        LoadDeviceTableFile(table);
    }
    EXPECT_EQ(user().DeviceTypeCount, 0);
}

TEST_P(ConfigFileTypeTest, PortsFileGivesTheDefaultOrderAtOnce) {
    const QString ports = path("ports.txt");
    ASSERT_TRUE(make(GetParam().kind, ports));
    // A stand-alone device folder with a single ttyS0 makes the default order predictable on any
    // machine: COM1 is that entry and COM2 has none.
    QTemporaryDir dev;
    QFile(QDir(dev.path()).filePath(QStringLiteral("ttyS0"))).open(QIODevice::WriteOnly);
    PortMap map;
    {
        const Watchdog watchdog("reading ports.txt", kAtOnce);
        map = PortMap::loadFile(ports, dev.path());
    }
    EXPECT_EQ(map.devicePath(1), QDir(dev.path()).filePath(QStringLiteral("ttyS0")));
    EXPECT_TRUE(map.devicePath(2).isEmpty());
}

// Runs both tests for each of the five kinds, ten in all.
INSTANTIATE_TEST_SUITE_P(Kinds, ConfigFileTypeTest,
                         ::testing::Values(KindCase{"fifo", Kind::Fifo},
                                           KindCase{"directory", Kind::Directory},
                                           KindCase{"link_to_device", Kind::LinkToDevice},
                                           KindCase{"link_to_fifo", Kind::LinkToFifo},
                                           KindCase{"link_to_directory", Kind::LinkToDirectory}),
                         [](const auto& instance) { return std::string(instance.param.name); });

TEST(ConfigFileFifo, MainWindowStartsWithFifosForBothFiles) {
    QTemporaryDir folder;
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.filePath(QStringLiteral("device.txt"))), 0600), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.filePath(QStringLiteral("ports.txt"))), 0600), 0);
    resetUser();
    test::ScriptedDialogs dialogs;
    // Lives to the end of the test, so it also covers show(), the separate PortMap::load and the
    // destruction of the window, which was created later and is destroyed first.
    const Watchdog watchdog("starting the main window", kAtOnce);
    frmmdi window(folder.path(), dialogs.services());
    window.show();
    EXPECT_EQ(user().DeviceTypeCount, 0);
    EXPECT_NE(window.historyWindow(), nullptr);
    PortMap::load(folder.path());
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST(ConfigFileFifo, CliPortsAnswersAtOnceWithAFifoPortsFile) {
    if (!korvalo::testing::cliBuilt())
        GTEST_SKIP() << "korvalo-cli is not built";
    // korvalo-cli looks in its own folder, then in the user's configuration folder.
    QTemporaryDir config;
    ASSERT_TRUE(QDir(config.path()).mkpath(QStringLiteral("korvalo")));
    ASSERT_EQ(
        ::mkfifo(QFile::encodeName(config.filePath(QStringLiteral("korvalo/ports.txt"))), 0600), 0);
    QProcess process;
    // The child gets a copy of the environment with one variable changed; the environment of the
    // test process stays as it is.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    process.setProcessEnvironment(environment);
    process.start(korvalo::testing::cliProgram(), {QStringLiteral("ports")});
    const bool finished = process.waitForFinished(10000);
    // After the timeout the process is killed and waited for, so it is no longer running when the
    // QProcess object is destroyed.
    if (!finished) {
        process.kill();
        process.waitForFinished();
    }
    ASSERT_TRUE(finished) << "korvalo-cli ports blocked on the FIFO";
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_TRUE(process.readAllStandardOutput().startsWith("COM1: "));
}

// A skipped line uses up no COM number: the line after it becomes COM1, and COM2 stays empty.
TEST(PortsFileNul, ALineWithANulIsSkipped) {
    const QString withNul = QStringLiteral("/dev/tty") + QChar(0) + QStringLiteral("S0");
    const PortMap map = PortMap::fromLists({withNul, QStringLiteral("/dev/pts/3")}, {});
    EXPECT_EQ(map.devicePath(1), QStringLiteral("/dev/pts/3"));
    EXPECT_TRUE(map.devicePath(2).isEmpty());

    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("ports.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The length is given because the text holds a NUL, at which the constructor would otherwise
    // stop. 12 bytes for the first line and 11 for the second make 23.
    file.write(QByteArray("/dev/tty\0S0\n/dev/pts/4\n", 23));
    file.close();
    QTemporaryDir dev;
    const PortMap read = PortMap::loadFile(file.fileName(), dev.path());
    EXPECT_EQ(read.devicePath(1), QStringLiteral("/dev/pts/4"));
    // Cutting the line at its NUL would leave "/dev/tty", a path that looks valid, so no port may
    // have it.
    for (int n = 1; n <= kComPortCount; ++n)
        EXPECT_NE(read.devicePath(n), QStringLiteral("/dev/tty"));
}

} // namespace
