#include <gtest/gtest.h>

#include "Startup.h"

int main(int argc, char** argv) {
    // The windows need no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    tarvisco::TApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
