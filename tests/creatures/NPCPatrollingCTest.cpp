/*
 * Runs a wandering creature frame by frame in a small physics world and reads its state, position,
 * speed and clips from outside. State 0 is idling, 1 a straight walk in a random direction and 2 a
 * walk to a waypoint. Without a player the constructor's timing applies, 2 s idle and 3 s of
 * walking at 4 units a second; a player's distance replaces these values. Each test first builds
 * the creature, then sets its fields, and activates it last, since the first frame already acts on
 * them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CreatureTestKit.h"
#include "creatures/NPCPatrollingC.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/animation/Animator.h"

namespace vel::test {
namespace {

struct Wanderer : ::testing::Test, CreatureWorld {
    // A deer; with `mover` it walks on the floor, without it stays where it is put.
    NPCPatrollingC* deer(glm::vec3 at = {0, 0.08f, 0}, bool mover = true) {
        Object* o = body("Deer", at);
        // Without the walker the creature still goes through its states and clips, so tests of
        // timing or animation need no floor.
        if (mover) walker(o, 0.4f);
        clipsOn(o, {"idle", "walk", "run"});
        // The object is returned without being activated, so a caller can still set waypoints,
        // useMecanim or idleDuration before the first frame uses them.
        auto* npc = o->addComponent<NPCPatrollingC>();
        npc->idleAnimation = clipNamed("idle");
        npc->movingAnimation = clipNamed("walk");
        npc->Walk = clipNamed("walk");
        npc->Run = clipNamed("run");
        return npc;
    }
    // A bare object without a collider: a creature can stand on the point itself, and just the
    // transform matters.
    Object* marker(const std::string& name, glm::vec3 at) {
        Object* o = engine.createObject(name);
        o->transform().setPosition(at);
        return o;
    }
    // The turn about the vertical axis, in degrees.
    static float heading(NPCPatrollingC* npc) { return npc->transform().eulerAngles().y; }
};

TEST_F(Wanderer, StartingMarksItAsATargetAndFindsThePlayer) {
    StatusC* tiger = player({50, 0, 0});
    NPCPatrollingC* npc = deer();
    npc->object().setActive(true);
    engine.runFrame();
    EXPECT_EQ(npc->object().tag(), "Enemy");
    EXPECT_EQ(npc->player(), &tiger->object());
}

// The range rule of one frame: inside DetectRange run, outside walk, exactly on it keep what was.
TEST_F(Wanderer, ThePlayersDistanceSwitchesBetweenRunningAndWalkingButNotExactlyAtTheRange) {
    struct Case {
        float before;  // a frame at this distance first (0: none)
        float at;
        const char* clip;
        float speed, idle, move;
    };
    // Columns are the earlier distance, the measured distance, then the expected clip, speed, idle
    // and move time. In the fourth row the frame at 34.9 sets run, 3, 0 and 5, and the frame at
    // 35.0 leaves them untouched; the fifth row does the same for walking.
    const Case cases[] = {
        {0, 34.9f, "run", 3, 0, 5},     {0, 35.1f, "walk", 2, 4, 5},
        {0, 35.0f, "", 4, 2, 3},  // the constructor's values stay
        {34.9f, 35.0f, "run", 3, 0, 5}, {35.1f, 35.0f, "walk", 2, 4, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " then " << c.at);
        // Each case gets its own world, so neither a player nor a creature from the case before
        // can affect the distance.
        CreatureWorld fresh;
        Object* o = fresh.body("Deer", {0, 0, 0});
        auto* npc = o->addComponent<NPCPatrollingC>();
        // movingAnimation is left unset here, unlike in deer(), so an empty name in the third row
        // shows that neither clip was copied into it.
        npc->Walk = clipNamed("walk");
        npc->Run = clipNamed("run");
        // With before at 0 the player stands at the measured distance from the start, so both
        // frames see the same range.
        StatusC* tiger = fresh.player({c.before > 0 ? c.before : c.at, 0, 0});
        o->setActive(true);
        fresh.engine.runFrame();
        tiger->transform().setPosition({c.at, 0, 0});
        fresh.engine.runFrame();
        EXPECT_FLOAT_EQ(npc->Dist, c.at);
        EXPECT_EQ(npc->movingAnimation.name, c.clip);
        EXPECT_FLOAT_EQ(npc->speed, c.speed);
        EXPECT_FLOAT_EQ(npc->idleDuration, c.idle);
        EXPECT_FLOAT_EQ(npc->moveDuration, c.move);
    }
}

TEST_F(Wanderer, WithThePlayerNearItRunsThreeUnitsASecondAndRestsOneFrameBetweenWalks) {
    floor();
    player({0, 0.08f, 20});
    NPCPatrollingC* npc = deer();
    npc->object().setActive(true);
    engine.runFrame();  // the first frame finds the player in range: no more idling
    int idleFrames = 0, walkFrames = 0;
    glm::vec3 last = npc->transform().position();
    for (int i = 0; i < 60 * 11; ++i) {
        engine.runFrame();
        const glm::vec3 now = npc->transform().position();
        if (npc->currentState() == 0) {
            ++idleFrames;
        } else {
            ++walkFrames;
            const float step = flat(now, last);
            // Walking frames that did not move are let through; a frame that did move must cover 3
            // units a second, which is 0.05 units at 60 frames a second.
            if (step > 0) {
                EXPECT_NEAR(step, 3.0f * kFrame, 1e-4f) << "frame " << i;
            }
        }
        last = now;
    }
    EXPECT_EQ(npc->movingAnimation.name, "run");
    // 5 s walks with one-frame rests.
    EXPECT_LE(idleFrames, 3);
    EXPECT_EQ(idleFrames + walkFrames, 11 * 60);
}

TEST_F(Wanderer, WithThePlayerFarItWalksTwoUnitsASecondAndIdlesFourSeconds) {
    floor();
    player({0, 0.08f, 300});
    NPCPatrollingC* npc = deer();
    npc->object().setActive(true);
    // Consecutive frames in the same state are folded into one entry, so the list reads as the
    // sequence of phases with their lengths.
    std::vector<std::pair<int, int>> runs;  // (state, frames)
    for (int i = 0; i < 60 * 20; ++i) {
        engine.runFrame();
        if (runs.empty() || runs.back().first != npc->currentState())
            runs.push_back({npc->currentState(), 1});
        else
            ++runs.back().second;
    }
    // The 20 s give 1200 frames and the four checked phases take 240 + 300 + 240 + 300 = 1080, so
    // they are complete; the phase that the end of the loop cuts short comes after them.
    ASSERT_GE(runs.size(), 4u);
    // From the first frame on the player's distance rules: walks of 5 s, idles of 4 s (to a frame:
    // the seconds are summed frame by frame).
    const int expected[] = {240, 300, 240, 300};
    for (int i = 0; i < 4; ++i) {
        // Even entries must be idles (0) and odd ones walks (1), starting with an idle.
        EXPECT_EQ(runs[i].first, i % 2);
        EXPECT_NEAR(runs[i].second, expected[i], 1) << "run " << i;
    }
    EXPECT_FLOAT_EQ(npc->speed, 2.0f);
}

TEST_F(Wanderer, WithoutWaypointsItAlternatesIdleAndStraightWalksInWholeDegreeHeadings) {
    floor();
    // One waypoint is handled like none, as there is no second point to walk on to. The creature
    // of the first round stays in the world, so the second one starts 40 units away from it.
    for (int waypointCount : {0, 1}) {
        SCOPED_TRACE(waypointCount);
        NPCPatrollingC* npc = deer({waypointCount * 40.0f, 0.08f, 0});
        if (waypointCount) npc->waypoints.push_back(marker("Only", {30, 0, 30}));
        npc->object().setActive(true);
        std::vector<float> headings;
        int lastState = 0, walks = 0;
        for (int i = 0; i < 60 * 16; ++i) {
            engine.runFrame();
            // Counts the change from idle to walking, when the new heading has just been chosen,
            // and not each walking frame.
            if (npc->currentState() == 1 && lastState == 0) {
                ++walks;
                headings.push_back(heading(npc));
            }
            EXPECT_NE(npc->currentState(), 2);
            lastState = npc->currentState();
        }
        // Walks begin at about 2, 7 and 12 s; the fourth would begin at 17 s, after the loop has
        // ended.
        EXPECT_EQ(walks, 3);  // 2 s idle + 3 s walk, three times in 16 s
        // The tolerance covers the rounding of turning degrees into a rotation and back.
        for (float h : headings) EXPECT_NEAR(h, std::round(h), 1e-3f);
    }
}

TEST_F(Wanderer, WaypointsInOrderAreVisitedRoundAndRoundWithAPauseAtEach) {
    floor();
    NPCPatrollingC* npc = deer();
    Object* points[] = {marker("A", {0, 0, 6}), marker("B", {6, 0, 6}), marker("C", {6, 0, 0})};
    for (Object* p : points) npc->waypoints.push_back(p);
    npc->waypoints.insert(npc->waypoints.begin() + 1, Handle<Object>());  // an empty slot is left out
    npc->object().setActive(true);

    std::vector<Object*> visited;
    int lastState = 0;
    // The 40 s are just an upper bound that keeps a stuck creature from hanging the test; the
    // fifth departure ends the loop.
    for (int i = 0; i < 60 * 40 && visited.size() < 5; ++i) {
        engine.runFrame();
        if (npc->currentState() == 2 && lastState != 2) visited.push_back(npc->heading());
        // Going from state 2 to idle is an arrival, and heading() still names the point just
        // reached, so the distance across can be checked against the 0.2 limit.
        if (npc->currentState() == 0 && lastState == 2) {
            EXPECT_LE(flat(npc->transform().position(), npc->heading()->transform().position()),
                      0.2f + 1e-4f);
        }
        lastState = npc->currentState();
    }
    // Five departures are enough to show the wrap from C back to A, and that the empty slot
    // between A and B cost no turn.
    const std::vector<Object*> expected = {points[0], points[1], points[2], points[0], points[1]};
    EXPECT_EQ(visited, expected);
}

TEST_F(Wanderer, RandomWaypointsPickAmongAllAndSayWhereTheyGo) {
    floor();
    // A fixed seed makes the picks, and so the counts below, the same on each run.
    Random::of(engine).seed(7);
    NPCPatrollingC* npc = deer();
    npc->randomWaypoints = true;
    // Without a pause nearly all the time goes into walking, which leaves room for many picks.
    npc->idleDuration = 0.0f;
    Object* a = marker("A", {0, 0, 3});
    Object* b = marker("B", {3, 0, 0});
    npc->waypoints = {a, b};
    LogCapture log;
    npc->object().setActive(true);
    int picks[2] = {0, 0};
    for (int i = 0; i < 60 * 60; ++i) {
        // Each pick logs one "Mving" line, so a higher count after the frame marks a new pick.
        // More than one a frame would mean choosing again without giving the frame back.
        const int before = log.count("Mving");
        engine.runFrame();
        ASSERT_LE(log.count("Mving"), before + 1);
        if (log.count("Mving") > before) ++picks[npc->heading() == a ? 0 : 1];
    }
    // A pick of the point it stands on ends at once, so the picks run about evenly.
    EXPECT_GT(picks[0], 20);
    EXPECT_GT(picks[1], 20);
}

TEST_F(Wanderer, AWaypointHighAboveCountsAsReachedOnceItIsWithinAFifthOfAUnitAcross) {
    floor();
    NPCPatrollingC* npc = deer();
    Object* high = marker("Perch", {0, 9, 5});
    npc->waypoints = {high, marker("Back", {0, 0, -5})};
    // Without idle time the first frame already sets off, which the assertion after it relies on.
    npc->idleDuration = 0.0f;
    npc->object().setActive(true);
    engine.runFrame();
    ASSERT_EQ(npc->currentState(), 2);
    // The 5 units across take about 1.25 s at 4 units a second, well inside the 3 s bound. If the
    // height of 9 counted, the distance could never fall to 0.2.
    for (int i = 0; i < 60 * 3 && npc->currentState() == 2; ++i) engine.runFrame();
    EXPECT_EQ(npc->currentState(), 0);
    EXPECT_LE(flat(npc->transform().position(), high->transform().position()), 0.2f);
    EXPECT_NEAR(npc->transform().position().y, 0.08f, 0.02f);  // it walks; the height is ignored
}

TEST_F(Wanderer, FreezingStopsItAtOnceAndHoldsTheStopAnimationEveryFrame) {
    floor();
    NPCPatrollingC* npc = deer();
    // The moving state is now shown through the Animator's "run" parameter, which therefore has to
    // exist before activation.
    npc->useMecanim = true;
    auto* animator = npc->object().addComponent<Animator>();
    animator->parameters.push_back({"run", AnimatorParameterType::Bool});
    npc->object().setActive(true);
    // At 2.5 s the 2 s idle is over and the 3 s walk is still going on, so the freeze interrupts a
    // real movement.
    seconds(2.5f);
    ASSERT_EQ(npc->currentState(), 1);
    ASSERT_TRUE(animator->getBool("run"));

    npc->freeze = true;
    // Taken before the first frozen frame, so a single further step would already fail the
    // comparison.
    const glm::vec3 held = npc->transform().position();
    for (int i = 0; i < 30; ++i) {
        animator->setBool("run", true);  // whatever else sets it, the frozen creature sets it back
        engine.runFrame();
        EXPECT_EQ(npc->currentState(), 0);
        EXPECT_FALSE(animator->getBool("run"));
        EXPECT_EQ(npc->transform().position(), held);
    }
    npc->freeze = false;
    // The hold passes from the creature's own flag to the global one without a frame between them,
    // so it gets no chance to move.
    GlobalConditionC::freezeAll = true;
    // Longer than the 2 s idle: if idle time ran out during the freeze, the creature would be
    // walking by now.
    seconds(3.0f);
    EXPECT_EQ(npc->currentState(), 0);
    EXPECT_EQ(npc->transform().position(), held);
    // freezeAll is a static member and not part of one creature, so it has to be cleared again.
    GlobalConditionC::freezeAll = false;
    seconds(2.1f);
    EXPECT_EQ(npc->currentState(), 1);  // after its idle time it walks again
}

TEST_F(Wanderer, ClipAnimationFadesToTheMovingClipAndBackToIdle) {
    NPCPatrollingC* npc = deer({0, 0, 0}, false);
    npc->object().setActive(true);
    Animation* anim = npc->object().getComponent<Animation>();
    // The phases change at about 2 s and 5 s. This looks just after the first change, and the next
    // wait reaches 5.3 s, which is 0.3 s after the second.
    seconds(2.1f);
    EXPECT_TRUE(anim->isPlaying("walk"));
    seconds(3.2f);
    EXPECT_TRUE(anim->isPlaying("idle"));
    EXPECT_FALSE(anim->isPlaying("walk"));  // the 0.2 s fade is over
}

TEST_F(Wanderer, AStraightWalkIntoAWallIsBlockedAndStillEndsOnTime) {
    floor();
    Object* wall = body("Wall", {0, 1.5f, 3});
    // One unit thick around z = 3, the wall has its near face at z = 2.5.
    wall->addComponent<BoxCollider>()->size = {20, 3, 1};
    wall->setActive(true);
    NPCPatrollingC* npc = deer();
    npc->object().setActive(true);
    // The component gets one frame to start before RandomTurning() is called on it by hand.
    engine.runFrame();
    npc->RandomTurning();
    // RandomTurning() picks a direction of its own, so the heading must be overwritten after the
    // call and not before.
    npc->transform().setEulerAngles({0, 0, 0});  // straight at the wall
    int frames = 0;
    while (npc->currentState() == 1 && frames < 600) {
        engine.runFrame();
        ++frames;
    }
    EXPECT_NEAR(frames, 181, 1);  // 3 s, wall or not
    // The 0.4 given to walker() stops its centre at about 2.1. Unblocked, it would go 12 units in
    // 3 s. The lower bound after this shows that it did get to the wall.
    EXPECT_LT(npc->transform().position().z, 2.5f - 0.4f + 0.01f);
    EXPECT_GT(npc->transform().position().z, 1.5f);
}

}  // namespace
}  // namespace vel::test
