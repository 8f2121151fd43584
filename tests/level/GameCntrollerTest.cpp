/*
 * Drives a GameCntroller by hand through its level-start wait, the struck-enemy bar, the buttons,
 * the score and the pointer. The fixture wires the controller to plain objects instead of a scene,
 * and each test then advances whole frames, 60 to the second, to hit a delay exactly. The
 * controller and GameTimer share the stop flag: opening a panel sets it and Ok clears it. Calls
 * that depend on the start panel must allow for its first second.
 */
#include <gtest/gtest.h>

#include "combat/StatusC.h"
#include "level/GameCntroller.h"
#include "level/GameTimer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

struct Controller : ::testing::Test {
    TestWorld world{"MainMenu", "LevelSelection", "MainScene"};
    Engine& engine = *world;
    GameCntroller* gc = nullptr;
    Object* bar = nullptr;
    Image* fill = nullptr;
    Object* player = nullptr;

    void SetUp() override {
        for (const char* s : {"MainMenu", "LevelSelection", "MainScene"})
            world.writeScene(s, R"({"objects": []})");
        // The timer is made ahead of the controller, so GameTimer::ins is there when the
        // controller's level start stops the controls.
        engine.createObject("Timer")->addComponent<GameTimer>();
        player = engine.createObject("Player");
        bar = engine.createObject("EnemyBar");
        bar->setActive(false);
        fill = engine.createObject("Fill")->addComponent<Image>();
        Object* level = engine.createObject("Level0");
        level->setActive(false);
        gc = engine.createObject("GameController")->addComponent<GameCntroller>();
        gc->myLevels = {Handle<Object>(level)};
        gc->_MyPlayer = player;
        gc->isActiveEnemyBar = bar;
        gc->EnemyBar = fill;
        gc->LastLevelIndex = 2;
        gc->_SuccessScore = engine.createObject("Score")->addComponent<Text>();
    }
    // The player stands at the origin, so the x position is the distance itself. The default
    // health of 40 out of 80 gives the half-full bar the first test expects.
    Object* enemyAt(float distance, int health = 40) {
        Object* e = engine.createObject("Wolf");
        e->setTag("Enemy");
        auto* s = e->addComponent<StatusC>();
        s->characterName = "Wolf";
        s->maxHealth = 80.0f;
        s->health = health;
        e->transform().setPosition({distance, 0, 0});
        return e;
    }
    void hit(Object* enemy) {
        // The enemy is set before the call because OnEnemyHit takes no argument and works from
        // MyEnemy.
        gc->MyEnemy = enemy;
        gc->OnEnemyHit();
    }
};

TEST_F(Controller, TheStruckEnemyStaysAtSevenUnitsAndIsDroppedBeyond) {
    engine.runFrame();
    Object* near = enemyAt(7.0f);
    hit(near);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.5f);
    EXPECT_TRUE(bar->activeSelf());
    // Ten seconds is twice the bar's five-second delay, so a bar still showing proves that no hide
    // was counting down.
    engine.runFrames(600);
    EXPECT_EQ(gc->MyEnemy.get(), near);  // exactly 7.0: still the struck enemy
    EXPECT_TRUE(bar->activeSelf());

    near->transform().setPosition({7.01f, 0, 0});
    engine.runFrame();
    EXPECT_FALSE(gc->MyEnemy);
    // The frame above drops the enemy; 299 more leave the bar up and the 300th hides it.
    engine.runFrames(5 * 60 - 1);
    EXPECT_TRUE(bar->activeSelf());
    engine.runFrame();  // 5 seconds after the drop
    EXPECT_FALSE(bar->activeSelf());
}

TEST_F(Controller, AnEnemyKilledByTheHitLeavesTheBarForFiveSeconds) {
    engine.runFrame();
    Object* e = enemyAt(2.0f, 10);
    // -30 / 80 would be a fill of -0.375, which the bar must not receive.
    e->getComponent<StatusC>()->health = -30;  // the hit took it below zero
    hit(e);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.0f);  // clamped
    engine.destroy(e);
    // No extra frame for a drop is run here: the 300 frames count straight from the hit that
    // killed.
    engine.runFrames(5 * 60 - 1);
    EXPECT_TRUE(bar->activeSelf());
    engine.runFrame();
    EXPECT_FALSE(bar->activeSelf());
}

TEST_F(Controller, OkWithinTheFirstSecondIsUndoneByTheStartPanelWait) {
    engine.runFrames(10);
    gc->Ok();
    EXPECT_FALSE(GameTimer::ins->isstopTime);
    // 10 + 51 = 61 frames, one past the 60-frame wait that began at level start.
    engine.runFrames(51);
    EXPECT_TRUE(GameTimer::ins->isstopTime);  // the 1-second wait switched the controls off again
    gc->ShowQuestPanel();
    gc->Ok();
    EXPECT_FALSE(GameTimer::ins->isstopTime);
}

TEST_F(Controller, NextButtonFollowsTheStoredLevel) {
    struct Case {
        int stored;
        int current;
        const char* scene;  // "" when no load happens
        int storedAfter;
    };
    for (Case c : {Case{0, 0, "LevelSelection", 1}, Case{1, 1, "LevelSelection", 2}, Case{2, 2, "", 2},
                   Case{3, 2, "MainMenu", 3}}) {
        world.store.setInt("Levels", c.stored);
        gc->CurrentLevelIndex = c.current;
        gc->BtnNext();
        EXPECT_EQ(world.store.getInt("Levels"), c.storedAfter) << c.stored;
        EXPECT_EQ(engine.sceneLoadPending(), *c.scene != '\0') << c.stored;
        if (*c.scene) {
            engine.runFrame();
            EXPECT_EQ(engine.sceneName(), c.scene);
            return;  // the controller went with the scene
        }
    }
}

TEST_F(Controller, SuccessAwardsTwelveHundredOnTheScoreReadAtTheStart) {
    world.store.setInt("TotalScore", 100);
    engine.runFrame();
    // The award is added to the 100 read in the first frame, so 100 + 1200 = 1300 replaces the
    // 5000 stored here.
    world.store.setInt("TotalScore", 5000);  // changed elsewhere during the level
    gc->CanLevelUp(false);
    EXPECT_FALSE(gc->levelCompleted);
    gc->CanLevelUp(true);
    EXPECT_EQ(world.store.getInt("TotalScore"), 1300);
    EXPECT_EQ(gc->_SuccessScore->text, "1300");
}

TEST_F(Controller, PanelsFreeThePointerAndEscapePausesALevelInPlay) {
    Object* pause = engine.createObject("PausePanel");
    pause->setActive(false);
    gc->canvasPause = pause;
    engine.runFrames(61);
    EXPECT_FALSE(engine.input().pointerLocked());  // the start panel wants the mouse
    gc->Ok();
    EXPECT_TRUE(engine.input().pointerLocked());
    engine.input().press("Escape");
    // The key press is acted on in the next frame step, so the panel can be checked after it.
    engine.runFrame();
    EXPECT_TRUE(pause->activeSelf());
    EXPECT_FALSE(engine.input().pointerLocked());
    EXPECT_TRUE(engine.input().pointerVisible());
}

}  // namespace
}  // namespace vel::test
