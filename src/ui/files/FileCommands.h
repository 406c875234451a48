#pragma once

#include <QString>

namespace korvalo {

class frmmdi;

// File menu commands on the dataset: Open and Save of data files.
void openCommand(frmmdi& main);
void saveCommand(frmmdi& main);

// "korvalo FILE.vrd": opens that exact path (no extension rule: a file manager hands over the
// file's real name) through the reader, messages, command states and window of Open. A missing
// file shows "File Lose", an unreadable one "File Read Error"; both leave the window as it is.
void openFileAtStartup(frmmdi& main, const QString& path);

} // namespace korvalo
