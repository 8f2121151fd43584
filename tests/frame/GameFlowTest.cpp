// From the main menu into a level and back, through the real scene files and their buttons.
#include <gtest/gtest.h>

#include "level/GameCntroller.h"
#include "menus/MainMenu.h"
#include "platform/audio/AudioSource.h"
#include "support/SceneDriver.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

TEST(GameFlow, MenuToLevelSelectionToLoadingToTheLevelWithTheMusicComingAlong) {
    MainMenu::isActiveCanvas = 0;
    GameWorld game;
    Engine& engine = *game.engine;
    engine.loadSceneNow("MainMenu");
    engine.runFrames(2);
    ASSERT_TRUE(objectAt(engine, "Consent")->activeInHierarchy());  // first run: consent asked
    press(engine, "Consent/Window/Yes");
    ASSERT_TRUE(objectAt(engine, "RewardedPanel")->activeInHierarchy());  // the greeting
    press(engine, "RewardedPanel/Window/Close");
    press(engine, "MenuCanvas/PlayButton");
    engine.runFrame();
    ASSERT_EQ(engine.sceneName(), "LevelSelection");

    engine.runFrame();
    EXPECT_FALSE(objectAt(engine, "LevelCanvas/Level1/Lock")->activeSelf());  // level 1 is open
    EXPECT_TRUE(objectAt(engine, "LevelCanvas/Level2/Lock")->activeSelf());
    press(engine, "LevelCanvas/Level1");
    engine.runSeconds(1.6);
    ASSERT_EQ(engine.sceneName(), "LoadingScreen");
    engine.runSeconds(125.0 / 60.0 + 1.1);
    ASSERT_EQ(engine.sceneName(), "MainScene");

    Object* music = engine.find("MusicManager");
    ASSERT_NE(music, nullptr);
    engine.runFrames(2);
    EXPECT_EQ(GameCntroller::ins->musicGame.get(), music);
    EXPECT_FLOAT_EQ(music->getComponent<AudioSource>()->volume(), 0.55f);  // controls on at start
    engine.runSeconds(1.1);
    EXPECT_FLOAT_EQ(music->getComponent<AudioSource>()->volume(), 0.0f);  // start panel up

    press(engine, "HUD/PauseButton");
    press(engine, "Panels/PausePanel/Window/HomeButton");
    engine.runFrame();
    EXPECT_EQ(engine.sceneName(), "MainMenu");
    EXPECT_EQ(engine.find("MusicManager") != music, true);  // the old music went; the menu has its own
    engine.runFrame();
    EXPECT_FALSE(objectAt(engine, "Consent")->activeInHierarchy());        // answered before
    EXPECT_FALSE(objectAt(engine, "RewardedPanel")->activeInHierarchy());  // greeted once per run
    MainMenu::isActiveCanvas = 0;
}

}  // namespace
}  // namespace vel::test
