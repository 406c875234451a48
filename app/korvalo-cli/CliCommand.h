#pragma once

#include <QStringList>

#include <functional>

namespace korvalo::cli {

// Exit statuses of every subcommand.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// One subcommand of korvalo-cli. Each lives in its own source file and registers itself with a
// static CliRegistration, so adding a subcommand touches no other file.
struct CliCommand {
    const char* name;
    const char* usage;                               // one or more lines, without the program name
    std::function<int(const QStringList& args)> run; // args after the subcommand's name
};

class CliRegistration {
public:
    explicit CliRegistration(CliCommand command);
};

const std::vector<CliCommand>& registeredCommands();

// Prints the usage text of every subcommand to standard error.
void printUsage();

} // namespace korvalo::cli
