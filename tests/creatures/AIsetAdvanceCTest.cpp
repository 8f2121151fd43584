/*
 * Runs a boar driven by AIsetAdvanceC through fights, chases, knock-backs and patrols, and checks
 * it frame by frame. The Boar fixture builds the creature on top of CreatureWorld, with a child
 * object as attack point and the Tusk template as its attack. A test places a player, runs frames
 * or seconds, and then reads the creature's state, its animation clips, its position or the
 * player's health. Expected values are mostly times turned into frames at 60 a second, so they
 * depend on the order in which things are set up and stepped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CreatureTestKit.h"
#include "creatures/AIsetAdvanceC.h"
#include "creatures/AiModeSet.h"
#include "platform/audio/AudioSource.h"

namespace vel::test {
namespace {

// Equal damage bounds and no variance make each hit worth exactly 10, which lets a test work out
// the player's health from the number of hits. It names "Pop" as its pop-up, so a world that uses
// this template needs that one as well.
constexpr const char* kTusk = R"({"name": "Tusk", "components": [
  {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
  {"type": "SphereCollider", "isTrigger": true, "radius": 1},
  {"type": "BulletStatusC", "damage": 10, "damageMax": 10, "variance": 0, "Popup": "Pop"},
  {"type": "DestroyObjectC", "duration": 0.25}]})";

// Both templates are written in the constructor, because boar() looks "Tusk" up when it is called.
struct Boar : ::testing::Test, CreatureWorld {
    Boar() {
        world.writeTemplate("Tusk", kTusk);
        world.writeTemplate("Pop", R"({"name": "Pop", "components": [{"type": "DamagePopupC"}]})");
    }
    // Builds the creature completely before activating it, so its first activation finds the
    // clips, the attack and the attack point in place. Pass activate = false to set more fields
    // first and activate it yourself. The status is made with 90 and then given `health`, so a
    // lower value makes a boar that is already hurt.
    AIsetAdvanceC* boar(glm::vec3 at, int health = 90, bool activate = true) {
        Object* o = body("Boar", at);
        walker(o);
        statusOn(o, "Boar", 90)->health = health;
        clipsOn(o, {"idle", "walk", "run", "attack", "strike", "hurt"});
        Object* snout = engine.createObject("Snout", o);
        snout->transform().setLocalPosition({0, 1, 1.2f});
        auto* ai = o->addComponent<AIsetAdvanceC>();
        ai->idleAnimation = clipNamed("idle");
        ai->Walk = clipNamed("walk");
        ai->Run = clipNamed("run");
        ai->attackAnimation = {clipNamed("attack", 0.8f, WrapMode::Once),
                               clipNamed("strike", 0.8f, WrapMode::Once)};
        ai->hurtAnimation = clipNamed("hurt", 0.4f, WrapMode::Once);
        ai->bulletPrefab.target = &engine.templates().get("Tusk");
        ai->attackPoint = snout;
        if (activate) o->setActive(true);
        return ai;
    }
    // The attack clip started last, by its start serial; "" before any.
    static std::string lastAttackClip(AIsetAdvanceC* ai) {
        Animation* a = ai->object().getComponent<Animation>();
        const AnimationState* hit = a->state("attack");
        const AnimationState* strike = a->state("strike");
        // A serial of 0 means the clip has never started. If just one has started, the comparison
        // below still picks it, since the other's 0 is lower.
        if (!hit->startSerial() && !strike->startSerial()) return "";
        return hit->startSerial() > strike->startSerial() ? "attack" : "strike";
    }
};

TEST_F(Boar, ItsAttacksRunAsACombo) {
    floor();
    StatusC* tiger = player({0, 0.08f, 2.5f});
    AIsetAdvanceC* ai = boar({0, 0.08f, 0});
    struct Hit {
        int frame;
        std::string clip;
    };
    std::vector<Hit> hits;
    int health = tiger->health;
    std::string clip;
    std::vector<std::string> clips;
    for (int frame = 1; frame <= 60 * 5; ++frame) {
        engine.runFrame();
        // The clip is updated before the health is compared, so a hit is filed under the attack
        // that is running in the same frame.
        if (lastAttackClip(ai) != clip) clips.push_back(clip = lastAttackClip(ai));
        if (tiger->health != health) hits.push_back({frame, clip});
        health = tiger->health;
    }
    // Hits 0.8 s into each attack; 0.6 s between the hits of the combo, 0.9 s after its last.
    const std::vector<std::string> order = {"attack", "strike", "attack", "strike"};
    EXPECT_EQ(clips, order);
    ASSERT_GE(hits.size(), 3u);
    // 1.4 seconds are 84 frames and 1.7 seconds are 102; the margin of 2 allows for delays ending
    // between frames.
    EXPECT_NEAR(hits[1].frame - hits[0].frame, (0.6 + 0.8) * 60, 2);
    EXPECT_NEAR(hits[2].frame - hits[1].frame, (0.9 + 0.8) * 60, 2);
    EXPECT_EQ(hits[0].clip, "attack");
    EXPECT_EQ(hits[1].clip, "strike");
    EXPECT_EQ(tiger->health, 500 - 10 * static_cast<int>(hits.size()));
}

// The player is moved after the first hit has landed at about 0.8 seconds but before the combo
// delay ends at about 1.4, since the distance is checked when that delay ends. Both positions make
// the boar chase; just the farther one resets the combo.
TEST_F(Boar, AComboStartsOverOnlyWhenTheTargetGetsWellOutOfReach) {
    struct Case {
        float stepTo;  // where the player is when the first hit has landed
        int comboAfter;
    };
    // approachDistance 3: beyond 3 it chases; beyond 3.55 the combo is forgotten.
    for (const Case& c : {Case{3.5f, 1}, Case{3.6f, 0}}) {
        SCOPED_TRACE(c.stepTo);
        // Each row needs a world of its own, so that the previous boar and player don't take part;
        // the templates have to be written again for it.
        CreatureWorld fresh;
        fresh.world.writeTemplate("Tusk", kTusk);
        fresh.world.writeTemplate("Pop", R"({"name": "Pop", "components": [{"type": "DamagePopupC"}]})");
        StatusC* tiger = fresh.player({0, 0, 2.5f});
        Object* o = fresh.body("Boar", {0, 0, 0});
        fresh.statusOn(o, "Boar", 90);
        auto* ai = o->addComponent<AIsetAdvanceC>();
        // Two empty clips are enough, as this test looks at the combo's progress and not at the
        // animation.
        ai->attackAnimation = std::vector<AnimationClip>(2);
        ai->bulletPrefab.target = &fresh.engine.templates().get("Tusk");
        o->setActive(true);
        fresh.engine.runFrames(2);
        ASSERT_TRUE(ai->isAttacking());
        fresh.seconds(0.9f);
        ASSERT_EQ(ai->c, 1);
        tiger->transform().setPosition({0, 0, c.stepTo});
        fresh.seconds(0.6f);  // the combo delay ends with the distance check
        EXPECT_EQ(ai->followState, AIState::Moving);
        EXPECT_EQ(ai->c, c.comboAfter);
    }
}

// At 25 the player is outside the detect range and at 12 inside it. The choice of clip is checked
// two frames after each move, while the running clip gets 20 more frames to take over.
TEST_F(Boar, ItWalksAfterAFarTargetAndRunsOnceItIsWithinDetectRange) {
    floor(600);
    StatusC* tiger = player({0, 0.08f, 25});
    AIsetAdvanceC* ai = boar({0, 0.08f, 0}, 50);  // hurt: it chases from beyond its detect range
    engine.runFrames(2);
    ASSERT_EQ(ai->followState, AIState::Moving);
    EXPECT_EQ(ai->currentMovingAnimation().name, "walk");
    EXPECT_TRUE(ai->object().getComponent<Animation>()->isPlaying("walk"));
    tiger->transform().setPosition({0, 0.08f, 12});
    engine.runFrames(2);
    EXPECT_EQ(ai->currentMovingAnimation().name, "run");
    engine.runFrames(20);
    EXPECT_TRUE(ai->object().getComponent<Animation>()->isPlaying("run"));
}

// Six units a second are 0.1 a frame, and a fifth of a second is 12 frames, so the slide covers
// about 1.2 units. The boar is first turned to face along x; sliding back without turning to the
// player would show up in slid.x instead of slid.z.
TEST_F(Boar, AFlinchingHitKnocksItBackSixUnitsASecondForAFifthOfASecond) {
    floor();
    StatusC* tiger = player({0, 0.08f, 10});
    AIsetAdvanceC* ai = boar({0, 0.08f, 0});
    engine.runFrames(3);
    ai->transform().setEulerAngles({0, 90, 0});  // it turns to the target before sliding back
    const glm::vec3 start = ai->transform().position();
    ai->object().sendMessage("Flinch", glm::vec3(0, 0, 1));
    EXPECT_EQ(ai->c, 0);
    int frames = 0;
    // The limit of 30 frames ends the loop even if the flinch never wears off, and the frame count
    // below then fails.
    while (ai->flinch && frames < 30) {
        engine.runFrame();
        ++frames;
    }
    EXPECT_NEAR(frames, 12, 1);
    const glm::vec3 slid = ai->transform().position() - start;
    EXPECT_NEAR(slid.z, -0.1f * frames, 1e-3f);  // away from the player it turned to face
    EXPECT_NEAR(slid.x, 0.0f, 1e-3f);
    EXPECT_GT(glm::dot(ai->transform().forward(), glm::normalize(tiger->transform().position() - start)),
              0.999f);
}

// The pause ends between 3.4 and 3.6 seconds and the walk is over by 9.1. At 2 units a second for
// about 5.5 seconds it covers roughly 11 units, and the state stays Idle throughout the patrol.
// The large floor leaves room for this.
TEST_F(Boar, AnIdleBoarPatrolsAndStillNoticesThePlayer) {
    floor(600);
    AIsetAdvanceC* ai = boar({0, 0.08f, 0}, 90, false);
    ai->patrolSetting.enable = true;
    ai->object().setActive(true);
    const glm::vec3 start = ai->transform().position();
    seconds(3.4f);
    EXPECT_FALSE(ai->isPatrolWalking());
    EXPECT_EQ(ai->transform().position(), start);
    seconds(0.2f);
    EXPECT_TRUE(ai->isPatrolWalking());
    seconds(5.5f);
    EXPECT_FALSE(ai->isPatrolWalking());
    EXPECT_NEAR(flat(ai->transform().position(), start), 2.0f * 5.5f, 0.2f);
    EXPECT_EQ(ai->followState, AIState::Idle);

    seconds(3.7f);
    ASSERT_TRUE(ai->isPatrolWalking());
    const glm::vec3 p = ai->transform().position();
    // Placed relative to the boar, which has walked away from its start; a fixed position could be
    // out of its sight.
    player(p + glm::vec3(0, 0, 10));
    engine.runFrame();
    EXPECT_EQ(ai->followState, AIState::Moving);
    EXPECT_FALSE(ai->isPatrolWalking());
}

// The source is added by the creature itself in its first frame and must not start playing on its
// own.
TEST_F(Boar, StartingGivesItAQuietSoundSourceWhenItHasNone) {
    AIsetAdvanceC* ai = boar({0, 0, 0});
    engine.runFrame();
    auto* source = ai->object().getComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(source->playOnAwake);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(ai->currentMovingAnimation().name, "walk");
}

// The record's values differ from those the fixture set, and it brings three attacks instead of
// two, so a list merged with the old one would fail the size check. The prefab is compared by
// pointer: the creature must refer to the same template as the record.
TEST_F(Boar, AModeRecordStartsTheComboOverAndCarriesAllItsValues) {
    AIsetAdvanceC* ai = boar({0, 0, 0});
    engine.runFrame();
    ai->c = 1;
    AiModeSet ranged;
    ranged.approachDistance = 9.0f;
    ranged.speed = 2.5f;
    ranged.attackAnimation = {clipNamed("spit"), clipNamed("spit2"), clipNamed("spit3")};
    ranged.bulletPrefab.target = &engine.templates().get("Pop");
    ranged.attackPoint = &ai->object();
    ranged.attackCast = 0.1f;
    ranged.comboDelay = 0.2f;
    ranged.attackDelay = 1.5f;
    ranged.attackVoice = "spit";
    ranged.applyTo(*ai);
    EXPECT_EQ(ai->c, 0);
    EXPECT_FLOAT_EQ(ai->approachDistance, 9.0f);
    EXPECT_FLOAT_EQ(ai->speed, 2.5f);
    ASSERT_EQ(ai->attackAnimation.size(), 3u);
    EXPECT_EQ(ai->attackAnimation[2].name, "spit3");
    EXPECT_EQ(ai->bulletPrefab.target, ranged.bulletPrefab.target);
    EXPECT_EQ(ai->attackPoint.get(), &ai->object());
    EXPECT_FLOAT_EQ(ai->attackCast, 0.1f);
    EXPECT_FLOAT_EQ(ai->comboDelay, 0.2f);
    EXPECT_FLOAT_EQ(ai->attackDelay, 1.5f);
    EXPECT_EQ(ai->attackVoice, "spit");
    EXPECT_EQ(AiModeSet().attackAnimation.size(), 1u);  // a new record holds one empty clip
}

}  // namespace
}  // namespace vel::test
