#pragma once

#include <QString>
#include <QStringList>

namespace korvalo::cli {

// A helper program of korvalo-cli (such as korvalo-print): beside korvalo-cli in the build, in
// libexec/korvalo once installed. Empty when neither holds an executable of the name.
QString helperProgram(const QString& name);

// Runs the helper with arguments, its output and errors going straight to ours; returns its
// exit status, or 1 with a message when it cannot be started or crashes.
int runHelper(const QString& name, const QStringList& arguments);

} // namespace korvalo::cli
