/*
 * Holds the toolbar as one fixed table that serves both lookups: by 1-based position for showing
 * and enabling buttons, and by key for turning a click into a command. Neither lookup changes any
 * state, and input that matches nothing gives an empty result.
 */
#include "core/shell/Toolbar.h"

namespace korvalo {

namespace {

const ToolbarButton kButtons[kToolbarPositions] = {
    {nullptr, "", std::nullopt},
    {"open", "Open File", Command::Open},
    {"save", "Save File", Command::Save},
    {"outputs", "Save As", Command::Outputs},
    {"prints", "Print", Command::PrintView}, // the preview, not Print
    {nullptr, "", std::nullopt},
    {"link", "Link", Command::Link},
    {"unlink", "Unlink", Command::Unlink},
    {"identity", "Record Set", Command::Record},
    {"read", "Read Data", Command::Read},
    {nullptr, "", std::nullopt},
    {"history", "Historical Data", Command::History},
    {"realtime", "Real-time Data", Command::Realtime},
    {nullptr, "", std::nullopt},
    {"about", "About", Command::About},
};

const char* const kDispatchOrder[] = {"open",     "save", "outputs", "prints",   "link", "unlink",
                                      "identity", "read", "history", "realtime", "about"};

} // namespace

const ToolbarButton& toolbarButton(int position) {
    static const ToolbarButton none{nullptr, "", std::nullopt};
    if (position < 1 || position > kToolbarPositions)
        return none;
    // Position 5 reads entry 4, the "prints" button; 0 and 16 were turned away above.
    return kButtons[position - 1];
}

std::optional<Command> toolbarCommand(const QString& key) {
    for (const char* known : kDispatchOrder) {
        if (key != QLatin1String(known))
            continue;
        for (const ToolbarButton& button : kButtons) {
            // Separators have a null key, so they are skipped before the comparison. A key must be
            // in both lists to run anything.
            if (button.key && key == QLatin1String(button.key))
                return button.command;
        }
    }
    return std::nullopt;
}

} // namespace korvalo
