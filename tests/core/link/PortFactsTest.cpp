// What the port dialog and korvalo-cli ports say of a device beyond its path.
#include "core/link/PortFacts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace korvalo {
namespace {

// Checks how the known details of a device are joined into one line of text, and how a device path
// is traced back to the link that points at it. The second part works in a temporary folder laid
// out like /dev on Linux, where empty files act as devices and links under serial/by-id lead to
// them. No hardware is needed, and the folder is built anew for each test.
TEST(PortFacts, SummaryNamesWhatIsKnown) {
    // Missing parts leave no stray spaces or commas behind. In the last row the maker is a single
    // blank, which counts as unknown, and the link path is not shown, so the summary is empty.
    const struct {
        PortFacts facts;
        const char* summary;
    } cases[] = {
        {{"FTDI", "FT232R USB UART", "A10K1234", {}}, "FTDI FT232R USB UART, serial A10K1234"},
        // A product that starts with its maker's name does not repeat it.
        {{"Prolific", "Prolific USB-Serial Controller", "", {}}, "Prolific USB-Serial Controller"},
        {{"", "USB Serial", "", {}}, "USB Serial"},
        {{"", "", "0001", {}}, "serial 0001"},
        {{" ", "", "", "/dev/serial/by-id/x"}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(portFactsSummary(c.facts), QString::fromLatin1(c.summary)) << c.summary;
}

class StableNameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(m_byId));
        for (const char* name : {"ttyUSB0", "ttyUSB1"}) {
            QFile device(QDir(m_root.path()).filePath(QString::fromLatin1(name)));
            // Opening for writing is enough to create the empty file.
            ASSERT_TRUE(device.open(QIODevice::WriteOnly));
        }
        // The links are crossed over against the order of the devices, so a lookup that just took
        // the first entry would be caught.
        link("usb-FTDI_FT232R_USB_UART_A10K1234-if00-port0", "ttyUSB1");
        link("usb-Prolific_Technology_Inc._USB-Serial_Controller-if00-port0", "ttyUSB0");
    }

    void link(const char* name, const char* device) {
        // The target is relative to the folder of the link: two levels up from serial/by-id is the
        // temporary root.
        ASSERT_TRUE(QFile::link(QStringLiteral("../../") + QString::fromLatin1(device),
                                QDir(m_byId).filePath(QString::fromLatin1(name))));
    }

    QString device(const char* name) const {
        return QDir(m_root.path()).filePath(QString::fromLatin1(name));
    }

    QTemporaryDir m_root;
    // Built from m_root, which therefore has to stay declared above it, as members are initialised
    // in order of declaration.
    QString m_byId = QDir(m_root.path()).filePath(QStringLiteral("serial/by-id"));
};

TEST_F(StableNameTest, FindsTheLinkThatPointsAtTheDevice) {
    EXPECT_EQ(
        stableSerialName(device("ttyUSB1"), m_byId),
        QDir(m_byId).filePath(QStringLiteral("usb-FTDI_FT232R_USB_UART_A10K1234-if00-port0")));
    EXPECT_EQ(stableSerialName(device("ttyUSB0"), m_byId),
              QDir(m_byId).filePath(
                  QStringLiteral("usb-Prolific_Technology_Inc._USB-Serial_Controller-if00-port0")));
}

TEST_F(StableNameTest, NoLinkNoFolderOrNoDeviceGiveNoName) {
    // This device exists but has no link, unlike ttyACM9 below, which does not exist at all. Both
    // give an empty name.
    QFile other(device("ttyS0"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    EXPECT_TRUE(stableSerialName(device("ttyS0"), m_byId).isEmpty());
    EXPECT_TRUE(stableSerialName(device("ttyUSB1"), device("no-such-folder")).isEmpty());
    EXPECT_TRUE(stableSerialName(device("ttyACM9"), m_byId).isEmpty());
    EXPECT_TRUE(stableSerialName(QString(), m_byId).isEmpty());
}

TEST_F(StableNameTest, AStableNameNamesItself) {
    const QString name =
        QDir(m_byId).filePath(QStringLiteral("usb-FTDI_FT232R_USB_UART_A10K1234-if00-port0"));
    // The argument is itself a link here, and the answer must be that same path, not the device
    // behind it.
    EXPECT_EQ(stableSerialName(name, m_byId), name);
}

} // namespace
} // namespace korvalo
