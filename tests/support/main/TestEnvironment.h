#pragma once

// What every test program sets before its application starts.

#include <QByteArray>
#include <QLatin1Char>
#include <QLatin1String>
#include <QTemporaryDir>

namespace korvalo::testing {

// Configuration and data are searched in the XDG folders too: point them into `xdg`, an empty
// folder, so that what the user has in ~/.config or /etc/xdg never changes a test. The
// programs the tests start inherit it. Each test program has an archive of its own, in its own
// data folder, whatever KORVALO_ARCHIVE the user set.
inline void isolateFromUserSettings(const QTemporaryDir& xdg) {
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME"})
        qputenv(variable, (xdg.path() + QLatin1Char('/') + QLatin1String(variable)).toUtf8());
    qunsetenv("KORVALO_ARCHIVE");
}

// Programs that draw or show windows run on the offscreen platform unless told otherwise.
inline void useOffscreenPlatform() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace korvalo::testing
