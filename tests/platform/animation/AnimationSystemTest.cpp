/*
 * Tests the system that steps the playing animation states of an engine's models from one shared
 * list. States join the list when they start or their component is enabled, and leave it when they
 * stop, end, or their component is disabled or destroyed. The tests disturb that list between
 * frames, then compare it with the states that ought to play and compare clip times with the
 * number of frames run. The last test checks the shared walk against twin models that are stepped
 * one by one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/animation/Animation.h"
#include "platform/animation/AnimationSystem.h"
#include "support/TestClips.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

// The time one frame is expected to add to a clip at normal speed; the expected times are
// multiples of it.
constexpr float kFrame = 1.0f / 60.0f;

// Six clips over two layers: loops, a clip that ends, one that takes the component's wrap mode.
void addClips(Animation& a) {
    a.addClip(clip("Idle", 2.0f, WrapMode::Loop));
    a.addClip(clip("Walk", 1.0f, WrapMode::Loop));
    a.addClip(clip("Run", 0.55f, WrapMode::PingPong));
    a.addClip(clip("Bite", 0.3f, WrapMode::Once));
    // The 5 puts Hurt and Death on a layer of their own, so playing one of them does not stop a
    // clip of the first four.
    a.addClip(clip("Hurt", 0.2f, WrapMode::Default, 5));
    a.addClip(clip("Death", 0.5f, WrapMode::ClampForever, 5));
}
// The names given in addClips, picked by index 0 to 5 in the random test; a clip added there has
// to be added here to take part.
const char* const kClipNames[] = {"Idle", "Walk", "Run", "Bite", "Hurt", "Death"};

// The system's list holds every playing state of every enabled Animation exactly once, and nothing else.
void expectPlayingListMatches(Engine& engine, const std::vector<Animation*>& animations) {
    std::vector<const AnimationState*> expected;
    for (Animation* a : animations)
        if (a->isActiveAndEnabled())
            for (auto& s : a->states())
                if (s->enabled) expected.push_back(s.get());
    std::vector<const AnimationState*> listed(AnimationSystem::of(engine).playing().begin(),
                                              AnimationSystem::of(engine).playing().end());
    // The order of the list is not part of the rule, so both sides are sorted by address. Sorted
    // vectors still keep duplicates, so a state listed twice makes the comparison fail, which
    // comparing sets would miss.
    std::sort(expected.begin(), expected.end());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, expected);
}

float timeOf(Animation* a, const char* name) {
    return a->state(name)->time;
}

// The list animations must hold only living components, because expectPlayingListMatches looks
// into each of them. A test that destroys a model takes it out before the next check.
struct Crowd : ::testing::Test {
    TestWorld world;
    Engine& engine = *world;
    std::vector<Animation*> animations;

    Animation* addModel(const std::string& name) {
        Animation* a = engine.createObject(name)->addComponent<Animation>();
        addClips(*a);
        animations.push_back(a);
        return a;
    }
};

// One case: something happens to the middle one of three walking models, and six frames later it
// walks again; its neighbours must step on every frame throughout, it only while it plays.
struct Interruption {
    const char* what;
    void (*interrupt)(Animation& a);
    void (*resume)(Animation& a);
    // These two flags choose the expected time of the middle model: 6, 12 or 18 frames of its
    // Walk.
    bool stepsWhileInterrupted;
    bool restartsFromZero;
};

const Interruption kInterruptions[] = {
    {"stopped and played again", [](Animation& a) { a.stop("Walk"); }, [](Animation& a) { a.play("Walk"); },
     false, true},
    {"stopped altogether", [](Animation& a) { a.stop(); }, [](Animation& a) { a.play("Walk"); }, false, true},
    {"replaced by another clip", [](Animation& a) { a.play("Idle"); }, [](Animation& a) { a.play("Walk"); },
     false, true},
    {"played again while it plays", [](Animation& a) { a.play("Walk"); },
     [](Animation& a) { a.play("Walk"); }, true, false},
    {"disabled and enabled", [](Animation& a) { a.setEnabled(false); },
     [](Animation& a) { a.setEnabled(true); }, false, false},
    {"disabled, enabled and disabled in one frame, then enabled",
     [](Animation& a) {
         // The component leaves, joins and leaves again with no frame in between, so a leftover
         // entry from the middle step would show in the list.
         a.setEnabled(false);
         a.setEnabled(true);
         a.setEnabled(false);
     },
     [](Animation& a) { a.setEnabled(true); }, false, false},
    {"its object deactivated and activated", [](Animation& a) { a.object().setActive(false); },
     [](Animation& a) { a.object().setActive(true); }, false, false},
    {"added to the animation system twice over", [](Animation& a) { AnimationSystem::of(a.engine()).add(a); },
     [](Animation& a) { AnimationSystem::of(a.engine()).add(a); }, true, false},
};

TEST_F(Crowd, AStateInterruptedAndResumedStepsOnlyWhilePlayingAndItsNeighboursNeverMiss) {
    for (const Interruption& c : kInterruptions) {
        SCOPED_TRACE(c.what);
        // All cases share one world, so the models of the case before must be gone before new ones
        // start. A plain destroy() would wait for the end of a frame and leave their states in the
        // list.
        for (Animation* a : animations) engine.destroyImmediate(&a->object());
        animations.clear();
        Animation* left = addModel("Left");
        Animation* middle = addModel("Middle");
        Animation* right = addModel("Right");
        for (Animation* a : animations) a->play("Walk");
        engine.runFrames(6);
        c.interrupt(*middle);
        expectPlayingListMatches(engine, animations);
        engine.runFrames(6);
        c.resume(*middle);
        expectPlayingListMatches(engine, animations);
        engine.runFrames(6);
        expectPlayingListMatches(engine, animations);
        // The neighbours play through all three stretches of 6 frames, so they must stand at 18
        // frames whatever happened to the middle model.
        EXPECT_NEAR(timeOf(left, "Walk"), 18 * kFrame, 1e-5f);
        EXPECT_NEAR(timeOf(right, "Walk"), 18 * kFrame, 1e-5f);
        // A Walk that was stopped starts again from zero and has only the last 6 frames. One that
        // was never interrupted has all 18. A disabled one keeps its time and misses the middle
        // stretch: 6 + 6 = 12.
        const int frames = c.restartsFromZero ? 6 : c.stepsWhileInterrupted ? 18 : 12;
        EXPECT_NEAR(timeOf(middle, "Walk"), frames * kFrame, 1e-5f);
        // One Walk for each of the three models: the Idle of the "replaced" case must have left,
        // and the second add() must not have made a second entry.
        EXPECT_EQ(AnimationSystem::of(engine).playing().size(), 3u);
    }
}

TEST_F(Crowd, AModelDestroyedWhilePlayingLeavesTheWalkAndTheOthersStepOn) {
    Animation* first = addModel("First");
    Animation* doomed = addModel("Doomed");
    Animation* last = addModel("Last");
    for (Animation* a : animations) {
        a->play("Walk");
        a->play("Hurt");
    }
    // Leaves a clip waiting behind the playing ones, so the model is destroyed with a queue that
    // is not empty.
    doomed->playQueued("Idle");
    engine.runFrames(3);
    engine.destroy(&doomed->object());
    engine.runFrame();  // stepped once more: destruction waits for the frame's end
    // The object is gone once the frame has ended, so its pointer must leave the list before the
    // check below looks into it.
    animations.erase(std::find(animations.begin(), animations.end(), doomed));
    expectPlayingListMatches(engine, animations);
    // Two models remain with Walk and Hurt each. Hurt lasts 0.2 s, 12 frames, so after 4 frames it
    // still plays.
    EXPECT_EQ(AnimationSystem::of(engine).playing().size(), 4u);
    engine.runFrames(4);
    // 3 frames before the destruction, 1 during it and 4 after make 8; a neighbour skipped when
    // the entry was removed would fall short.
    for (Animation* a : {first, last}) EXPECT_NEAR(timeOf(a, "Walk"), 8 * kFrame, 1e-5f);
}

TEST_F(Crowd, AnAnimationComponentDestroyedAloneLeavesTheWalk) {
    Animation* kept = addModel("Kept");
    Animation* dropped = addModel("Dropped");
    kept->play("Walk");
    dropped->play("Walk");
    dropped->play("Hurt");
    // Only the component is destroyed here, not its object, so its states have to leave the list
    // by way of the component.
    engine.destroy(dropped);
    engine.runFrame();
    animations = {kept};
    expectPlayingListMatches(engine, animations);
    engine.runFrame();
    EXPECT_NEAR(timeOf(kept, "Walk"), 2 * kFrame, 1e-5f);
}

TEST_F(Crowd, AClipQueuedWhileItsComponentIsDisabledStartsOnlyOnceItIsEnabled) {
    Animation* a = addModel("Wolf");
    a->play("Bite");
    a->setEnabled(false);
    a->playQueued("Idle");
    // 30 frames are 0.5 s, longer than the 0.3 s Bite, yet the Bite must not end and the queued
    // Idle must not start while the component is disabled.
    engine.runFrames(30);
    EXPECT_TRUE(a->isPlaying("Bite"));
    EXPECT_FALSE(a->isPlaying("Idle"));
    a->setEnabled(true);
    // 12 frames are 0.2 s of the Bite; the 8 after them bring it to 0.33 s, past its end, and the
    // queue moves on.
    engine.runFrames(12);
    EXPECT_TRUE(a->isPlaying("Bite"));
    EXPECT_FALSE(a->isPlaying("Idle"));
    engine.runFrames(8);  // past the Bite's 0.3 s
    EXPECT_FALSE(a->isPlaying("Bite"));
    EXPECT_TRUE(a->isPlaying("Idle"));
    expectPlayingListMatches(engine, animations);
}

// Many models whose Once clips all end on the same frame: each stop hands its slot in the walk to
// another state, which must still be stepped that frame.
TEST_F(Crowd, StatesEndingTogetherDoNotMakeTheWalkSkipTheOthers) {
    for (int i = 0; i < 40; ++i) {
        Animation* a = addModel("Model" + std::to_string(i));
        // Every third model loops Idle and the others play Bite. Hurt ends after about 12 frames
        // and Bite after about 18, so two waves of endings pass before frame 30, and the Idles
        // must not lose a step in either.
        a->play(i % 3 == 0 ? "Idle" : "Bite");
        a->play("Hurt");
    }
    engine.runFrames(30);
    expectPlayingListMatches(engine, animations);
    for (size_t i = 0; i < animations.size(); ++i) {
        EXPECT_FALSE(animations[i]->isPlaying("Bite"));
        EXPECT_FALSE(animations[i]->isPlaying("Hurt"));
        if (i % 3 == 0) {
            EXPECT_NEAR(timeOf(animations[i], "Idle"), 30 * kFrame, 1e-5f) << i;
        }
    }
}

// The system's walk against each component stepping its own states: random plays, fades, queues,
// stops and disables on a crowd (one model with more clips than the playing bits hold) must leave
// every state bit for bit as a twin stepped by Animation::advance leaves it.
TEST_F(Crowd, TheWalkLeavesEveryStateAsEachComponentSteppingItselfWould) {
    std::vector<Animation*> twins;
    for (int i = 0; i < 12; ++i) {
        addModel("Model" + std::to_string(i));
        Animation* twin = engine.createObject("Twin" + std::to_string(i))->addComponent<Animation>();
        addClips(*twin);
        twin->setEnabled(false);  // out of the system: stepped by hand below
        twins.push_back(twin);
    }
    // With 70 more clips this pair has 76 states each. The poses last from 0.1 s to 0.79 s and are
    // spread over layers 0 to 3, so they end at different times and some replace each other.
    for (Animation* a : {animations[0], twins[0]})
        for (int i = 0; i < 70; ++i)
            a->addClip(clip("Pose" + std::to_string(i), 0.1f + 0.01f * i, WrapMode::Once, i % 4));
    // Only this pair loops its Hurt clip, which was added with WrapMode::Default and so follows
    // the component.
    animations[1]->wrapMode = twins[1]->wrapMode = WrapMode::Loop;

    // The fixed seed gives the same sequence on every run, so a failure at some frame can be
    // repeated.
    std::mt19937 random(7);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int frame = 0; frame < 600; ++frame) {
        for (size_t m = 0; m < animations.size(); ++m) {
            if (pick(4) != 0) continue;
            Animation& a = *animations[m];
            Animation& t = *twins[m];
            std::string name = kClipNames[pick(6)];
            // Half of the picks for the large model go to a pose. The name is drawn once, before
            // both sides act, so model and twin are given the same clip.
            if (m == 0 && pick(2)) name = "Pose" + std::to_string(pick(70));
            // Makes the same call on the model and its twin, so a difference found later comes
            // from the stepping and not from the orders given.
            auto both = [&](auto act) {
                act(a);
                act(t);
            };
            switch (pick(9)) {
                case 0:
                    both([&](Animation& x) { x.play(name); });
                    break;
                case 1:
                    both([&](Animation& x) { x.crossFade(name, 0.1f); });
                    break;
                case 2:
                    both([&](Animation& x) { x.playQueued(name); });
                    break;
                case 3:
                    both([&](Animation& x) { x.playQueued(name, QueueMode::PlayNow); });
                    break;
                case 4:
                    both([&](Animation& x) { x.blend(name, 0.5f, 0.2f); });
                    break;
                case 5:
                    both([&](Animation& x) { x.stop(name); });
                    break;
                case 6:
                    both([&](Animation& x) { x.stop(); });
                    break;
                case 7:
                    both([&](Animation& x) { x.play(name, PlayMode::StopAll); });
                    break;
                case 8:
                    // Only the model is switched. Its twin stays disabled for good and is held
                    // back by not being advanced below while the model is off.
                    a.setEnabled(!a.enabled());
                    break;
            }
        }
        engine.runFrame();
        // The twins step after the frame, and only those whose model was enabled in it, by the
        // same frame time.
        for (size_t m = 0; m < animations.size(); ++m)
            if (animations[m]->isActiveAndEnabled()) twins[m]->advance(kFrame);
        expectPlayingListMatches(engine, animations);
        for (size_t m = 0; m < animations.size(); ++m) {
            const auto& mine = animations[m]->states();
            const auto& theirs = twins[m]->states();
            ASSERT_EQ(mine.size(), theirs.size());
            for (size_t i = 0; i < mine.size(); ++i) {
                const AnimationState& x = *mine[i];
                const AnimationState& y = *theirs[i];
                ASSERT_EQ(x.enabled, y.enabled) << "frame " << frame << " model " << m << " " << x.name();
                // The bytes are compared, not the values within a tolerance, because a small
                // rounding difference would mean that the two ways of stepping do not compute the
                // same. ASSERT ends the test at the first difference, before it spreads to later
                // frames.
                ASSERT_EQ(std::memcmp(&x.time, &y.time, sizeof x.time), 0)
                    << "frame " << frame << " " << x.name();
                ASSERT_EQ(std::memcmp(&x.weight, &y.weight, sizeof x.weight), 0)
                    << "frame " << frame << " " << x.name();
                // Catches a state that was started again on one side only, even where its time and
                // weight happen to agree.
                ASSERT_EQ(x.startSerial(), y.startSerial()) << "frame " << frame << " " << x.name();
            }
        }
    }
}

}  // namespace
}  // namespace vel::test
