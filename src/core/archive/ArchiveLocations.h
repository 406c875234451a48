#pragma once

// Where the archive looks for its files.

#include <QString>

namespace korvalo {

// The per-user data folder: $XDG_DATA_HOME/korvalo (default ~/.local/share/korvalo), also
// when the program runs from its build folder, so that every build and every installed copy
// of one user shares one archive.
QString archiveDataFolder();

// The default embedded archive: korvalo-archive.sqlite in the data folder.
QString defaultArchivePath();

// The first archive.conf found in the program's configuration search path; empty when none.
QString archiveConfigFile();

} // namespace korvalo
