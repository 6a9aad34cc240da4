#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <unistd.h>

#include "Startup.h"

int main(int argc, char** argv) {
    // The windows need no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    // A modal box that no test closes would wait for a user for ever.
    std::thread([] {
        std::this_thread::sleep_for(std::chrono::minutes(2));
        std::fputs("ui_tests: still running after two minutes, a window is probably waiting for input\n", stderr);
        _exit(3);
    }).detach();
    tarvisco::TApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
