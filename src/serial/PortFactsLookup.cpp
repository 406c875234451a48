/*
 * Finds a serial device among the ports Qt lists and copies its description, adding the stable
 * name for the same path.
 */
#include "serial/PortFactsLookup.h"

#include <QFileInfo>
#include <QSerialPortInfo>

namespace korvalo {

PortFacts lookUpPortFacts(const QString& devicePath) {
    PortFacts facts;
    if (devicePath.isEmpty())
        return facts;
    // Resolves a link to the device it points to, the form Qt lists. The result is empty for a
    // path that does not exist, so the path as given is compared too.
    const QString device = QFileInfo(devicePath).canonicalFilePath();
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts()) {
        if (port.systemLocation() != device && port.systemLocation() != devicePath)
            continue;
        facts.manufacturer = port.manufacturer();
        facts.product = port.description();
        facts.serialNumber = port.serialNumber();
        break;
    }
    facts.stableName = stableSerialName(devicePath);
    return facts;
}

} // namespace korvalo
