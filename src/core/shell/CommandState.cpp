/*
 * Keeps the enabled state of each command as events arrive. A constant table gives the effect of
 * an event on a command, commandStateFor looks up one cell, and CommandStates::apply runs that
 * lookup over all commands and stores only the definite answers. The state therefore depends on
 * the events so far, not just on the last one.
 */
#include "core/shell/CommandState.h"

namespace korvalo {

namespace {

// One row per command; columns in CommandEvent order. 'E' enabled, 'D' disabled, '.' unchanged.
struct Row {
    Command command;
    const char* columns; // Startup, Link, Unlink, Read, OpenOk, OpenFailed, Close
};

constexpr Row kTable[] = {
    {Command::Open, "E......"},           {Command::Close, "E......"},
    {Command::Save, "D..EEDD"},           {Command::Outputs, "D..EEDD"},
    {Command::PrintView, "D..EEDD"},      {Command::PrintData, "D..EEDD"},
    {Command::Quit, "E......"},           {Command::Link, "EDE...."},
    {Command::Unlink, "DED...."},         {Command::Record, "DED...."},
    {Command::Read, "DED...."},           {Command::ZoomIn, "E......"},
    {Command::ZoomOut, "E......"},        {Command::Limit, "E..EEDD"},
    {Command::SetDisplayTime, "E..EEDD"}, {Command::Realtime, "DED...."},
    {Command::History, "D..EEDD"},        {Command::HelpContents, "E......"},
    {Command::About, "E......"},
};
static_assert(std::size(kTable) == kCommandCount, "every command has a row");

} // namespace

std::optional<bool> commandStateFor(CommandEvent event, Command command) {
    for (const Row& row : kTable) {
        if (row.command != command)
            continue;
        const char cell = row.columns[static_cast<int>(event)];
        if (cell == 'E')
            return true;
        if (cell == 'D')
            return false;
        return std::nullopt;
    }
    return std::nullopt;
}

CommandStates::CommandStates() {
    // Every row has 'E' or 'D' in the start-up column, so no command is left at the array's
    // initial value.
    apply(CommandEvent::Startup);
}

void CommandStates::apply(CommandEvent event) {
    for (int i = 0; i < kCommandCount; ++i) {
        // Tests whether there is an answer, not what it is: a "disabled" result is stored too,
        // while "unchanged" leaves the entry alone.
        if (const auto state = commandStateFor(event, static_cast<Command>(i)))
            m_enabled[i] = *state;
    }
}

} // namespace korvalo
