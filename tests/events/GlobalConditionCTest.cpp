/*
 * Checks that the static event flags and variables start cleared and keep their values when one
 * scene replaces another.
 */
#include <gtest/gtest.h>

#include "events/GlobalConditionC.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

TEST(GlobalEventState, StartsClearAndSurvivesSceneLoads) {
    GlobalConditionC::resetAll();
    EXPECT_FALSE(GlobalConditionC::freezeAll || GlobalConditionC::freezePlayer ||
                 GlobalConditionC::interacting || GlobalConditionC::freezeCam);
    for (int v : GlobalConditionC::eventVar) EXPECT_EQ(v, 0);

    GameWorld game;
    game->loadSceneNow("MainScene");
    GlobalConditionC::freezeAll = true;
    GlobalConditionC::eventVar[19] = 4;
    // This load is carried out by the next frame, unlike loadSceneNow above.
    game->loadScene("MainMenu");
    game->runFrame();
    EXPECT_EQ(game->sceneName(), "MainMenu");
    EXPECT_TRUE(GlobalConditionC::freezeAll);
    EXPECT_EQ(GlobalConditionC::eventVar[19], 4);
    // No fixture cleans up here, so static values left set would leak into later tests.
    GlobalConditionC::resetAll();
}

}  // namespace
}  // namespace vel::test
