#pragma once

#include "core/link/LinkSession.h"

namespace korvalo {

// Opens real serial ports (QtSerialLine); a port that cannot be opened reports the device, the
// system's reason and whether access was refused.
LinkSession::LineFactory realLineFactory();

} // namespace korvalo
