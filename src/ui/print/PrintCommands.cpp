#include "print/PrintCommands.h"

#include "shell/frmmdi.h"

namespace korvalo {

void printViewCommand(frmmdi&) {}

void printDataCommand(frmmdi&) {}

} // namespace korvalo
