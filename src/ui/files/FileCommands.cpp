#include "files/FileCommands.h"

#include "shell/frmmdi.h"

namespace korvalo {

void openCommand(frmmdi&) {}

void saveCommand(frmmdi&) {}

} // namespace korvalo
