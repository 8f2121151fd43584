/*
 * Runs coroutines and delayed calls on a component and pins down the frame in which each one ends.
 * A routine is started on `owner`, the engine is stepped by a known number of frames, and the
 * routine writes the frame count it reached through a pointer into the test. The expected numbers
 * rest on a game step of 1/60 second. Other tests cover what stops routines and delayed calls, and
 * which conditions waitUntil accepts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/Recorder.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

struct Routines : ::testing::Test {
    TestWorld world;
    Engine& engine = *world;
    Object* object = engine.createObject("o");
    // Runs while the fixture is being constructed, so `object` must be declared above it.
    Recorder* owner = [this] {
        auto* r = object->addComponent<Recorder>();
        r->recordFrameHooks = false;
        return r;
    }();
    // -1 means the routine has not finished, since a frame count is not negative.
    long long endFrame = -1;
};

Routine waitThenMark(double seconds, bool realtime, long long* endFrame, Engine* engine) {
    if (realtime)
        co_await waitRealtime(seconds);
    else
        co_await wait(seconds);
    *endFrame = engine->time().frameCount;
}

TEST_F(Routines, WaitsEndOnExactFrameCounts) {
    struct Case {
        double seconds;
        long long frames;
    };
    // Part frames round up: 0.02 s is 1.2 frames, so the wait ends on the second. A zero wait
    // still costs one frame. The 200 frames run per case exceed the longest wait, 150.
    for (Case c : {Case{1.0, 60}, Case{2.5, 150}, Case{0.0, 1}, Case{1.0 / 60.0, 1}, Case{0.02, 2}}) {
        endFrame = -1;
        long long start = engine.time().frameCount;
        owner->startRoutine(waitThenMark(c.seconds, false, &endFrame, &engine));
        engine.runFrames(200);
        EXPECT_EQ(endFrame - start, c.frames) << c.seconds << " s";
    }
}

TEST_F(Routines, RealtimeWaitsGoOnWhileGameTimeIsStopped) {
    engine.time().timeScale = 0.0f;
    long long gameEnd = -1;
    owner->startRoutine(waitThenMark(1.0, true, &endFrame, &engine));
    owner->startRoutine(waitThenMark(1.0, false, &gameEnd, &engine));
    engine.runFrames(60);
    EXPECT_EQ(endFrame, 60);
    EXPECT_EQ(gameEnd, -1);
    engine.time().timeScale = 1.0f;
    engine.runFrames(60);
    // The 60 stopped frames add nothing to the game-time wait, so its 60 frames are counted from
    // frame 60.
    EXPECT_EQ(gameEnd, 120);
}

Routine countFrames(int* count) {
    for (;;) {
        ++*count;
        co_await nextFrame();
    }
}

TEST_F(Routines, RoutinesEndWithDeactivationAndDestructionButDelayedCallsSurviveDeactivation) {
    int frames = 0;
    int calls = 0;
    owner->startRoutine(countFrames(&frames));
    // First due after 0.5 s and then every 0.5 s, so it fires at frames 30 and 60, the second time
    // while the object is inactive.
    owner->invoke([&] { ++calls; }, 0.5f, 0.5f);
    engine.runFrames(30);
    EXPECT_EQ(frames, 31);  // once when started, then once a frame
    EXPECT_EQ(calls, 1);
    object->setActive(false);
    engine.runFrames(30);
    EXPECT_EQ(frames, 31);
    EXPECT_EQ(calls, 2);
    engine.destroy(object);
    engine.runFrames(60);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(engine.scheduler().size(), 0);
}

TEST_F(Routines, CancelledInvokesNeverRunAndNamedInvokesCallTheOperation) {
    int calls = 0;
    owner->invoke([&] { ++calls; }, 1.0f);
    owner->cancelInvokes();
    owner->invoke("Ping", 1.0f);
    engine.runFrames(59);
    // The empty check comes first because back() on an empty vector is undefined.
    EXPECT_TRUE(Recorder::calls.empty() || Recorder::calls.back() != "r:ping ");
    engine.runFrame();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Recorder::calls.back(), "r:ping ");
}

Routine stopSelf(Component* c, int* after) {
    co_await nextFrame();
    // Stops the routine from inside its own body: it runs on to the next co_await, suspends there
    // and is not resumed, so `after` stays 0.
    c->stopAllRoutines();
    co_await nextFrame();
    ++*after;
}

TEST_F(Routines, ARoutineThatStopsItselfEndsCleanly) {
    int after = 0;
    owner->startRoutine(stopSelf(owner, &after));
    engine.runFrames(5);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(engine.scheduler().size(), 0);
}

// A condition that owns something would be destroyed twice by GCC 12 when it is a temporary of a
// co_await; the routine API refuses such conditions at compile time.
template <class F>
concept Awaitable = requires(F f) {
    waitUntil(f);
};

struct OwnsAString {
    std::string text;
    bool operator()() const { return !text.empty(); }
};
static_assert(!Awaitable<OwnsAString>);
static_assert(!Awaitable<std::function<bool()>>);
static_assert(Awaitable<bool (*)()>);

Routine waitForFlag(const bool* flag, long long* endFrame, Engine* engine) {
    // Capturing a raw pointer keeps the condition free of owned data, which waitUntil requires.
    co_await waitUntil([flag] { return *flag; });
    *endFrame = engine->time().frameCount;
}

TEST_F(Routines, AWaitForAConditionEndsInTheFirstFrameThatFindsItTrue) {
    bool flag = false;
    owner->startRoutine(waitForFlag(&flag, &endFrame, &engine));
    engine.runFrames(10);
    EXPECT_EQ(endFrame, -1);
    flag = true;
    engine.runFrames(1);
    EXPECT_EQ(endFrame, 11);

    // Already true: the routine does not wait at all.
    endFrame = -1;
    // The whole body runs inside startRoutine, so the frame count is still 11 without another
    // frame being run.
    owner->startRoutine(waitForFlag(&flag, &endFrame, &engine));
    EXPECT_EQ(endFrame, 11);
}

}  // namespace
}  // namespace vel::test
