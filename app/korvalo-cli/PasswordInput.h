#pragma once

// The signer's password read from standard input: one line piped in, or typed at the
// terminal with echo off.

#include <QByteArray>

#include <optional>

namespace korvalo::cli {

// Whether standard input is a terminal to prompt on.
bool inputIsTerminal();

// One line (its LF and a CR before it dropped); nothing at the end of input. On a terminal the
// prompt goes to standard error and the typing is not echoed.
std::optional<QByteArray> readPassword(const char* prompt);

} // namespace korvalo::cli
