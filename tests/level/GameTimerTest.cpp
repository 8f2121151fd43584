/*
 * Steps the level countdown frame by frame and checks the clock text, the borrow from the minutes,
 * the timeout and the stopped state. Each test sets the minutes and seconds directly, then
 * collects the text shown after each frame. The timeout test also needs a GameCntroller, since the
 * timer reports the failure to it.
 */
#include <gtest/gtest.h>

#include "level/GameCntroller.h"
#include "level/GameTimer.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

struct Countdown : ::testing::Test {
    TestWorld world;
    Engine& engine = *world;
    // Members are initialised in the order they are declared: the timer's lambda uses both the
    // engine and this text, so it has to come after them.
    Text* text = engine.createObject("Time")->addComponent<Text>();
    GameTimer* timer = [this] {
        auto* t = engine.createObject("Timer")->addComponent<GameTimer>();
        t->_timetext = text;
        return t;
    }();

    std::vector<std::string> frames(int n) {
        std::vector<std::string> shown;
        for (int i = 0; i < n; ++i) {
            engine.runFrame();
            shown.push_back(text->text);
        }
        return shown;
    }
};

TEST_F(Countdown, ShowsMinutesAndSecondsAndBorrowsAMinuteThroughSixtyOne) {
    timer->gameInMinutes = 1;
    timer->SecondsGame = 5.0f;
    auto shown = frames(5 * 60);
    // The first frame already takes 1/60 s off: 5 - 0.017 = 4.983 shows as 4. After 61 frames
    // 3.983 is left, which shows as 3.
    EXPECT_EQ(shown.front(), "01:04");
    EXPECT_EQ(shown[60], "01:03");
    // The borrow: the frame the seconds drop below 1 shows 00:61, then 00:60, 00:59...
    auto borrow = std::find(shown.begin(), shown.end(), "00:61");
    // The neighbours are read through this iterator below, so the test must stop if the text was
    // not found.
    ASSERT_NE(borrow, shown.end());
    EXPECT_EQ(*(borrow - 1), "01:01");
    EXPECT_EQ(*(borrow + 1), "00:60");
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "00:61"), 1);
    EXPECT_EQ(timer->gameInMinutes, 0);
}

TEST_F(Countdown, ReportsTheTimeOutOnceAndStandsStill) {
    engine.createObject("Level")->addComponent<GameCntroller>();
    engine.runFrames(61);  // past the controller's start-panel second, which stops the countdown
    timer->isstopTime = false;
    timer->gameInMinutes = 0;
    timer->SecondsGame = 3.0f;
    // From 3.0 the clock nears 2.0 at the 60th frame; the rounding of the 1/60 steps decides
    // whether it stops on 00:02 or 00:01.
    auto shown = frames(120);
    EXPECT_TRUE(timer->isstopTime);
    EXPECT_TRUE(GameCntroller::ins->levelCompleted);  // the failure sequence started
    EXPECT_TRUE(shown.back() == "00:02" || shown.back() == "00:01") << shown.back();
    EXPECT_GT(timer->SecondsGame, 1.0f);
    EXPECT_LE(timer->SecondsGame, 2.0f);
}

TEST_F(Countdown, StoppedCountdownKeepsItsTimeAndSetTimerChangesOnlyMinutes) {
    timer->gameInMinutes = 2;
    timer->SecondsGame = 45.3f;
    timer->isstopTime = true;
    auto shown = frames(90);
    EXPECT_EQ(shown.back(), "02:45");
    EXPECT_FLOAT_EQ(timer->SecondsGame, 45.3f);
    timer->SetTimer(3);
    EXPECT_EQ(timer->gameInMinutes, 3);
    EXPECT_FLOAT_EQ(timer->SecondsGame, 45.3f);
    timer->gameInMinutes = 0;
    timer->SecondsGame = 5.9f;
    // Fractions are cut, not rounded: 5.9 shows as 05. The text also follows the fields while the
    // countdown is stopped.
    EXPECT_EQ(frames(1).back(), "00:05");
}

}  // namespace
}  // namespace vel::test
