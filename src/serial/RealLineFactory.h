#pragma once

#include "core/link/LinkSession.h"
#include "serial/PortLockFile.h"

namespace korvalo {

// Opens real serial ports (QtSerialLine); a port that cannot be opened reports the device, the
// system's reason, whether access was refused and who holds it (lock files in places).
LinkSession::LineFactory realLineFactory(PortLockPlaces places = PortLockPlaces::system());

} // namespace korvalo
