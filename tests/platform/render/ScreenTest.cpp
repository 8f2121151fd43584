/*
 * Checks the window size a game starts with, how a request for another size changes it, and what
 * an impossible size turns into.
 */
#include <gtest/gtest.h>

#include "platform/render/Screen.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

TEST(Screen, StartsAt1280By720AndTakesTheResolutionTheGameAsksFor) {
    TestWorld world;
    Screen& screen = Screen::of(*world);
    EXPECT_EQ(screen.width(), 1280);
    EXPECT_EQ(screen.height(), 720);
    EXPECT_FALSE(screen.fullScreen());
    const long long before = screen.revision();

    const Resolution display = screen.currentResolution();
    screen.setResolution(display.width, display.height, true);
    EXPECT_EQ(screen.size(), glm::vec2(1920, 1080));
    EXPECT_TRUE(screen.fullScreen());
    screen.setResolution(1280, 720, false);
    EXPECT_EQ(screen.size(), glm::vec2(1280, 720));
    // Two requests were made since the count was taken, and each must raise it by one.
    EXPECT_EQ(screen.revision(), before + 2);

    LogCapture log;
    screen.setResolution(0, -5, false);
    // Each side is held to at least 1, and the error quotes the numbers as they were asked for.
    EXPECT_EQ(screen.size(), glm::vec2(1, 1));
    EXPECT_TRUE(log.contains("0 x -5", LogLevel::Error));
}

}  // namespace
}  // namespace vel::test
