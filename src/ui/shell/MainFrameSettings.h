#pragma once

// The main window's frame kept between runs in an INI file (window.conf in the user's
// configuration folder): [MainWindow] x, y, width, height and maximized.

#include "core/shell/MainFrame.h"

#include <QString>

#include <optional>

class QMainWindow;

namespace korvalo {

// The file the desktop keeps the frame in: window.conf in ConfigLocations::userConfigFolder().
QString defaultMainFrameFile();

// The frame saved in file; nullopt when there is none (or it is incomplete).
std::optional<MainFrame> readMainFrame(const QString& file);
// Saves the frame; false when the file cannot be written (the frame is then not remembered).
bool writeMainFrame(const QString& file, const MainFrame& frame);

// Gives window the frame it opens with (openingFrame over the screens there are).
void applyOpeningFrame(QMainWindow& window, const std::optional<MainFrame>& saved);
// The window's frame as it is now: its normal geometry, and whether it is maximised.
MainFrame currentMainFrame(const QMainWindow& window);

} // namespace korvalo
