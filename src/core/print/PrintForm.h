#pragma once

// Which printout the Print Set choices ask for. Only one option can be chosen in the dialog,
// but the fields are separate: when several are set, the release report wins, then the
// analysis, the graph, and the sheet.

#include "core/state/UserTypes.h"

#include <QString>

namespace korvalo::print {

enum class PrintForm { Sheet, Graph, Analysis, Release };

PrintForm chosenPrintForm(const UserRecord& data);

// The form's name in audit entries: "sheet", "graph", "analysis", "release".
QString printFormName(PrintForm form);

} // namespace korvalo::print
