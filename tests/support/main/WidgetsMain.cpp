// Window tests run headless: a QApplication on the offscreen platform, then GoogleTest.
#include "support/main/TestEnvironment.h"

#include "render/text/Fonts.h"

#include <QApplication>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

int main(int argc, char* argv[]) {
    korvalo::testing::useOffscreenPlatform();
    const QTemporaryDir xdg;
    korvalo::testing::isolateFromUserSettings(xdg);
    QApplication app(argc, argv);
    // The windows' font, as the application sets it.
    QApplication::setFont(korvalo::text::screenFont(QApplication::font()));
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
