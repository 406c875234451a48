// Test programs run headless: a QApplication on the offscreen platform, then GoogleTest.
#include "render/text/Fonts.h"

#include <QApplication>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The windows' font, as the application sets it.
    QApplication::setFont(korvalo::text::textFont(korvalo::text::kScreenPointSize));
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
