// Drawing tests need fonts and a paint device but no widgets: a QGuiApplication on the
// offscreen platform, then GoogleTest.
#include "support/main/TestEnvironment.h"

#include "render/text/Fonts.h"

#include <QGuiApplication>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

int main(int argc, char* argv[]) {
    korvalo::testing::useOffscreenPlatform();
    const QTemporaryDir xdg;
    korvalo::testing::isolateFromUserSettings(xdg);
    QGuiApplication app(argc, argv);
    // The windows' font, as the application sets it.
    QGuiApplication::setFont(korvalo::text::textFont(korvalo::text::kScreenPointSize));
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
