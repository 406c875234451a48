#pragma once

// Where the archive looks for its files. Each is one call, so the program-wide configuration
// search order can take over without touching the archive's callers.

#include <QString>

namespace korvalo {

// The per-user data folder: $XDG_DATA_HOME/korvalo (default ~/.local/share/korvalo).
QString archiveDataFolder();

// The default embedded archive: korvalo-archive.sqlite in the data folder.
QString defaultArchivePath();

// The first archive.conf found in the configuration search path: the program's folder, then
// $XDG_CONFIG_HOME/korvalo and each of $XDG_CONFIG_DIRS/korvalo. Empty when there is none.
QString archiveConfigFile();

} // namespace korvalo
