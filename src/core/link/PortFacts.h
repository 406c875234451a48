#pragma once

#include <QString>

namespace korvalo {

// What the system knows of a serial device beyond its path: the adapter's maker, product and
// serial number (from the USB descriptors, empty for a built-in port or a pseudo-terminal) and
// its stable name under /dev/serial/by-id, which stays the same whichever socket the adapter
// is in and so is the name to put into ports.txt.
struct PortFacts {
    QString manufacturer;
    QString product;
    QString serialNumber;
    QString stableName;
};

// "FTDI FT232R USB UART, serial A10K1234": the maker, product and serial number that are
// known; empty when none is.
QString portFactsSummary(const PortFacts& facts);

// The link in byIdFolder that points at devicePath (compared as canonical paths); empty when
// there is none. A devicePath that is such a link already names itself.
QString stableSerialName(const QString& devicePath,
                         const QString& byIdFolder = QStringLiteral("/dev/serial/by-id"));

} // namespace korvalo
