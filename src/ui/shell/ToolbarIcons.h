#pragma once

#include <QIcon>
#include <QString>

namespace korvalo {

// The toolbar's pictures, drawn in code so the application needs no image files. key is the
// button's key ("open", "link", ...).
QIcon toolbarIcon(const QString& key);

// The application's own icon: the installed theme icon org.korvalo.Korvalo, else the same
// pictures built into the program.
QIcon applicationIcon();

} // namespace korvalo
