#pragma once

#include <QIcon>
#include <QString>

namespace korvalo {

// The toolbar's pictures, drawn in code so the application needs no image files. key is the
// button's key ("open", "link", ...).
QIcon toolbarIcon(const QString& key);

// The application's own icon (a small recorder with a curve).
QIcon applicationIcon();

} // namespace korvalo
