// A whole hunt in the real gameplay scene: the spawned animal, steered only through the virtual
// joystick axes and the named buttons, runs down a prey animal and bites it to death, and the
// mission counts the kill.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "combat/StatusC.h"
#include "level/GameCntroller.h"
#include "platform/Random.h"
#include "platform/ui/Image.h"
#include "player/ARPGcameraC.h"
#include "player/MyEagelController.h"
#include "player/SpawnPlayerC.h"
#include "support/SceneDriver.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

constexpr int kFps = 60;

// Fixture that loads the real gameplay scene and confirms the start panel, so each test begins
// with the animal spawned and the controls live. The members depend on each other in order: engine
// refers into game, and input into engine.
struct Hunt : ::testing::Test {
    GameWorld game;
    Engine& engine = *game.engine;
    Input& input = engine.input();

    void SetUp() override {
        // Seeded, so the prey wander and the bites land the same way every run.
        Random::of(engine).seed(1);
        game.store.setInt("Levels", 0);
        engine.loadSceneNow("MainScene");
        engine.runFrames(kFps + 1);
        press(engine, "Panels/StartPanel/Window/OkButton");
    }

    // Looked up anew on each call, because the animal can die and be destroyed during a hunt; the
    // result is then null.
    Object* player() { return engine.findWithTag("Player"); }

    // The nearest living prey of the kind.
    StatusC* nearestPrey(const std::string& kind) {
        StatusC* best = nullptr;
        float bestDistance = 1e9f;
        for (StatusC* s : objectAt(engine, "Level1")->getComponentsInChildren<StatusC>()) {
            if (s->isDead() || s->object().destroyRequested()) continue;
            if (s->characterName != kind) continue;
            float d = glm::distance(s->transform().position(), player()->transform().position());
            if (d < bestDistance) bestDistance = d, best = s;
        }
        return best;
    }

    // One frame of a player's thumb on the joystick and fingers on the buttons.
    void steerTowards(const glm::vec3& goal, MyEagelController& c, float meter) {
        const Transform& t = player()->transform();
        glm::vec3 to = goal - t.position();
        to.y = 0.0f;
        const float distance = glm::length(to);
        glm::vec3 forward = t.forward();
        forward.y = 0.0f;
        const float angle =
            glm::degrees(std::atan2(forward.z * to.x - forward.x * to.z, glm::dot(forward, to)));

        // The 8 degree margin keeps the animal from swinging left and right: one frame turns it by
        // about 1.4 degrees, far less than the margin.
        input.setAxis("Horizontal", angle > 8.0f ? 1.0f : angle < -8.0f ? -1.0f : 0.0f);
        // Beyond 50 degrees it turns without pushing forward, so it does not run away from the
        // goal. It stops at 1.2, inside the 1.6 from which it bites.
        input.setAxis("Vertical", std::abs(angle) < 50.0f && distance > 1.2f ? 1.0f : 0.0f);
        const bool wantBoost = distance > 6.0f && meter > 0.2f;
        // The button toggles the boost, so it is pressed only when the current state differs from
        // the wanted one. Pressing it in each frame would switch the boost on and off.
        if (wantBoost != c.speedUp()) input.press("Boost");
        if (distance < 1.6f && std::abs(angle) < 25.0f && !c.attacking()) input.press("Attack1");
    }
    // Called after each frame, so that a press in the next one counts as a new press.
    void letGo() {
        for (const char* b : {"Boost", "Attack1"}) input.release(b);
    }
};

