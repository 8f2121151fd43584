/*
 * Drives an Animator through a small state machine loaded from a scene and checks which state it
 * is in after a counted number of frames. The fixture writes and loads the scene before each test,
 * so a test begins in Idle with the parameters at their defaults. Transitions are taken while a
 * frame runs, not by the setters, so the tests set a parameter, run frames and then read the state
 * back. A frame lasts 1/60 s, which turns state lengths and blend times into frame counts.
 */
#include <gtest/gtest.h>

#include "platform/animation/Animator.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

// Run to Idle is the one transition with a duration, so it is the one that blends; the others
// switch within a single frame.
constexpr const char* kScene = R"({"objects": [{"name": "Page", "components": [{"type": "Animator",
    "states": [{"name": "Idle", "length": 1, "loop": true}, {"name": "Run", "length": 0.5, "loop": true},
               {"name": "Hurt", "length": 0.25}],
    "parameters": [{"name": "run", "type": "Bool"}, {"name": "hit", "type": "Trigger"},
                   {"name": "speed", "type": "Float", "defaultFloat": 0.5}],
    "transitions": [
        {"from": "Idle", "to": "Run", "conditions": [{"parameter": "run", "mode": "If"}]},
        {"from": "Run", "to": "Idle", "conditions": [{"parameter": "run", "mode": "IfNot"}], "duration": 0.1},
        {"from": "Any", "to": "Hurt", "conditions": [{"parameter": "hit", "mode": "If"}]},
        {"from": "Hurt", "to": "Idle", "hasExitTime": true, "exitTime": 1}]}]}]})";

struct StateMachine : ::testing::Test {
    TestWorld world{"S"};
    Engine& engine = *world;
    Animator* animator = nullptr;
    void SetUp() override {
        world.writeScene("S", kScene);
        engine.loadSceneNow("S");
        animator = engine.find("Page")->getComponent<Animator>();
        ASSERT_NE(animator, nullptr);
    }
};

TEST_F(StateMachine, ATriggerFiresItsTransitionAtTheEndOfTheFrameAndIsUsedUp) {
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_FLOAT_EQ(animator->getFloat("speed"), 0.5f);
    animator->setTrigger("hit");
    engine.runFrame();
    EXPECT_EQ(animator->currentStateName(), "Hurt");
    EXPECT_FALSE(animator->getBool("hit"));
    // Hurt lasts 0.25 s (15 frames); its exit-time transition then returns to Idle.
    engine.runFrames(14);
    EXPECT_EQ(animator->currentStateName(), "Hurt");
    engine.runFrame();
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(StateMachine, BoolTransitionsFollowTheParameterAndBlendWhenTheyHaveADuration) {
    animator->setBool("run", true);
    engine.runFrame();
    EXPECT_EQ(animator->currentStateName(), "Run");
    engine.runFrames(3);
    // The frame that enters Run leaves its time at 0, so the three after it give 3/60 = 0.05 s.
    EXPECT_NEAR(animator->currentStateTime(), 3.0f / 60.0f, 1e-5f);

    animator->setBool("run", false);
    engine.runFrame();
    EXPECT_TRUE(animator->isInTransition());
    // While blending, the current state is still the one being left; Idle takes its place when the
    // blend ends.
    EXPECT_EQ(animator->currentStateName(), "Run");
    EXPECT_EQ(animator->nextStateName(), "Idle");
    engine.runFrames(6);  // 0.1 s of blending
    EXPECT_FALSE(animator->isInTransition());
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(StateMachine, PlayEntersAStateAtOnceAndUnknownNamesAreReportedOnce) {
    LogCapture log;
    // The second argument is a fraction of the state's length: half of Run's 0.5 s is 0.25 s.
    animator->play("Run", 0.5f);
    EXPECT_EQ(animator->currentStateName(), "Run");
    EXPECT_FLOAT_EQ(animator->currentStateTime(), 0.25f);
    animator->play("Fly");
    EXPECT_EQ(animator->currentStateName(), "Run");
    for (int i = 0; i < 3; ++i) animator->setBool("hurt", true);
    EXPECT_EQ(log.count("'hurt'"), 1);
    EXPECT_TRUE(log.contains("'Fly'", LogLevel::Error));
}

TEST_F(StateMachine, BeingEnabledAgainStartsOverFromTheDefaultState) {
    animator->setBool("run", true);
    engine.runFrame();
    animator->object().setActive(false);
    animator->object().setActive(true);
    // No frame has run since the switch, so the reset happens within setActive itself and covers
    // the parameters too.
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_FALSE(animator->getBool("run"));
}

}  // namespace
}  // namespace vel::test
