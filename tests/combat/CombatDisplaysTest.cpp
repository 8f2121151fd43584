/*
 * Checks what the combat displays draw, by reading the GUI commands recorded under an object's
 * name after a frame has run. The tests set health or report a hit, advance the engine by counted
 * frames and compare rectangles, texts and the order of the calls. Positions assume a screen
 * centred on x 640 and y 360, with y growing downwards. Several checks depend on exact frame
 * counts, since the displays time their own movement and hiding. The last test covers an
 * experience grant, which draws nothing.
 */
#include <gtest/gtest.h>

#include "CombatTestKit.h"
#include "combat/GainEXPC.h"
#include "combat/HealthBarC.h"
#include "combat/ShowEnemyHealthC.h"
#include "platform/gui/GuiSystem.h"
#include "platform/render/Camera.h"

namespace vel::test {
namespace {

// Commands are looked up by object name, so two live objects of the same name would have their
// commands mixed. Pop-ups are found as "Number", the name inside the template, not the numbered
// name it is stored under.
struct Displays : ::testing::Test, CombatWorld {
    GuiSystem& gui = GuiSystem::of(engine);

    std::vector<GuiDrawCommand> drawnBy(const std::string& owner) const { return gui.commandsFrom(owner); }
    void camera() {
        Object* o = engine.createObject("Camera");
        o->setTag("MainCamera");
        o->addComponent<Camera>();  // at the origin, looking along +Z
    }
    // A pop-up spawned 10 units in front of the camera: its spot projects to the screen's centre.
    DamagePopupC* popup(const std::string& fields = "") {
        world.writeTemplate("Number" + std::to_string(templates), R"({"name": "Number", "components": [
            {"type": "DamagePopupC", "damage": "17")" + fields + "}]}");
        // The counter moves on only here, after the file has been written and looked up under the
        // same number; the next pop-up then gets a fresh template.
        Object* o = engine.instantiate(engine.templates().get("Number" + std::to_string(templates++)),
                                       {0, 0, 10}, glm::quat(1, 0, 0, 0));
        return o->getComponent<DamagePopupC>();
    }
};

void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

// ---------------------------------------------------------------- HealthBarC

TEST_F(Displays, HealthBarDrawsEachBarAsAShareOfItsFullWidth) {
    StatusC* tiger = combatant("Tiger", "Player", {0, 0, 0});
    tiger->maxHealth = 120.0f;
    tiger->health = 80;
    tiger->mana = 50;
    tiger->exp = 30;
    tiger->maxExp = 125;
    tiger->level = 3;
    Object* hud = engine.createObject("Hud");
    auto* bar = hud->addComponent<HealthBarC>();
    bar->hpBar = "Red";
    engine.runFrame();

    const auto calls = drawnBy("Hud");
    ASSERT_EQ(calls.size(), 7u);
    expectRect(calls[0].rect, 20, 20, 310, 115);
    // Each bar is 1.6 pixels wide per percent, 160 in full. Mana at 50 of 100 gives 80, and
    // experience at 30 of 125 is 24 percent, so 38.4.
    expectRect(calls[1].rect, 152, 48, 1.6f * (8000.0f / 120.0f), 19);  // about 106.7
    EXPECT_EQ(calls[1].texture, "Red");
    expectRect(calls[2].rect, 152, 71, 80, 19);
    expectRect(calls[3].rect, 152, 94, 38.4f, 8);
    EXPECT_EQ(calls[4].text, "3");
    expectRect(calls[4].rect, 24, 86, 50, 50);
    EXPECT_EQ(calls[5].text, "80/120");
    expectRect(calls[5].rect, 152, 48, 160, 19);
    // The texts span the full 160 pixels however short the bar beneath them is.
    EXPECT_EQ(calls[6].text, "50/100");
    expectRect(calls[6].rect, 152, 71, 160, 19);
}

TEST_F(Displays, HealthBarWithoutAPlayerOrWithAnEmptyMaximumDrawsSafely) {
    Object* early = engine.createObject("EarlyHud");
    early->addComponent<HealthBarC>();  // created before the player: never finds it
    StatusC* tiger = combatant("Tiger", "Player", {0, 0, 0});
    engine.createObject("Hud")->addComponent<HealthBarC>();
    engine.runFrame();
    EXPECT_TRUE(drawnBy("EarlyHud").empty());

    tiger->totalMaxMana = 0;  // would stretch the bar without bound
    engine.runFrame();
    // All seven commands are still issued; an empty maximum only brings the mana bar to zero
    // width.
    ASSERT_EQ(drawnBy("Hud").size(), 7u);
    EXPECT_EQ(drawnBy("Hud")[2].rect.width, 0.0f);

    engine.destroy(&tiger->object());
    // Destruction takes effect at the end of a frame, so the second one shows the display without
    // its player.
    engine.runFrames(2);
    EXPECT_TRUE(drawnBy("Hud").empty());
}

