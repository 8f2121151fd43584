// What a player meets in the levels beyond the hunt itself: the guide's first lesson, the panels
// over the animal and the struck enemy, experience for kills, heavy blows that shake the camera,
// the log to check, the look at the bear, the gates across the forest, thorns that scratch.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "combat/BulletStatusC.h"
#include "combat/DamagePopupC.h"
#include "combat/StatusC.h"
#include "events/GlobalConditionC.h"
#include "events/PlayerActivateEvent.h"
#include "level/GameCntroller.h"
#include "platform/audio/AudioSource.h"
#include "platform/gui/GuiSystem.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "player/ARPGcameraC.h"
#include "player/MyEagelController.h"
#include "support/SceneDriver.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

// Runs the real gameplay scene with the game's own assets, so these tests rely on the object
// paths, tags and template names found there.
struct Played : ::testing::Test {
    GameWorld game;
    Engine& engine = *game.engine;

    // The conditions are static and outlive the engine, so they are cleared on both sides to keep
    // one test's state out of the next.
    void SetUp() override { GlobalConditionC::resetAll(); }
    void TearDown() override { GlobalConditionC::resetAll(); }

    // Level `number` (from 1) with the start panel confirmed, a few seconds in.
    void play(int number) {
        // "Levels" holds an index from 0: play(7) stores 6 and brings up the object named Level7.
        game.store.setInt("Levels", number - 1);
        engine.loadSceneNow("MainScene");
        // 70 frames go past the start panel's one-second wait, so the button is pressed on a panel
        // that has settled.
        engine.runFrames(70);
        press(engine, "Panels/StartPanel/Window/OkButton");
        engine.runSeconds(0.5);
    }
    Object* animal() { return engine.findWithTag("Player"); }
    // Puts the animal `distance` before `what` on its -x side, `below` its height, facing it (+x).
    void standBefore(Object* what, float distance, float below = 0.0f) {
        animal()->transform().setPosition(what->transform().position() - glm::vec3(distance, below, 0.0f));
        // A yaw of 90 degrees turns the animal's forward from +z to +x, towards the object it was
        // placed before.
        animal()->transform().setEulerAngles({0.0f, 90.0f, 0.0f});
    }
    // Press and release each get a frame of their own, so two taps in a row count as two presses.
    void tapKey(const std::string& key) {
        engine.input().press(key);
        engine.runFrame();
        engine.input().release(key);
        engine.runFrame();
    }
    std::string guideLine() { return textAt(engine, "HUD/Guide/Line"); }
    // An empty argument is left out of the comparison: guiDrew("", "Deer") matches on the text
    // alone. Without a GUI system the answer is false.
    bool guiDrew(const std::string& texture, const std::string& label = {}) {
        const GuiSystem* gui = engine.system<GuiSystem>();
        if (!gui) return false;
        for (const GuiDrawCommand& c : gui->commands())
            if ((!texture.empty() && c.texture == texture) || (!label.empty() && c.text == label))
                return true;
        return false;
    }
};

TEST_F(Played, TheFirstLevelOpensWithTheGuideTeachingTheControlsInTypewriterText) {
    play(1);
    // Timed to land in the middle of the typing; by the second reading, four seconds later, the
    // line is complete.
    engine.runSeconds(2.5);
    ASSERT_TRUE(objectAt(engine, "HUD/Guide")->activeInHierarchy());
    EXPECT_EQ(textAt(engine, "HUD/Guide/Name"), "Guide");
    const std::string early = guideLine();
    engine.runSeconds(4.0);
    const std::string whole = guideLine();
    EXPECT_LT(early.size(), whole.size()) << "typed letter by letter";
    // rfind with position 0 can match only at the start, so this checks that the early text is a
    // prefix of the whole line.
    EXPECT_EQ(whole.rfind(early, 0), 0u);
    EXPECT_NE(whole.find("W A S D"), std::string::npos) << whole;
    tapKey("Jump");
    engine.runSeconds(4.0);
    EXPECT_NE(guideLine().find("Bite"), std::string::npos) << guideLine();
}

TEST_F(Played, PanelsShowTheAnimalsHealthAndTheEnemyItStruck) {
    play(1);
    engine.runSeconds(3.0);  // the tier's statistics are in
    engine.runFrame();
    EXPECT_TRUE(guiDrew("bar-health")) << "the animal's health, mana and experience panel";
    EXPECT_TRUE(guiDrew("bar-exp"));
    // A bite lands on the deer, as the animal's attack spawns it.
    Object* deer = objectAt(engine, "Level1/Deer");
    Object* bite = engine.instantiate(engine.templates().get("PlayerBite"), deer->transform().position(),
                                      glm::quat(1, 0, 0, 0));
    bite->getComponent<BulletStatusC>()->Setting(10, 0, "Player", animal());
    // Stops at the first frame that draws the name and allows ten for the bite to land.
    for (int i = 0; i < 10 && !guiDrew("", "Deer"); ++i) engine.runFrame();
    EXPECT_TRUE(guiDrew("", "Deer")) << "the struck deer's name over its bar";
}

