// Test programs run headless: a QApplication on the offscreen platform, then GoogleTest.
#include "render/text/Fonts.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Configuration and data are searched in the XDG folders too: point them at an empty
    // folder, so that what the user has in ~/.config or /etc/xdg never changes a test. The
    // programs the tests start inherit it.
    const QTemporaryDir xdg;
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME"})
        qputenv(variable, (xdg.path() + QLatin1Char('/') + QLatin1String(variable)).toUtf8());
    // So each test program has an archive of its own, in its own data folder.
    qunsetenv("KORVALO_ARCHIVE");
    QApplication app(argc, argv);
    // The windows' font, as the application sets it.
    QApplication::setFont(korvalo::text::textFont(korvalo::text::kScreenPointSize));
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
