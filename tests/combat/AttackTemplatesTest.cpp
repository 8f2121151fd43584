/*
 * Runs three of the shipped attacks through the engine and checks the damage dealt, the pop-up and
 * the time at which the carrier disappears. Each test stands up a combatant, arms a carrier for
 * one side, then advances frames and reads what is left. The carrier is held through a Handle,
 * which turns false once its object is destroyed, so a total needed after the hit is copied
 * beforehand.
 */
#include <gtest/gtest.h>

#include "CombatTestKit.h"
#include "combat/BulletShotC.h"
#include "combat/DestroyObjectC.h"

namespace vel::test {
namespace {

// The game's own attack, pop-up and effect templates, spawned from the real assets folder.
struct GameAttacks : ::testing::Test {
    GameWorld game;
    Engine& engine = *game.engine;

    // The object stays inactive until its tag, place, name and collider radius are set, so
    // activation finds it complete.
    StatusC* standing(const std::string& name, const std::string& tag, glm::vec3 at) {
        Object* o = engine.createObject(name);
        o->setActive(false);
        o->setTag(tag);
        o->transform().setPosition(at);
        o->addComponent<StatusC>()->characterName = name;
        o->addComponent<SphereCollider>()->radius = 0.5f;
        o->setActive(true);
        return o->getComponent<StatusC>();
    }
    BulletStatusC* spawn(const std::string& name, glm::vec3 at, const std::string& side, Object* shooter) {
        Object* o = engine.instantiate(engine.templates().get(name), at, glm::quat(1, 0, 0, 0));
        auto* carrier = o->getComponent<BulletStatusC>();
        // Both attack values are zero, so the total comes from the template's own damage range and
        // spread alone.
        carrier->Setting(0, 0, side, shooter);
        return carrier;
    }
    int count(const std::string& name) const {
        int n = 0;
        for (Object* o : engine.rootObjects()) n += o->name() == name;
        return n;
    }
};

TEST_F(GameAttacks, ThePlayersBiteStrikesAMonsterWithAPopupAndASparkThatBothFade) {
    StatusC* wolf = standing("Wolf", "Enemy", {0, 0, 1});
    Object* tiger = &standing("Tiger", "Player", {0, 0, -1})->object();
    Handle<BulletStatusC> bite(spawn("PlayerBite", {0, 0, 0.5f}, "Player", tiger));
    ASSERT_GE(bite->totalDamage, 15);  // 85% of 18 up to 114% of 26
    ASSERT_LE(bite->totalDamage, 29);
    const int armed = bite->totalDamage;

    engine.runFrames(3);

    const int lost = 100 - wolf->health;
    EXPECT_TRUE(lost == armed || lost == 2 * armed) << lost;  // plain or critical
    EXPECT_FALSE(bite);
    EXPECT_EQ(count("DamagePopup"), 1);
    EXPECT_EQ(count("HitEffect"), 1);
    engine.runSeconds(0.5);
    EXPECT_EQ(count("DamagePopup"), 0);
    EXPECT_EQ(count("HitEffect"), 0);
}

TEST_F(GameAttacks, TheMonstersSpitFliesAtThePlayerAndHitsInRed) {
    StatusC* tiger = standing("Tiger", "Player", {0, 0, 5});
    Handle<BulletStatusC> spit(spawn("MonsterSpit", {0, 0, 0}, "Enemy", nullptr));
    ASSERT_TRUE(spit->getComponent<BulletShotC>());
    const int armed = spit->totalDamage;
    int frames = 0;
    while (spit && frames < 60) engine.runFrame(), ++frames;
    EXPECT_FALSE(spit);
    // The player's sphere begins at 5 - 0.5 = 4.5 units, which takes about 19 frames; the
    // tolerance of 0.6 allows between two and three frames either way.
    EXPECT_NEAR(frames / 60.0f * 14.0f, 4.5f, 0.6f);  // met the player's near side at 14 units a second
    EXPECT_EQ(100 - tiger->health, armed);
    auto popups = engine.findComponents<DamagePopupC>();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->fontStyle.normal.textColor, glm::vec4(1, 0, 0, 1));
}

TEST_F(GameAttacks, AMonstersClawThatMissesIsGoneAfterAFewFrames) {
    StatusC* wolf = standing("Wolf", "Enemy", {0, 0, 0.5f});
    Handle<BulletStatusC> claw(spawn("MonsterClaw", {0, 0, 0}, "Enemy", &wolf->object()));
    // The two runs bracket the claw's life: still there after 0.25 seconds, gone by 0.35.
    engine.runSeconds(0.25);
    EXPECT_TRUE(claw);
    engine.runSeconds(0.1);
    EXPECT_FALSE(claw);
    EXPECT_EQ(wolf->health, 100);  // its own side
}

}  // namespace
}  // namespace vel::test
