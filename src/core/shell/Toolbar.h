#pragma once

#include "core/shell/CommandState.h"

#include <QString>

#include <optional>

namespace korvalo {

inline constexpr int kToolbarPositions = 15;
// Positions 14 and 15 exist for the dispatch but are never shown.
inline constexpr int kFirstHiddenToolbarPosition = 14;

struct ToolbarButton {
    const char* key;  // nullptr for a separator
    const char* text; // caption, description and tooltip alike
    std::optional<Command> command;
};

// The button at a 1-based position (separators counted). Other windows enable buttons by
// position, so positions are fixed.
const ToolbarButton& toolbarButton(int position);

// The command a click on a button with this key runs: keys are compared in a fixed order and the
// first match wins; an unknown key runs nothing.
std::optional<Command> toolbarCommand(const QString& key);

} // namespace korvalo
