// Whole level runs through the real gameplay scene, played through its buttons.
#include <gtest/gtest.h>

#include "combat/StatusC.h"
#include "events/GlobalConditionC.h"
#include "level/GameCntroller.h"
#include "level/GameTimer.h"
#include "platform/ui/Canvas.h"
#include "support/SceneDriver.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

constexpr int kFramesPerSecond = 60;

struct LevelRun : ::testing::Test {
    GameWorld game;
    Engine& engine = *game.engine;

    void startLevel(int level) {
        game.store.setInt("Levels", level);
        game.store.setInt("TotalScore", 300);
        engine.loadSceneNow("MainScene");
        engine.runFrames(kFramesPerSecond + 1);  // the start panel is up and the controls are off
        ASSERT_FALSE(controlsOn());
        press(engine, "Panels/StartPanel/Window/OkButton");
        ASSERT_TRUE(controlsOn());
    }
    bool controlsOn() {
        auto* hud = objectAt(engine, "HUD")->getComponent<Canvas>();
        return hud->enabled() && !GameTimer::ins->isstopTime;
    }
    bool shown(const std::string& path) { return objectAt(engine, path)->activeInHierarchy(); }
    static void kill(StatusC* status) {
        while (!status->isDead()) status->OnDamage(50, 0);  // hit after hit, as a fight would
    }
    void kill(const std::string& path) {
        Object* o = objectAt(engine, path);
        ASSERT_NE(o, nullptr) << path;
        kill(o->getComponent<StatusC>());
    }
    // Creatures take their kind's name when they come alive, so copies share a name.
    void killKind(const std::string& level, const std::string& kind, int count) {
        for (StatusC* s : objectAt(engine, level)->getComponentsInChildren<StatusC>())
            if (count > 0 && s->characterName == kind && !s->isDead()) {
                kill(s);
                --count;
            }
        ASSERT_EQ(count, 0) << "not enough " << kind;
    }
    // Runs frames until `path` is shown; returns how many it took, or -1.
    int framesUntilShown(const std::string& path, int limit) {
        for (int i = 1; i <= limit; ++i) {
            engine.runFrame();
            if (shown(path)) return i;
        }
        return -1;
    }
};

TEST_F(LevelRun, MeetingTheQuestShowsSuccessAndNextLeadsToTheNextLevel) {
    startLevel(0);
    EXPECT_TRUE(shown("Level1"));
    EXPECT_FALSE(shown("Level2"));
    EXPECT_EQ(textAt(engine, "HUD/Mission/Counter1"), "0 / 2");
    killKind("Level1", "Deer", 2);
    engine.runFrame();
    EXPECT_EQ(textAt(engine, "HUD/Mission/Counter1"), "2 / 2");
    EXPECT_EQ(textAt(engine, "HUD/Mission/Counter2"), "0 / 1");
    EXPECT_FALSE(GameCntroller::ins->levelCompleted);

    kill("Level1/Rabbit");
    engine.runFrame();  // the mission sees the kill and reports it
    EXPECT_TRUE(GameCntroller::ins->levelCompleted);
    EXPECT_EQ(game.store.getInt("TotalScore"), 1500);
    EXPECT_EQ(textAt(engine, "Panels/SuccessPanel/Window/Score"), "1500");
    EXPECT_FALSE(controlsOn());
    EXPECT_EQ(framesUntilShown("Panels/SuccessPanel", 400), 150);  // 2.5 s

    press(engine, "Panels/SuccessPanel/Window/NextButton");
    engine.runFrame();
    EXPECT_EQ(engine.sceneName(), "LevelSelection");
    EXPECT_EQ(game.store.getInt("Levels"), 1);
    EXPECT_EQ(game.store.getInt("TotalScore"), 1500);
}

TEST_F(LevelRun, RunningOutOfTimeFailsTheLevelWithTheScoreUnchanged) {
    startLevel(1);
    GlobalConditionC::freezeAll = true;  // the monsters hold still: only the clock ends this run
    EXPECT_TRUE(shown("Level2"));
    int frames = framesUntilShown("Panels/FailPanel", 3 * 60 * kFramesPerSecond + 400);
    ASSERT_GT(frames, 0);
    const std::string clock = textAt(engine, "Clock/Time");
    EXPECT_TRUE(clock == "00:02" || clock == "00:01") << clock;
    engine.runFrames(60);
    EXPECT_EQ(textAt(engine, "Clock/Time"), clock);  // the countdown stands still
    EXPECT_EQ(textAt(engine, "Panels/FailPanel/Window/Score"), "300");
    EXPECT_EQ(game.store.getInt("TotalScore"), 300);
    EXPECT_FALSE(shown("Panels/SuccessPanel"));

    press(engine, "Panels/FailPanel/Window/RestartButton");
    engine.runFrame();
    EXPECT_EQ(engine.sceneName(), "MainScene");
    EXPECT_EQ(game.store.getInt("Levels"), 1);
    GlobalConditionC::resetAll();
}

TEST_F(LevelRun, ThePlayersDeathFailsTheLevel) {
    startLevel(1);
    engine.runFrames(10);
    kill(engine.findWithTag("Player")->getComponent<StatusC>());
    EXPECT_EQ(framesUntilShown("Panels/FailPanel", 400), 150);
    EXPECT_EQ(game.store.getInt("TotalScore"), 300);
    press(engine, "Panels/FailPanel/Window/HomeButton");
    engine.runFrame();
    EXPECT_EQ(engine.sceneName(), "MainMenu");
}

TEST_F(LevelRun, KillAllLevelCountsEveryEnemyDeath) {
    startLevel(1);
    EXPECT_TRUE(shown("HUD/Mission/KillHint"));
    kill("Level2/Wolf");
    killKind("Level2", "Boar", 1);
    engine.runFrame();
    EXPECT_EQ(textAt(engine, "HUD/Mission/AllCounter"), "2 / 3");
    killKind("Level2", "Boar", 1);
    engine.runFrame();
    EXPECT_TRUE(GameCntroller::ins->levelCompleted);
    EXPECT_EQ(framesUntilShown("Panels/SuccessPanel", 400), 150);
}

TEST_F(LevelRun, PauseAndResumeSwitchTheControlsAndTheCountdown) {
    startLevel(0);
    engine.runFrames(30);
    press(engine, "HUD/PauseButton");
    EXPECT_TRUE(shown("Panels/PausePanel"));
    EXPECT_FALSE(controlsOn());
    const std::string clock = textAt(engine, "Clock/Time");
    engine.runFrames(180);
    EXPECT_EQ(textAt(engine, "Clock/Time"), clock);
    press(engine, "Panels/PausePanel/Window/ResumeButton");
    EXPECT_FALSE(shown("Panels/PausePanel"));
    EXPECT_TRUE(controlsOn());
    EXPECT_TRUE(shown("HUD/Minimap"));
}

}  // namespace
}  // namespace vel::test
