/*
 * Tests how one Animation component plays its clips: fades, queues, layers, speed and wrapping. A
 * test gives orders to the model, runs a number of frames at 60 per second and reads the weight
 * and time of the states by name. Clips on the same layer replace each other, while clips on
 * different layers play side by side. Expected times are counted in frames, so changing a clip
 * length in the fixture also changes the frame counts that the tests need.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/animation/Animation.h"
#include "platform/animation/AnimationSystem.h"
#include "support/TestClips.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Clips : ::testing::Test {
    TestWorld world;
    Engine& engine = *world;
    Animation* anim = nullptr;

    void SetUp() override {
        Object* model = engine.createObject("Wolf");
        anim = model->addComponent<Animation>();
        anim->addClip(clip("Idle", 2.0f, WrapMode::Loop));
        anim->addClip(clip("Run", 0.8f, WrapMode::Loop));
        anim->addClip(clip("Bite", 0.5f, WrapMode::Once));
        // The 10 is a layer: Hurt plays above the other three clips, which share the lowest one.
        anim->addClip(clip("Hurt", 0.4f, WrapMode::Once, 10));
    }
    // The name must be one of the model's clips, since the state found is used without a check.
    float weight(const char* n) { return anim->state(n)->weight; }
    float time(const char* n) { return anim->state(n)->time; }
};

TEST_F(Clips, ACrossFadeMovesTheWeightsOverTheFadeTimeThenStopsTheOldClip) {
    anim->play("Idle");
    engine.runFrames(6);
    EXPECT_NEAR(time("Idle"), 6 * kFrame, 1e-5f);

    anim->crossFade("Run");  // the default fade: 0.3 s, 18 frames
    engine.runFrames(9);
    // 9 of the 18 frames are half of the fade, so both weights meet at 0.5.
    EXPECT_NEAR(weight("Run"), 0.5f, 1e-4f);
    EXPECT_NEAR(weight("Idle"), 0.5f, 1e-4f);
    EXPECT_NEAR(time("Run"), 9 * kFrame, 1e-5f);
    EXPECT_NEAR(time("Idle"), 15 * kFrame, 1e-5f);  // the old clip runs on while it fades

    engine.runFrames(9);
    EXPECT_FLOAT_EQ(weight("Run"), 1.0f);
    EXPECT_FALSE(anim->isPlaying("Idle"));
    EXPECT_FLOAT_EQ(weight("Idle"), 0.0f);
    EXPECT_NEAR(time("Run"), 0.3f, 1e-5f);
}

TEST_F(Clips, CrossFadingToTheSameClipEveryFrameStillCompletesTheFade) {
    anim->play("Run");
    for (int i = 0; i < 18; ++i) {
        // If each call began a new fade, the 0.3 s would never be over. A call for the clip
        // already being faded in has to let the running fade go on, which then completes in 18
        // frames.
        anim->crossFade("Idle");
        engine.runFrame();
    }
    EXPECT_FLOAT_EQ(weight("Idle"), 1.0f);
    EXPECT_FALSE(anim->isPlaying("Run"));
}

TEST_F(Clips, PlayingAClipThatPlaysDoesNotRewindItButPlayNowDoes) {
    anim->play("Run");
    engine.runFrames(12);
    anim->play("Run");
    // The 12 frames played so far, 0.2 s, must still be there after the second play().
    EXPECT_NEAR(time("Run"), 0.2f, 1e-5f);
    anim->playQueued("Run", QueueMode::PlayNow);
    // The rewind takes place inside playQueued, before another frame runs.
    EXPECT_FLOAT_EQ(time("Run"), 0.0f);
    EXPECT_TRUE(anim->isPlaying("Run"));
}

TEST_F(Clips, AOnceClipStopsAtItsEndAndAQueuedClipFollows) {
    anim->play("Bite");
    anim->playQueued("Idle");
    EXPECT_FALSE(anim->isPlaying("Idle"));
    engine.runFrames(29);  // 0.483 s of a 0.5 s clip
    EXPECT_TRUE(anim->isPlaying("Bite"));
    EXPECT_FALSE(anim->isPlaying("Idle"));
    // The 30th frame brings the Bite to 0.5 s and ends it. Idle starts in that same frame but is
    // not stepped in it, so its time is still zero.
    engine.runFrame();
    EXPECT_FALSE(anim->isPlaying("Bite"));
    EXPECT_TRUE(anim->isPlaying("Idle"));
    EXPECT_FLOAT_EQ(time("Idle"), 0.0f);
}

TEST_F(Clips, SpeedScalesTimeAndLoopingClipsWrapInTheirPose) {
    anim->state("Run")->speed = 0.5f;
    anim->play("Run");
    engine.runFrames(120);  // 2 s at half speed: 1 s into a 0.8 s loop
    // The state's time runs on past the clip's end and is not wrapped: 1.0 s of a 0.8 s clip is
    // 1.25 rounds. Only localTime() wraps, to 1.0 - 0.8 = 0.2 s.
    EXPECT_NEAR(time("Run"), 1.0f, 1e-4f);
    EXPECT_NEAR(anim->state("Run")->normalizedTime(), 1.25f, 1e-4f);
    EXPECT_NEAR(anim->state("Run")->localTime(), 0.2f, 1e-4f);
}

TEST_F(Clips, AClipOnAHigherLayerPlaysOverTheOthersWithoutStoppingThem) {
    anim->play("Run");
    anim->play("Hurt");
    EXPECT_TRUE(anim->isPlaying("Run"));
    EXPECT_TRUE(anim->isPlaying("Hurt"));
    // Idle shares the layer of Run and replaces it, but leaves Hurt alone. Only StopAll, used
    // below, reaches across the layers.
    anim->play("Idle");
    EXPECT_FALSE(anim->isPlaying("Run"));
    EXPECT_TRUE(anim->isPlaying("Hurt"));
    anim->play("Bite", PlayMode::StopAll);
    EXPECT_FALSE(anim->isPlaying("Hurt"));
    EXPECT_FALSE(anim->isPlaying("Idle"));
}

TEST_F(Clips, AMissingClipIsAnErrorAndChangesNothing) {
    LogCapture log;
    anim->play("Idle");
    // The order must fail before the fade touches the playing clips; otherwise Idle would fade out
    // with nothing to take its place.
    EXPECT_FALSE(anim->crossFade("Fly"));
    EXPECT_TRUE(log.contains("'Fly'", LogLevel::Error));
    EXPECT_TRUE(anim->isPlaying("Idle"));
    EXPECT_FLOAT_EQ(weight("Idle"), 1.0f);
}

TEST_F(Clips, MixingTransformsAreKeptAsPathsBelowTheModel) {
    Object* spine = engine.createObject("Spine", &anim->object());
    Object* neck = engine.createObject("Neck", spine);
    anim->state("Bite")->addMixingTransform(neck->transform());
    ASSERT_EQ(anim->state("Bite")->mixingTransforms().size(), 1u);
    // The path starts below the model, so "Wolf" itself is not part of it.
    EXPECT_EQ(anim->state("Bite")->mixingTransforms()[0].path, "Spine/Neck");
}

// A frame steps only the playing clips; a model with a great many clips (past the first 64) must
// still step each playing one, wherever it sits in the list, and stop each Once clip at its end.
TEST_F(Clips, EveryPlayingClipOfAModelWithManyClipsAdvancesAndOnceClipsStop) {
    for (int i = 0; i < 70; ++i) {
        const std::string name = "Pose" + std::to_string(i);
        // Each pose gets a layer of its own, 20 to 89, so playing one does not stop another. Even
        // numbers loop and odd ones end.
        anim->addClip(clip(name.c_str(), 0.25f, i % 2 ? WrapMode::Once : WrapMode::Loop, 20 + i));
    }
    // Four clips were added in SetUp, so Pose1 is the 6th clip and Pose62 the 67th: the chosen
    // names lie on both sides of the first 64.
    const char* playing[] = {"Idle", "Pose1", "Pose62", "Pose63", "Pose66", "Pose69"};
    for (const char* n : playing) anim->play(n);
    engine.runFrames(6);
    for (const char* n : playing) EXPECT_NEAR(time(n), 6 * kFrame, 1e-5f) << n;
    EXPECT_FLOAT_EQ(time("Pose2"), 0.0f);
    EXPECT_FALSE(anim->isPlaying("Pose2"));
    // Joins the names in the order playingStates() gives them, so the checks cover the order as
    // well as the choice of states.
    auto playingNames = [&] {
        std::vector<const AnimationState*> states;
        anim->playingStates(states);
        std::string names;
        for (const AnimationState* s : states) names += s->name() + " ";
        return names;
    };
    EXPECT_EQ(playingNames(), "Idle Pose1 Pose62 Pose63 Pose66 Pose69 ");

    engine.runFrames(12);  // 0.3 s: past the 0.25 s of the Once clips (odd numbers)
    EXPECT_FALSE(anim->isPlaying("Pose1"));
    EXPECT_FALSE(anim->isPlaying("Pose63"));
    EXPECT_FALSE(anim->isPlaying("Pose69"));
    EXPECT_TRUE(anim->isPlaying("Pose62"));
    EXPECT_TRUE(anim->isPlaying("Pose66"));
    // A looping pose also keeps counting past its 0.25 s, to 0.3 s, as its time is not wrapped.
    EXPECT_NEAR(time("Pose66"), 18 * kFrame, 1e-5f);
    EXPECT_NEAR(time("Idle"), 18 * kFrame, 1e-5f);
    EXPECT_EQ(playingNames(), "Idle Pose62 Pose66 ");
}

TEST_F(Clips, NothingAdvancesWhileTheObjectIsInactiveOrTimeIsFrozen) {
    anim->play("Run");
    anim->object().setActive(false);
    engine.runFrames(10);
    // The object is active again before time is frozen, so each stretch of 10 frames has only one
    // reason to stand still.
    anim->object().setActive(true);
    engine.time().timeScale = 0.0f;
    engine.runFrames(10);
    EXPECT_FLOAT_EQ(time("Run"), 0.0f);
}

}  // namespace
}  // namespace vel::test