TEST_F(Played, KillsGiveTheAnimalExperienceAndItsLevelUpIsShownAndHeard) {
    play(1);
    engine.runSeconds(3.0);
    StatusC* me = animal()->getComponent<StatusC>();
    ASSERT_EQ(me->level, 1);
    // Health is halved first; at full health the healing check below would pass without any
    // healing.
    me->health = me->totalMaxHealth / 2;
    // Everything with a StatusC under Level1 is struck until dead. The three rewards, 15 + 15 + 8
    // = 38, pass the 35 needed for level 2.
    for (StatusC* s : objectAt(engine, "Level1")->getComponentsInChildren<StatusC>())
        while (!s->isDead()) s->OnDamage(50, 0);
    engine.runFrames(3);
    EXPECT_EQ(me->level, 2) << "15 + 15 + 8 experience passes the first 35";
    EXPECT_EQ(me->health, me->totalMaxHealth) << "a new level heals";
    Object* cue = engine.find("LevelUpPopup");
    ASSERT_NE(cue, nullptr);
    EXPECT_EQ(cue->getComponent<DamagePopupC>()->damage, "Level 2!");
    const auto& heard = animal()->getComponent<AudioSource>()->oneShots();
    // back() on an empty list is undefined, so the test ends here if nothing was played.
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back().clip, "levelup");
}

TEST_F(Played, TheBearsBlowsShakeTheCamera) {
    play(7);
    auto* camera = engine.findWithTag("MainCamera")->getComponent<ARPGcameraC>();
    ASSERT_NE(camera, nullptr);
    // A camera at rest first, so the shake measured after the hit can be put down to the hit.
    EXPECT_EQ(camera->shakeAmplitude(), 0.0f);
    engine.instantiate(engine.templates().get("HeavyHit"), animal()->transform().position(),
                       glm::quat(1, 0, 0, 0));
    engine.runFrame();
    EXPECT_GT(camera->shakeAmplitude(), 0.0f);
}

TEST_F(Played, TheForestLevelLooksAtTheBearAndItsLogTellsWhereItWent) {
    play(7);
    auto* camera = engine.findWithTag("MainCamera")->getComponent<ARPGcameraC>();
    engine.runSeconds(3.0);
    EXPECT_EQ(camera->target.get(), objectAt(engine, "Level7/BearView")) << "the camera moves to the bear";
    // The animal cannot get its camera back while the guide is still talking, so two taps clear
    // the lines before the wait.
    tapKey("Jump");  // past the guide's warning
    tapKey("Jump");
    engine.runSeconds(2.5);
    EXPECT_EQ(camera->target.get(), animal()) << "and back to the animal";

    // Half of 4.8 is 2.4, so standing 3.4 from the centre leaves 1.0 between the animal and the
    // near end of the log.
    standBefore(objectAt(engine, "Level7/HollowLog"), 3.4f, 0.4f);  // it lies along x, 4.8 long
    engine.runFrames(2);
    // The key does its work through the prompt, so a missing prompt ends the test here instead of
    // showing up as a wrong guide line.
    ASSERT_TRUE(animal()->getComponentInChildren<PlayerActivateEvent>()->showUi())
        << "the check prompt is up";
    tapKey("e");
    engine.runSeconds(3.0);
    EXPECT_NE(guideLine().find("claw marks"), std::string::npos) << guideLine();
}

TEST_F(Played, GatesCarryTheAnimalBetweenTheTwoPartsOfTheForest) {
    play(8);
    Object* gate = objectAt(engine, "Level8/GladeGate");
    // The animal is put right on the gate instead of being walked there, so the test depends on
    // the gate alone and not on the path to it.
    animal()->transform().setPosition(gate->transform().position());
    engine.runFrames(5);
    // The 1.5 units of slack allow for the animal settling or moving a little in the frames after
    // it arrives.
    EXPECT_LT(glm::distance(animal()->transform().position(),
                            objectAt(engine, "Level8/GladeLanding")->transform().position()),
              1.5f);
}

TEST_F(Played, ThornsScratchTheAnimalThatRunsIntoThem) {
    play(5);
    // Wait for the animal's statistics to be in, or the health noted next could be a value from
    // before they were applied.
    engine.runSeconds(3.0);
    StatusC* me = animal()->getComponent<StatusC>();
    const float before = me->health;
    animal()->transform().setPosition(objectAt(engine, "Level5/Area/Thorns0")->transform().position());
    engine.runFrames(5);
    EXPECT_LT(me->health, before);
}

TEST_F(Played, TheForestsDeepShadeDarkensTheSkyThatIsDrawn) {
    play(5);
    engine.runSeconds(1.0);
    // The same material is read before and after, so the test sees the tint change on the sky in
    // use and not on a copy.
    Material* sky = RenderSettings::current(engine)->skyMaterial();
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->name, "SkyForest") << "the area's shared sky, by name";
    const glm::vec4 open = sky->getColor("_Tint");
    animal()->transform().setPosition(objectAt(engine, "Level5/Area/DeepShade")->transform().position());
    // The shade comes on gradually, so the tint is read after four seconds, and the three channels
    // together must have lost more than 0.1.
    engine.runSeconds(4.0);
    const glm::vec4 shaded = sky->getColor("_Tint");
    EXPECT_LT(shaded.r + shaded.g + shaded.b, open.r + open.g + open.b - 0.1f);
}

}  // namespace
}  // namespace vel::test