// ---------------------------------------------------------------- DamagePopupC

TEST_F(Displays, PopupGlidesUpTwoPixelsEveryThirtiethOfASecondAndIsGoneAfterHalfASecond) {
    camera();
    Handle<DamagePopupC> number(popup());
    std::vector<float> heights;  // pixels above the projected spot, one per frame
    // The first frame without a command ends the loop, and the limit of 60 stops it if the pop-up
    // never goes away.
    for (int frame = 1; frame <= 60; ++frame) {
        engine.runFrame(0.01f);
        const auto calls = drawnBy("Number");
        if (calls.empty()) break;
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].text, "17");
        EXPECT_FLOAT_EQ(calls[0].rect.x, 634.0f);
        EXPECT_EQ(calls[0].rect.size(), glm::vec2(200, 50));
        heights.push_back(360.0f - calls[0].rect.y);
    }
    // Drawn from the frame it first became active up to the one 0.5 s later, then removed.
    ASSERT_EQ(heights.size(), 51u);
    EXPECT_FALSE(number);
    // At 0.01 seconds a frame the number climbs 2 pixels every third frame. The first step falls
    // on the very first frame, so heights start at 50 + 2 = 52, and frame index 50 gives 52 + 2 x
    // 16 = 84.
    for (size_t i = 0; i < heights.size(); ++i)
        EXPECT_FLOAT_EQ(heights[i], 52.0f + 2.0f * static_cast<float>(i / 3)) << i;
    EXPECT_FLOAT_EQ(heights.back(), 84.0f);  // 17 steps
}

TEST_F(Displays, ALongLivedPopupStopsRisingAfterAHundredSteps) {
    camera();
    Handle<DamagePopupC> number(popup(R"(, "duration": 5)"));
    engine.runFrames(240);  // 4 seconds
    ASSERT_TRUE(number);
    // The start of 50 plus 100 steps of 2 pixels. The pop-up itself stays until its 5 seconds, or
    // 300 frames, are over; 240 + 61 goes just past that.
    EXPECT_EQ(number->currentGlide(), 250);
    EXPECT_FLOAT_EQ(drawnBy("Number")[0].rect.y, 360.0f - 250.0f);
    engine.runFrames(61);
    EXPECT_FALSE(number);
}

TEST_F(Displays, CriticalPopupShowsItsWordOrPictureAboveTheNumber) {
    camera();
    DamagePopupC* plain = popup();
    plain->critical = true;
    engine.runFrame(0.01f);
    auto calls = drawnBy("Number");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].text, "Critical!!");
    // The number is at 360 - 52 = 308 after its first step, and the word sits 30 pixels higher. It
    // is drawn first, so it lies under the number where they overlap.
    expectRect(calls[0].rect, 634, 308 - 30, 200, 50);
    expectRect(calls[1].rect, 634, 308, 200, 50);
    // Removed at once because the next pop-up draws under the same name and would otherwise share
    // its list of commands.
    engine.destroyImmediate(&plain->object());

    DamagePopupC* pictured = popup(R"(, "criticalImage": "Crit")");
    pictured->critical = true;
    engine.runFrame(0.01f);
    calls = drawnBy("Number");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].texture, "Crit");
    expectRect(calls[0].rect, 634 - 50, 308 - 10, 120, 60);
}

TEST_F(Displays, PopupBehindTheCameraOrWithoutOneIsNotDrawn) {
    Handle<DamagePopupC> number(popup());
    engine.runFrame();
    EXPECT_TRUE(drawnBy("Number").empty());
    camera();
    // A point straight behind the camera would divide out to the same screen centre, so its screen
    // position alone cannot tell it from one in front.
    number->transform().setPosition({0, 0, -10});
    engine.runFrame();
    EXPECT_TRUE(drawnBy("Number").empty());
}

// ---------------------------------------------------------------- ShowEnemyHealthC

