#include "realtime/RealtimeCommands.h"

#include "shell/frmmdi.h"

namespace korvalo {

void recordCommand(frmmdi&) {}

} // namespace korvalo
