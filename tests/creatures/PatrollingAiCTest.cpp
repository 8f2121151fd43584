/*
 * Tests a creature that is placed in the air and drops until its trigger meets terrain, and that
 * otherwise idles and walks like a patroller. The isLanded flag links both halves: while it is
 * false each unfrozen frame lowers the object, and a contact with something tagged "Terrain" sets
 * it. Tests of patrolling therefore start with the flag set, while tests of the fall clear it and
 * add the trigger where a contact matters. A global freeze holds the fall as well as the patrol.
 */
#include <gtest/gtest.h>

#include "CreatureTestKit.h"
#include "creatures/PatrollingAiC.h"
#include "platform/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace vel::test {
namespace {

struct Sinker : ::testing::Test, CreatureWorld {
    // The trigger that feels the ground: on a kinematic body, so that its contacts are reported.
    static void feelers(PatrollingAiC* ai) {
        ai->object().addComponent<Rigidbody>()->isKinematic = true;
        auto* sphere = ai->object().addComponent<SphereCollider>();
        sphere->isTrigger = true;
        sphere->radius = 1.5f;  // two frames of sinking may pass between physics steps
        // With radius 1.5 and the centre 1.5 up, the sphere reaches from the object's origin to 3
        // units above it.
        sphere->center = {0, 1.5f, 0};
    }
    PatrollingAiC* goat(glm::vec3 at, bool landed = true) {
        Object* o = body("Goat", at);
        walker(o, 0.4f);
        clipsOn(o, {"idle", "walk", "run"});
        auto* ai = o->addComponent<PatrollingAiC>();
        ai->Walk = clipNamed("walk");
        ai->Run = clipNamed("run");
        ai->idleAnimation = clipNamed("idle");
        // Passing true skips the fall, so a creature placed on the floor stays at that height.
        ai->isLanded = landed;
        return ai;
    }
};

TEST_F(Sinker, ExactlyAtTheRangeTheWalkingValuesApply) {
    struct Case {
        float at;
        const char* clip;
        float speed, idle;
    };
    // At 35.0 the walking values are written, not kept from before, so one frame is enough and no
    // earlier distance has to be set up.
    for (const Case& c : {Case{34.9f, "run", 3, 0}, Case{35.0f, "walk", 2, 4}, Case{35.1f, "walk", 2, 4}}) {
        SCOPED_TRACE(c.at);
        CreatureWorld fresh;
        Object* o = fresh.body("Goat", {0, 0, 0});
        auto* ai = o->addComponent<PatrollingAiC>();
        ai->Walk = clipNamed("walk");
        ai->Run = clipNamed("run");
        ai->isLanded = true;
        fresh.player({c.at, 0, 0});
        o->setActive(true);
        fresh.engine.runFrame();
        EXPECT_FLOAT_EQ(ai->Dist, c.at);
        EXPECT_EQ(ai->currentMovingAnimation().name, c.clip);
        EXPECT_FLOAT_EQ(ai->speed, c.speed);
        EXPECT_FLOAT_EQ(ai->idleDuration, c.idle);
        EXPECT_FLOAT_EQ(ai->moveDuration, 5.0f);
    }
}

TEST_F(Sinker, StartsWithTheWalkingClipAndMarksItselfAsATarget) {
    PatrollingAiC* ai = goat({0, 0.08f, 0});
    ai->object().setActive(true);
    engine.runFrame();
    EXPECT_EQ(ai->object().tag(), "Enemy");
    EXPECT_EQ(ai->currentMovingAnimation().name, "walk");
    seconds(2.1f);
    EXPECT_EQ(ai->currentState(), 1);  // the constructor's 2 s idle: no player to range on
    EXPECT_TRUE(ai->object().getComponent<Animation>()->isPlaying("walk"));
}

TEST_F(Sinker, SinksOneUnitEveryFrameUntilItsTriggerTouchesTheTerrain) {
    Object* ground = floor();
    ground->setTag("Terrain");
    // Starting at 12.5, whole steps give heights ending in .5, so it is never exactly level with a
    // whole-numbered height.
    PatrollingAiC* ai = goat({0, 12.5f, 0}, false);
    feelers(ai);
    LogCapture log;
    ai->object().setActive(true);

    engine.runFrame();
    EXPECT_FLOAT_EQ(ai->transform().position().y, 11.5f);
    EXPECT_FLOAT_EQ(ai->YY, 11.5f);
    engine.runFrame();
    EXPECT_FLOAT_EQ(ai->transform().position().y, 10.5f);  // per frame, not per second
    int frames = 2;
    // The bound of 60 frames ends the loop if no contact is ever reported; the assertion after it
    // then fails.
    while (!ai->isLanded && frames < 60) {
        engine.runFrame();
        ++frames;
    }
    ASSERT_TRUE(ai->isLanded);
    EXPECT_EQ(log.count("trig Terrain"), 1);
    const float landedAt = ai->transform().position().y;
    // Contacts are reported by physics steps, which need not match frames, so the landing height
    // is a range: 0.5, -0.5, -1.5 and -2.5 all pass.
    EXPECT_LE(landedAt, 0.5f);
    EXPECT_GE(landedAt, -2.5f);
    // A second without any change in height shows that the flag ends the sinking for good.
    seconds(1.0f);
    EXPECT_FLOAT_EQ(ai->transform().position().y, landedAt);
}

TEST_F(Sinker, OtherGroundDoesNotStopTheFall) {
    floor();  // untagged
    PatrollingAiC* ai = goat({0, 3.0f, 0}, false);
    feelers(ai);
    ai->object().setActive(true);
    engine.runFrames(10);
    EXPECT_FALSE(ai->isLanded);
    // Ten frames at one unit each take it from 3 to -7, straight through the untagged floor.
    EXPECT_FLOAT_EQ(ai->transform().position().y, -7.0f);
}

TEST_F(Sinker, FreezeAllStopsItWhereItIsWithoutSinking) {
    PatrollingAiC* ai = goat({0, 5.0f, 0}, false);
    ai->object().setActive(true);
    // Set before the first frame, so the height must still be the starting one.
    GlobalConditionC::freezeAll = true;
    engine.runFrames(10);
    EXPECT_FLOAT_EQ(ai->transform().position().y, 5.0f);
    EXPECT_EQ(ai->currentState(), 0);
    GlobalConditionC::freezeAll = false;
    // One frame after the release it sinks exactly one unit; the ten frozen frames are not made up
    // for.
    engine.runFrame();
    EXPECT_FLOAT_EQ(ai->transform().position().y, 4.0f);
}

}  // namespace
}  // namespace vel::test