TEST_F(Displays, EnemyHealthBarIsCentredAndShowsHealthAgainstTheBaseMaximum) {
    StatusC* wolf = combatant("Wolf", "Enemy", {0, 0, 0}, 75);
    Object* hud = engine.createObject("EnemyHud");
    auto* show = hud->addComponent<ShowEnemyHealthC>();
    engine.runFrame();
    EXPECT_TRUE(drawnBy("EnemyHud").empty());  // hidden until the first hit

    // Takes the maximum, the enemy and the name to show. The current health is read from the enemy
    // on later frames, which is why the change to 300 below shows without another call.
    show->GetHP(150, &wolf->object(), "Grey Wolf");
    engine.runFrame();
    auto calls = drawnBy("EnemyHud");
    ASSERT_EQ(calls.size(), 3u);
    expectRect(calls[0].rect, 540, 25, 200, 26);
    expectRect(calls[1].rect, 550, 28, 90, 20);  // 1.8 x 50 percent
    expectRect(calls[2].rect, 550, 28, 180, 20);
    EXPECT_EQ(calls[2].text, "Grey Wolf");

    wolf->health = 300;  // extra health overfills the bar
    engine.runFrame();
    // 300 of 150 is 200 percent, and 1.8 x 200 = 360: the width is not capped at the frame.
    EXPECT_NEAR(drawnBy("EnemyHud")[1].rect.width, 360.0f, 1e-3f);
}

TEST_F(Displays, EnemyHealthBarShowsZeroOnceTheEnemyIsGoneAndHidesSevenSecondsAfterTheHit) {
    StatusC* wolf = combatant("Wolf", "Enemy", {0, 0, 0}, 75);
    auto* show = engine.createObject("EnemyHud")->addComponent<ShowEnemyHealthC>();
    engine.runFrame();
    show->GetHP(150, &wolf->object(), "Wolf");
    engine.destroy(&wolf->object());
    engine.runFrames(2);
    EXPECT_EQ(show->shownHealth(), 0);
    EXPECT_EQ(drawnBy("EnemyHud")[1].rect.width, 0.0f);

    // Seven seconds are 420 frames. With the two already run this reaches 418, still showing, and
    // the next four reach 422, so the end is pinned to within two frames either side.
    engine.runFrames(60 * 7 - 4);
    EXPECT_TRUE(show->showing());
    engine.runFrames(4);
    EXPECT_FALSE(show->showing());
    EXPECT_TRUE(drawnBy("EnemyHud").empty());
}

TEST_F(Displays, ANewHitRestartsTheEnemyHealthBarsTime) {
    StatusC* wolf = combatant("Wolf", "Enemy", {0, 0, 0}, 75);
    StatusC* bear = combatant("Bear", "Enemy", {0, 0, 0}, 20);
    auto* show = engine.createObject("EnemyHud")->addComponent<ShowEnemyHealthC>();
    engine.runFrame();
    show->GetHP(150, &wolf->object(), "Wolf");
    engine.runFrames(60 * 5);
    show->GetHP(100, &bear->object(), "Bear");
    // By now 600 frames have passed since the first hit, beyond the 420 it would last, but just
    // 300 since the second.
    engine.runFrames(60 * 5);
    EXPECT_TRUE(show->showing());
    EXPECT_EQ(show->shownHealth(), 20);
    EXPECT_EQ(drawnBy("EnemyHud")[2].text, "Bear");
}

// ---------------------------------------------------------------- GainEXPC

TEST_F(Displays, ExperienceGrantReachesThePlayerOnceOnItsFirstActivation) {
    StatusC* tiger = combatant("Tiger", "Player", {0, 0, 0});
    auto* grant = engine.createObject("Scroll")->addComponent<GainEXPC>();
    grant->expGain = 250;
    EXPECT_EQ(tiger->level, 1);
    // The grant waits for the first frame, as the unchanged level above shows. Three frames are
    // run so that a grant repeated on each of them would push the player past level 3.
    engine.runFrames(3);
    EXPECT_EQ(tiger->level, 3);
    EXPECT_EQ(tiger->exp, 25);

    // Removed at once, so that no player is left when the second grant becomes active.
    engine.destroyImmediate(&tiger->object());
    engine.createObject("Scroll")->addComponent<GainEXPC>();
    engine.runFrames(2);  // nobody to grant to: nothing happens
}

}  // namespace
}  // namespace vel::test
