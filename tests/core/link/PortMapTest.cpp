/*
 * Checks how COM numbers are matched to device paths and how a port name is turned into a path.
 * Most cases build a PortMap from two lists, overrides first and defaults second, then read it
 * back by number, with 1 as the first number and an empty path for a number that has no device.
 * The last two work on temporary folders filled by the test, so the serial devices of the machine
 * running it play no part.
 */
#include "core/link/PortMap.h"
#include "support/core/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace korvalo;

TEST(PortMap, DefaultsFillComNumbersInOrder) {
    const PortMap map = PortMap::fromLists({}, {"/dev/ttyUSB0", "/dev/ttyS0", "/dev/ttyS1"});
    EXPECT_EQ(map.devicePath(1), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(map.devicePath(3), QStringLiteral("/dev/ttyS1"));
    EXPECT_TRUE(map.devicePath(4).isEmpty());
    EXPECT_TRUE(map.devicePath(0).isEmpty());
    EXPECT_TRUE(map.devicePath(9).isEmpty());
}

TEST(PortMap, OverridesTakeTheirNumbersAndDefaultsFillTheGaps) {
    // The comment line uses up no number but the empty line does, so the overrides stand for 1 =
    // /dev/pts/7, 2 = open and 3 = /dev/ttyS0.
    const PortMap map = PortMap::fromLists({"/dev/pts/7", "# a comment", "", "/dev/ttyS0"},
                                           {"/dev/ttyUSB0", "/dev/ttyS0", "/dev/ttyS1"});
    EXPECT_EQ(map.devicePath(1), QStringLiteral("/dev/pts/7"));
    EXPECT_EQ(map.devicePath(2), QStringLiteral("/dev/ttyUSB0")); // the empty line
    EXPECT_EQ(map.devicePath(3), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(map.devicePath(4), QStringLiteral("/dev/ttyS1")); // ttyS0 is taken already
}

TEST(PortMap, ResolvesComNamesAndPassesDevicePathsThrough) {
    const PortMap map = PortMap::fromLists({"/dev/pts/3"}, {});
    EXPECT_EQ(map.resolve(QStringLiteral("COM1")), QStringLiteral("/dev/pts/3"));
    EXPECT_EQ(map.resolve(QStringLiteral("com1")), QStringLiteral("/dev/pts/3"));
    EXPECT_EQ(map.resolve(QStringLiteral("/dev/ttyACM0")), QStringLiteral("/dev/ttyACM0"));
}

TEST(PortMap, DiscoversDevicesInStableOrder) {
    QTemporaryDir dev;
    // tty0 must be left out of the result. ttyS10 next to ttyS2 shows that numbers are compared by
    // value: a plain text sort would put ttyS10 first.
    for (const char* name : {"ttyS10", "ttyS2", "ttyACM0", "ttyUSB1", "ttyUSB0", "tty0"}) {
        QFile file(QDir(dev.path()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QStringList found = discoverSerialDevices(dev.path());
    QStringList names;
    for (const QString& path : found)
        names.append(QFileInfo(path).fileName());
    EXPECT_EQ(names, QStringList({"ttyUSB0", "ttyUSB1", "ttyACM0", "ttyS2", "ttyS10"}));
}

TEST(PortMap, ReadsPortsFileFromTheApplicationFolder) {
    QTemporaryDir app;
    QFile file(QDir(app.path()).filePath(QStringLiteral("ports.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // With CRLF line ends, the paths must come back without the carriage return.
    file.write("/dev/pts/4\r\n/dev/pts/5\r\n");
    file.close();
    // An empty device folder supplies no defaults, so number 3 stays open.
    QTemporaryDir emptyDev;
    const PortMap map = PortMap::load(app.path(), emptyDev.path());
    EXPECT_EQ(map.devicePath(1), QStringLiteral("/dev/pts/4"));
    EXPECT_EQ(map.devicePath(2), QStringLiteral("/dev/pts/5"));
    EXPECT_TRUE(map.devicePath(3).isEmpty());
}
