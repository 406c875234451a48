#pragma once

#include <QIcon>
#include <QString>

namespace korvalo {

// The toolbar's and the chart buttons' pictures, drawn in code so the application needs no
// image files. key is the command's key in the menu ("open", "link", ..., "in", "out", "limit",
// "setdisplaytime"); an unknown key gives an empty picture.
QIcon toolbarIcon(const QString& key);

// The application's own icon (a small recorder with a curve).
QIcon applicationIcon();

} // namespace korvalo