TEST_F(Hunt, TheSteeredAnimalRunsDownAPreyAndTheMissionCountsTheKill) {
    Object* p = player();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(GameCntroller::ins->_MyPlayer.get(), p);
    auto* cam = objectAt(engine, "Main Camera")->getComponent<ARPGcameraC>();
    EXPECT_EQ(cam->target.get(), p);
    auto* c = p->getComponent<MyEagelController>();
    ASSERT_EQ(MyEagelController::ins.get(), c);
    auto* meter = objectAt(engine, "HUD/PlayerControls/Boost/Meter")->getComponent<Image>();
    EXPECT_EQ(c->BoosterBar.get(), meter);
    EXPECT_EQ(textAt(engine, "HUD/Mission/Counter1"), "0 / 2");
    EXPECT_EQ(textAt(engine, "HUD/Mission/Counter2"), "0 / 1");

    StatusC* prey = nearestPrey("Deer");
    ASSERT_NE(prey, nullptr);
    // The handle turns null when the deer is destroyed. That ends the loop, and from here on the
    // plain pointer is no longer used.
    Handle<Object> hunted = &prey->object();
    bool struck = false;
    int frames = 0;
    // Gives up after 60 s of game time, so a failed hunt ends with a message.
    for (; hunted && frames < 60 * kFps; ++frames) {
        ASSERT_NE(player(), nullptr) << "the hunter died";
        steerTowards(hunted->transform().position(), *c, meter->fillAmount());
        engine.runFrame();
        letGo();
        // Noted frame by frame, because the deer itself is gone once the loop has ended.
        if (GameCntroller::ins->MyEnemy.get() == hunted.get()) struck = true;
    }
    ASSERT_FALSE(hunted) << "the deer is still alive after " << frames << " frames";
    EXPECT_TRUE(struck);  // the bites reported their victim to the level

    input.setAxis("Horizontal", 0.0f);
    input.setAxis("Vertical", 0.0f);
    engine.runFrame();  // the mission compares its counters each frame
    EXPECT_EQ(GameCntroller::ins->EnemyCount, 1);
    EXPECT_EQ(textAt(engine, "HUD/Mission/Counter1"), "1 / 2");
    // A kill raises just the counter of its own kind. With one deer of two, the level must not
    // count as completed.
    EXPECT_EQ(textAt(engine, "HUD/Mission/Counter2"), "0 / 1");
    EXPECT_EQ(game.store.getInt("Deer"), 1);
    EXPECT_FALSE(GameCntroller::ins->levelCompleted);
}

TEST_F(Hunt, TheNamedButtonsDoNothingWhileTheControlsAreOff) {
    auto* c = player()->getComponent<MyEagelController>();
    press(engine, "HUD/PauseButton");
    input.press("Attack1");
    engine.runFrame();
    input.release("Attack1");
    EXPECT_FALSE(c->attacking());
    // The same press after resuming does start an attack, which shows that the pause was what
    // blocked the first one.
    press(engine, "Panels/PausePanel/Window/ResumeButton");
    input.press("Attack1");
    engine.runFrame();
    input.release("Attack1");
    EXPECT_TRUE(c->attacking());
}

TEST_F(Hunt, TheHudBoostButtonAndMeterDriveTheAnimalsBoost) {
    auto* c = player()->getComponent<MyEagelController>();
    auto* picture = objectAt(engine, "HUD/PlayerControls/Boost")->getComponent<Image>();
    // Goes through the button on the display instead of the named input, so it covers the wiring
    // from the scene to the controller.
    press(engine, "HUD/PlayerControls/Boost");
    engine.runFrame();
    EXPECT_TRUE(c->speedUp());
    EXPECT_EQ(c->SpeedPlayer, 8.0f);
    EXPECT_EQ(picture->color, glm::vec4(0, 1, 0, 1));
    // One frame of boost has already drained a little from the full meter.
    EXPECT_LT(objectAt(engine, "HUD/PlayerControls/Boost/Meter")->getComponent<Image>()->fillAmount(), 1.0f);
}

TEST_F(Hunt, TheHealthBarShowsTheTierOfTheChosenAnimal) {
    auto* bar = objectAt(engine, "HUD/PlayerControls/Health/Fill")->getComponent<Image>();
    auto* status = player()->getComponent<StatusC>();
    EXPECT_EQ(status->maxHealth, 150.0f);
    // 75 of 150 is half, and a single frame is enough for the bar to follow the health.
    status->health = 75;
    engine.runFrame();
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.5f);
}

}  // namespace
}  // namespace vel::test
