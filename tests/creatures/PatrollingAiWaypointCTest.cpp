/*
 * Tests a patrol that shares one creature with a separate AI component. While the AI's followState
 * is Idle the patrol moves the creature between waypoints, or in random directions if there are
 * none; once the AI chases a player, the patrol falls back to state 0 and leaves the movement to
 * it. Waypoints start as children of the creature and are detached by the first frame, as they
 * would otherwise move along with it. They still belong to it and are destroyed with it.
 */
#include <gtest/gtest.h>

#include <set>

#include "CreatureTestKit.h"
#include "creatures/AIsetC.h"
#include "creatures/PatrollingAiWaypointC.h"

namespace vel::test {
namespace {

struct Patrol : ::testing::Test, CreatureWorld {
    // A wolf with three waypoints of its own (children, as a template carries them).
    AIsetC* wolf(glm::vec3 at, int waypointCount = 3) {
        Object* o = body("Wolf", at);
        walker(o);
        statusOn(o, "Wolf", 120);
        clipsOn(o, {"idle", "run"});
        auto* ai = o->addComponent<AIsetC>();
        ai->idleAnimation = clipNamed("idle");
        ai->movingAnimation = clipNamed("run");
        patrol = o->addComponent<PatrollingAiWaypointC>();
        // Clears the three empty slots of the constructor, so that waypointCount alone decides how
        // many points there are.
        patrol->waypoints.clear();
        const glm::vec3 offsets[] = {{0, 0, 6}, {6, 0, 6}, {6, 0, 0}};
        for (int i = 0; i < waypointCount; ++i) {
            Object* w = engine.createObject("Point" + std::to_string(i), o);
            // Offsets are relative to the creature: with it at (10, 0.08, 10), the first point
            // lies at (10, 0.08, 16) in the world.
            w->transform().setLocalPosition(offsets[i]);
            patrol->waypoints.push_back(w);
        }
        // Activation comes last, when the waypoints are already attached and listed.
        o->setActive(true);
        return ai;
    }
    // Set by wolf() and null before that; a second call would make it point to the newer creature.
    PatrollingAiWaypointC* patrol = nullptr;
};

TEST_F(Patrol, TheDefaultsHoldThreeEmptySlotsAndPickAtRandom) {
    PatrollingAiWaypointC defaults;
    EXPECT_EQ(defaults.waypoints.size(), 3u);
    EXPECT_TRUE(defaults.randomWaypoints);
    EXPECT_FLOAT_EQ(defaults.speed, 4.0f);
    EXPECT_FLOAT_EQ(defaults.idleDuration, 2.0f);
    EXPECT_FLOAT_EQ(defaults.moveDuration, 3.0f);
}

TEST_F(Patrol, AnIdleMonsterWalksBetweenWaypointsThatStayWhereTheyWere) {
    floor();
    AIsetC* ai = wolf({10, 0.08f, 10});
    engine.runFrame();
    for (auto& w : patrol->waypoints) EXPECT_EQ(w->transform().parent(), nullptr);
    EXPECT_EQ(patrol->waypoints[0]->transform().position(), glm::vec3(10, 0.08f, 16));

    // Points are picked at random, so the test collects those that were reached in 40 s and
    // expects no particular order.
    std::set<Object*> reached;
    for (int i = 0; i < 60 * 40; ++i) {
        engine.runFrame();
        for (auto& w : patrol->waypoints)
            if (flat(ai->transform().position(), w->transform().position()) <= 0.2f) reached.insert(w.get());
    }
    EXPECT_EQ(reached.size(), 3u);
    EXPECT_EQ(ai->followState, AIState::Idle);
    EXPECT_TRUE(ai->object().getComponent<Animation>()->isPlaying());
}

TEST_F(Patrol, WithoutWaypointsItWandersByRandomTurning) {
    floor();
    AIsetC* ai = wolf({0, 0.08f, 0}, 0);
    const glm::vec3 start = ai->transform().position();
    seconds(2.1f);
    EXPECT_EQ(patrol->currentState(), 1);
    seconds(3.0f);
    EXPECT_EQ(patrol->currentState(), 0);
    // At 5.1 s the 2 s idle and one 3 s walk are over: 3 s at 4 units a second make 12 units in a
    // straight line.
    EXPECT_NEAR(flat(ai->transform().position(), start), 4.0f * 3.0f, 0.2f);
}

TEST_F(Patrol, AChasingMonsterIsLeftToItsAi) {
    floor();
    AIsetC* ai = wolf({0, 0.08f, 0});
    // Just past the 2 s idle, so the patrol is on its way to a waypoint when the player appears.
    seconds(2.2f);
    ASSERT_EQ(patrol->currentState(), 2);
    // The player stands on the side away from the waypoints, so coming closer than 8 units can't
    // be the patrol's doing.
    StatusC* tiger = player({0, 0.08f, -10});
    engine.runFrame();
    ASSERT_EQ(ai->followState, AIState::Moving);
    seconds(1.0f);
    EXPECT_EQ(patrol->currentState(), 0);
    EXPECT_LT(flat(ai->transform().position(), tiger->transform().position()), 8.0f);
}

TEST_F(Patrol, FreezeAllHoldsThePatrol) {
    floor();
    AIsetC* ai = wolf({0, 0.08f, 0});
    GlobalConditionC::freezeAll = true;
    const glm::vec3 start = ai->transform().position();
    // Twice the 2 s idle time, so an unfrozen patrol would have set off.
    seconds(4.0f);
    EXPECT_EQ(patrol->currentState(), 0);
    EXPECT_EQ(ai->transform().position(), start);
}

TEST_F(Patrol, TheWaypointsItDetachedGoWithTheMonster) {
    AIsetC* ai = wolf({0, 0, 0});
    // This frame detaches the waypoints. Without it they would still be children and would vanish
    // with their parent anyway, which would prove nothing.
    engine.runFrame();
    Handle<Object> first = patrol->waypoints[0];
    ASSERT_TRUE(first);
    engine.destroy(&ai->object());
    engine.runFrame();
    // The handle turns false once its object is destroyed, where a plain pointer would dangle.
    EXPECT_FALSE(first);
    EXPECT_EQ(engine.find("Point1"), nullptr);
}

}  // namespace
}  // namespace vel::test
