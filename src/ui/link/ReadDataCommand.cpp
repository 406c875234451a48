#include "link/ReadDataCommand.h"

#include "shell/frmmdi.h"

namespace korvalo {

void readCommand(frmmdi&) {}

} // namespace korvalo
