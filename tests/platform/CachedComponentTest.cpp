// A remembered component lookup gives what getComponent gives, whatever happened to the object's
// components since the last look.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/CachedComponent.h"
#include "support/Recorder.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

// The label is set after the component is added, so hooks that run during the adding still see the
// default one.
Recorder* recorderOn(Object* o, const std::string& label) {
    auto* r = o->addComponent<Recorder>();
    r->label = label;
    return r;
}

// Gives a missing component a name, so the table below can expect it like any other result.
std::string labelOf(const Recorder* r) {
    return r ? r->label : "none";
}

TEST(CachedComponent, FollowsAddingDisablingAndDestroyingComponents) {
    TestWorld world;
    Engine& engine = *world;
    Object* o = engine.createObject("o");
    // One cache serves all the steps, so each lookup starts from what the step before left in it.
    CachedComponent<Recorder> cached;
    struct Step {
        const char* what;
        std::function<void()> change;
        const char* finds;
    };
    // The steps build on each other and cannot be reordered. With a before b, disabling a still
    // finds a; only its destruction moves the answer on to b.
    const Step steps[] = {
        {"nothing yet", [] {}, "none"},
        {"one added", [&] { recorderOn(o, "a"); }, "a"},
        {"a second added behind it", [&] { recorderOn(o, "b"); }, "a"},
        {"the first disabled", [&] { o->getComponent<Recorder>()->setEnabled(false); }, "a"},
        {"the first destroyed",
         [&] {
             engine.destroy(o->getComponent<Recorder>());
             // destroy takes effect at the end of a frame, so without this one the lookup would
             // still find the old component.
             engine.runFrame();
         },
         "b"},
        {"the object made inactive and given a third",
         [&] {
             o->setActive(false);
             recorderOn(o, "c");
         },
         "b"},
        {"the second destroyed while inactive",
         [&] {
             engine.destroy(o->getComponent<Recorder>());
             engine.runFrame();
         },
         "c"},
        {"the last destroyed",
         [&] {
             engine.destroy(o->getComponent<Recorder>());
             engine.runFrame();
         },
         "none"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        // The first check compares with a fresh lookup, the second with a fixed label, so an error
        // common to both lookups would still show.
        EXPECT_EQ(cached.get(*o), o->getComponent<Recorder>());
        EXPECT_EQ(labelOf(cached.get(*o)), step.finds);
    }
}

TEST(CachedComponent, AnswersForTheObjectItIsAskedAbout) {
    TestWorld world;
    Engine& engine = *world;
    Object* first = engine.createObject("first");
    Object* second = engine.createObject("second");
    recorderOn(first, "first's");
    recorderOn(second, "second's");
    CachedComponent<Recorder> cached;
    EXPECT_EQ(labelOf(cached.get(*first)), "first's");
    EXPECT_EQ(labelOf(cached.get(*second)), "second's");
    EXPECT_EQ(labelOf(cached.get(*first)), "first's");

    // A new object may be built where a destroyed one was: it is still a new object.
    engine.destroyImmediate(first);
    // Repeated rounds give the allocator several chances to hand out an address used before.
    for (int i = 0; i < 8; ++i) {
        Object* next = engine.createObject("next");
        // Asking before a recorder exists would expose a stale pointer, and the miss itself must
        // not be remembered once one is added.
        EXPECT_EQ(cached.get(*next), nullptr);
        recorderOn(next, "next's");
        EXPECT_EQ(labelOf(cached.get(*next)), "next's");
        engine.destroyImmediate(next);
    }
}

}  // namespace
}  // namespace vel::test
