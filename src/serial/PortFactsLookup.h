#pragma once

#include "core/link/PortFacts.h"

namespace korvalo {

// What QSerialPortInfo and /dev/serial/by-id know of the device at devicePath (a device path
// or a link to one); empty facts for a device the system does not list.
PortFacts lookUpPortFacts(const QString& devicePath);

} // namespace korvalo
