// Tests of the core (and of the programs it runs) need no display: a QCoreApplication gives
// them the event loop and the program folder, then GoogleTest runs.
#include "support/main/TestEnvironment.h"

#include <QCoreApplication>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

int main(int argc, char* argv[]) {
    const QTemporaryDir xdg;
    korvalo::testing::isolateFromUserSettings(xdg);
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
