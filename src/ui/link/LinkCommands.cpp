#include "link/LinkCommands.h"

#include "shell/frmmdi.h"

namespace korvalo {

void linkCommand(frmmdi&) {}

void unlinkCommand(frmmdi&) {}

void shutdownLink(frmmdi&) {}

} // namespace korvalo
