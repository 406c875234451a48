#include "files/ExportCommand.h"

#include "shell/frmmdi.h"

namespace korvalo {

void outputsCommand(frmmdi&) {}

} // namespace korvalo
