#pragma once

#include <QStringList>

namespace korvalo::cli {

// Runs the command line after the program's name: the program's own options (--help,
// --version), "help [COMMAND]", or a subcommand with its options. Returns the exit status.
int dispatch(const QStringList& args);

} // namespace korvalo::cli
