#pragma once

#include <array>
#include <optional>

namespace korvalo {

// Commands whose availability the main window tracks. A menu item and its toolbar button share
// one entry, so they always change together.
enum class Command {
    Open,
    Close,
    Save,
    Outputs,
    PrintView,
    PrintData,
    Quit,
    Link,
    Unlink,
    Record,
    Read,
    ZoomIn,
    ZoomOut,
    Limit,
    SetDisplayTime,
    Realtime,
    History,
    HelpContents,
    About,
};
inline constexpr int kCommandCount = static_cast<int>(Command::About) + 1;

// Events that change command availability.
enum class CommandEvent {
    Startup,
    LinkSucceeded,
    Unlink,
    ReadDataSucceeded,
    OpenSucceeded,
    OpenFailed,
    Close,
};

// The command-state table: for an event, what each command becomes (nothing = unchanged).
std::optional<bool> commandStateFor(CommandEvent event, Command command);

// Current availability of every command, starting from the start-up column.
class CommandStates {
public:
    CommandStates();
    void apply(CommandEvent event);
    bool enabled(Command command) const { return m_enabled[static_cast<int>(command)]; }

private:
    std::array<bool, kCommandCount> m_enabled{};
};

} // namespace korvalo
