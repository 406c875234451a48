// The notes of "Select Port" say what the system knows of each device: the adapter's maker,
// product and serial number, and its stable /dev/serial/by-id name on a line of its own.
#include "core/link/PortMap.h"
#include "core/state/UserTypes.h"
#include "ui/link/frmport.h"

#include <QDir>
#include <QLabel>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace korvalo {
namespace {

QString note(const frmport& dialog, int k) {
    auto* label = dialog.findChild<QLabel*>(QStringLiteral("PortDevice(%1)").arg(k));
    return label ? label->text() : QStringLiteral("<missing>");
}

TEST(PortDialogFacts, NotesNameTheAdapterAndItsStableName) {
    resetUser();
    const PortMap ports = PortMap::fromLists({}, {"/dev/ttyUSB0", "/dev/ttyS0", "/dev/pts/4"});
    const QString byId = QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K-if00");
    QStringList asked;
    frmport dialog(ports, nullptr, [&](const QString& path) {
        asked << path;
        if (path == QLatin1String("/dev/ttyUSB0"))
            return PortFacts{"FTDI", "FT232R USB UART", "A10K", byId};
        if (path == QLatin1String("/dev/ttyS0"))
            return PortFacts{"", "", "", ""};
        return PortFacts{"", "Pseudo", "", ""};
    });
    EXPECT_EQ(note(dialog, 0),
              QStringLiteral("/dev/ttyUSB0  FTDI FT232R USB UART, serial A10K\n") + byId);
    EXPECT_EQ(note(dialog, 1), QStringLiteral("/dev/ttyS0")); // nothing known: the path alone
    EXPECT_EQ(note(dialog, 2), QStringLiteral("/dev/pts/4  Pseudo"));
    // A COM number without a device is not looked up.
    EXPECT_EQ(note(dialog, 3), QStringLiteral("no device"));
    EXPECT_EQ(asked, QStringList({"/dev/ttyUSB0", "/dev/ttyS0", "/dev/pts/4"}));
    // For a look at the dialog: KORVALO_SCREENSHOT_DIR=/tmp/shots build/bin/test_ui_link
    if (const QString folder = qEnvironmentVariable("KORVALO_SCREENSHOT_DIR"); !folder.isEmpty()) {
        dialog.show();
        dialog.grab().save(QDir(folder).filePath(QStringLiteral("select-port-facts.png")));
    }
    // The captions stay as they are.
    EXPECT_EQ(dialog.option(0)->text(), QStringLiteral("Comm 1"));
}

} // namespace
} // namespace korvalo
