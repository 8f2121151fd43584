/*
 * Pins down the order in which the engine runs component hooks, and when objects, components and
 * the handles to them come to an end. Most tests let Recorder components write their hooks into
 * one shared list, then compare that list with the expected calls. Creation and enabling run as
 * soon as an object is active, the start step waits for a frame, and destroy waits for the end of
 * one. The handle tests at the end check that a handle reads empty once its target's life is over,
 * even when the slot is used again.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/EngineSystem.h"
#include "platform/ReflectionBuilder.h"
#include "platform/scene/Template.h"
#include "support/Recorder.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

using Calls = std::vector<std::string>;

class Lifecycle : public ::testing::Test {
  protected:
    // The record is static and shared by all recorders, so calls from an earlier test would
    // otherwise appear in this one.
    void SetUp() override { Recorder::calls.clear(); }
    TestWorld world;
    Engine& engine = *world;
};

// A system that writes its place in the frame into the same record as the components.
struct RecordingSystem : EngineSystem {
    void physicsStep(float) override { Recorder::calls.push_back("sys:physics"); }
    void beforeFrameStep(float) override { Recorder::calls.push_back("sys:before"); }
    void afterFrameStep(float) override { Recorder::calls.push_back("sys:after"); }
};

Routine logEveryFrame(Recorder* r) {
    for (;;) {
        // Waiting comes before recording, so starting the routine adds nothing by itself; its
        // first entry falls in the next frame.
        co_await nextFrame();
        r->add("routine");
    }
}

TEST_F(Lifecycle, OneFrameRunsTheHooksInTheFrameOrder) {
    engine.addSystem(std::make_unique<RecordingSystem>());
    engine.time().fixedDeltaTime = 1.0f / 60.0f;  // exactly one physics step per frame
    Object* o = engine.createObject("o");
    auto* r = o->addComponent<Recorder>();
    // Both hooks run inside addComponent, before any frame. The start step is still missing here
    // and opens the frame below.
    EXPECT_EQ(Recorder::calls, (Calls{"r:create", "r:enable"}));
    r->startRoutine(logEveryFrame(r));
    Recorder::calls.clear();

    engine.runFrame();
    // The routine resumes between the update and late passes, and the system's own steps lie
    // around them.
    EXPECT_EQ(Recorder::calls, (Calls{"r:start", "r:fixed", "sys:physics", "sys:before", "r:update",
                                      "r:routine", "r:late", "sys:after", "r:gui"}));
}

TEST_F(Lifecycle, PhysicsStepsFollowScaledTime) {
    Object* o = engine.createObject("o");
    o->addComponent<Recorder>();
    // Counts the physics steps since the last call and empties the record, so the second count
    // starts from zero.
    auto fixedSteps = [] {
        int n = 0;
        for (auto& c : Recorder::calls) n += c == "r:fixed";
        Recorder::calls.clear();
        return n;
    };
    // Sixty frames of 1/60 s make one second, and 1 / 0.02 gives the 50 steps expected.
    engine.runFrames(60);  // one second at 0.02 s steps
    EXPECT_EQ(fixedSteps(), 50);
    // At scale 0 frames still run but no game time passes, so no physics step falls due.
    engine.time().timeScale = 0.0f;
    engine.runFrames(60);
    EXPECT_EQ(fixedSteps(), 0);
}

TEST_F(Lifecycle, DestroyedObjectStaysUntilTheEndOfTheFrame) {
    Object* victim = engine.createObject("victim");
    victim->setTag("Enemy");
    Handle<Object> handle(victim);
    engine.destroy(victim);
    // A handle stays filled as long as its target exists, even when the destruction has already
    // been asked for.
    EXPECT_TRUE(handle);
    EXPECT_EQ(engine.findWithTag("Enemy"), victim);  // still there later in the same frame
    engine.runFrame();
    EXPECT_FALSE(handle);
    EXPECT_EQ(engine.findWithTag("Enemy"), nullptr);
}

TEST_F(Lifecycle, DestroyAfterADelayEndsOnTheFrameThatReachesIt) {
    Handle<Object> handle(engine.createObject("later"));
    engine.destroy(handle.get(), 0.5f);
    // After 29 frames about 0.483 s have passed, just short of the 0.5 s delay.
    engine.runFrames(29);
    EXPECT_TRUE(handle);
    engine.runFrame();  // 30 frames of 1/60 s
    EXPECT_FALSE(handle);
}

TEST_F(Lifecycle, CreationWaitsUntilTheObjectIsFirstActive) {
    Object* parent = engine.createObject("parent");
    parent->setActive(false);
    Object* child = engine.createObject("child", parent);
    // The child is active in itself, but its parent is not, so even its create hook is held back.
    child->addComponent<Recorder>();
    engine.runFrames(2);
    EXPECT_TRUE(Recorder::calls.empty());
    parent->setActive(true);
    EXPECT_EQ(Recorder::calls, (Calls{"r:create", "r:enable"}));
    engine.runFrame();
    // Entries 0 and 1 are the create and enable calls from above, so the first frame's start lands
    // at index 2.
    EXPECT_EQ(Recorder::calls[2], "r:start");
    parent->setActive(false);
    EXPECT_EQ(Recorder::calls.back(), "r:disable");
}

// A spawner that arms each copy it makes, in the same step.
class Spawner : public Component {
    VEL_COMPONENT(Spawner)
  public:
    TemplateRef prefab;
    std::string armedLabel = "armed";
    void onUpdate() override {
        // The flag limits the spawner to a single copy, since this step runs again in each later
        // frame.
        if (done) return;
        done = true;
        Object* copy = engine().instantiate(*prefab, {1, 2, 3}, glm::quat(1, 0, 0, 0));
        auto* r = copy->getComponent<Recorder>();
        // The label read from the template is still in place here, so this entry reads
        // bug:spawned. Hooks that run after the next line use the new label.
        r->add("spawned");  // creation already ran
        r->label = armedLabel;
    }
    bool done = false;
};
VEL_REFLECT(Spawner) {
    r.field("prefab", &Spawner::prefab);
}

TEST_F(Lifecycle, ACopyIsArmedByItsSpawnerBeforeItsFirstActivation) {
    world.writeTemplate("Bug", R"({"name": "Bug", "components": [{"type": "Recorder", "label": "bug"}]})");
    world.writeScene(
        "S", R"({"objects": [{"name": "Spawner", "components": [{"type": "Spawner", "prefab": "Bug"}]}]})");
    world.dir.write("scenes/catalogue.json", R"({"scenes": ["S"]})");
    // This engine is made after the template, scene and catalogue are written, so they are there
    // whenever it reads them.
    Engine fresh(engine.config(), world.store);
    fresh.loadSceneNow("S");
    fresh.runFrame();  // the spawner spawns in its frame step
    // The copy was made during the update pass, so its start is not in this frame's record.
    EXPECT_EQ(Recorder::calls, (Calls{"bug:create", "bug:enable", "bug:spawned"}));
    Recorder::calls.clear();
    fresh.runFrame();
    ASSERT_FALSE(Recorder::calls.empty());
    // The start step comes a frame after the spawn and already sees the label its spawner set.
    // That gap is what lets a spawner configure a copy before it begins.
    EXPECT_EQ(Recorder::calls.front(), "armed:start");
    Object* bug = fresh.find("Bug");
    ASSERT_NE(bug, nullptr);
    EXPECT_EQ(bug->transform().position(), glm::vec3(1, 2, 3));
}

TEST_F(Lifecycle, DisablingAComponentStopsItsFrameStepsAndItsStartWaits) {
    Object* o = engine.createObject("o");
    auto* r = o->addComponent<Recorder>();
    r->setEnabled(false);
    engine.runFrame();
    // The component was enabled on being added and switched off before its first frame, so no
    // start was recorded. The start is postponed, not lost, as the next frame shows.
    EXPECT_EQ(Recorder::calls, (Calls{"r:create", "r:enable", "r:disable"}));
    Recorder::calls.clear();
    r->setEnabled(true);
    // A frame lasts 1/60 s, far less than the step of 1 s, so r:fixed is missing from the list
    // below.
    engine.time().fixedDeltaTime = 1.0f;  // no physics step in the next frame
    engine.runFrame();
    EXPECT_EQ(Recorder::calls, (Calls{"r:enable", "r:start", "r:update", "r:late", "r:gui"}));
}

// Switches another component on or off from its own frame step, once.
class Switcher : public Component {
    VEL_COMPONENT(Switcher)
  public:
    Component* target = nullptr;
    bool on = true;
    void onUpdate() override {
        if (!target) return;
        target->setEnabled(on);
        // Clearing the target makes the switch happen once; later frames return at the check
        // above.
        target = nullptr;
    }
};
VEL_REFLECT(Switcher) {}

// Turns itself off as it starts.
class ShyStarter : public Recorder {
    VEL_COMPONENT(ShyStarter)
  public:
    void onStart() override {
        // The base records the start before the component turns itself off, so the start counts as
        // done.
        Recorder::onStart();
        setEnabled(false);
    }
};
VEL_REFLECT(ShyStarter) {
    r.base<Recorder>();
}

// Switched on in the middle of the frame step, a new component waits for its start in the next
// frame; one that had started before takes the frame's passes still to come. One that turns itself
// off as it starts never steps.
TEST_F(Lifecycle, AComponentSwitchedOnDuringTheFrameStepStepsFromTheNextFrame) {
    engine.time().fixedDeltaTime = 1.0f;  // no physics steps
    auto* fresh = engine.createObject("fresh")->addComponent<Recorder>();
    fresh->label = "fresh";
    // Switched off before its first frame, this one has not started when the switcher turns it on.
    // That is what sets it apart from old, which starts in the frame below.
    fresh->setEnabled(false);
    auto* old = engine.createObject("old")->addComponent<Recorder>();
    old->label = "old";
    old->recordFrameHooks = false;
    auto* shy = engine.createObject("shy")->addComponent<ShyStarter>();
    shy->label = "shy";
    engine.runFrame();  // old and shy start
    old->setEnabled(false);
    old->recordFrameHooks = true;
    Object* switches = engine.createObject("switches");
    // Components added first update first, so fresh is enabled before old in the expected record.
    switches->addComponent<Switcher>()->target = fresh;
    switches->addComponent<Switcher>()->target = old;
    Recorder::calls.clear();

    engine.runFrame();  // the switchers start and switch
    // old had started earlier, so it joins the late and gui passes still to come, but its turn in
    // the update pass has gone by. fresh gets nothing beyond its enable call, and shy does not
    // appear at all.
    EXPECT_EQ(Recorder::calls, (Calls{"fresh:enable", "old:enable", "old:late", "old:gui"}));
    Recorder::calls.clear();
    engine.runFrame();
    // old steps before fresh although it was created after it, because fresh has only now started.
    EXPECT_EQ(Recorder::calls, (Calls{"fresh:start", "old:update", "fresh:update", "old:late", "fresh:late",
                                      "old:gui", "fresh:gui"}));
}

TEST_F(Lifecycle, DestroyingAParentDestroysItsChildrenWithTheirHooks) {
    Object* parent = engine.createObject("parent");
    parent->addComponent<Recorder>()->label = "p";
    Object* child = engine.createObject("child", parent);
    child->addComponent<Recorder>()->label = "c";
    Handle<Object> childHandle(child);
    Recorder::calls.clear();
    engine.destroy(parent);
    engine.runFrame();
    EXPECT_FALSE(childHandle);
    // Only the presence of the child's destroy hook is checked, so the order in which parent and
    // child go is left open.
    EXPECT_NE(std::find(Recorder::calls.begin(), Recorder::calls.end(), "c:destroy"), Recorder::calls.end());
    EXPECT_EQ(engine.objectCount(), 0u);
}

TEST_F(Lifecycle, ApplicationPauseReachesActiveComponents) {
    engine.createObject("o")->addComponent<Recorder>();
    Object* off = engine.createObject("off");
    off->addComponent<Recorder>()->label = "off";
    // Switching the object off records a disable call, which is why the record is cleared only
    // afterwards.
    off->setActive(false);
    Recorder::calls.clear();
    engine.setApplicationPaused(true);
    engine.setApplicationPaused(false);
    EXPECT_EQ(Recorder::calls, (Calls{"r:pause", "r:resume"}));
}

TEST_F(Lifecycle, FindingByTagAndNameSeesActiveAndKeptObjects) {
    Object* a = engine.createObject("Wolf");
    a->setTag("Enemy");
    Object* b = engine.createObject("Bear");
    b->setTag("Enemy");
    // A kept object must still be found by tag, just like one that belongs to the scene.
    engine.keepAcrossLoads(b);
    a->setActive(false);
    EXPECT_EQ(engine.findWithTag("Enemy"), b);
    EXPECT_EQ(engine.findAllWithTag("Enemy").size(), 1u);
    EXPECT_EQ(engine.find("Wolf"), nullptr);
    EXPECT_EQ(engine.findIncludingInactive("Wolf"), a);
    // Changing the tag moves the object to the new one at once, with no frame in between.
    b->setTag("Boss");
    EXPECT_EQ(engine.findWithTag("Enemy"), nullptr);
    EXPECT_EQ(engine.findWithTag("Boss"), b);
}

TEST_F(Lifecycle, MessagesReachOperationsByNameWithTheirArgument) {
    Object* o = engine.createObject("o");
    o->addComponent<Recorder>();
    Object* child = engine.createObject("child", o);
    child->addComponent<Recorder>()->label = "c";
    Recorder::calls.clear();
    o->sendMessage("Ping", Value("hello"));
    o->broadcastMessage("Ping", Value(3));
    // sendMessage stays with the object's own components, so the child hears only the broadcast.
    // The argument may be text or a number.
    EXPECT_EQ(Recorder::calls, (Calls{"r:ping hello", "r:ping 3", "c:ping 3"}));

    LogCapture log;
    o->sendMessage("Nobody", {});  // receiver optional: silent
    EXPECT_TRUE(log.lines().empty());
    o->sendMessage("Nobody", {}, /*requireReceiver=*/true);
    EXPECT_TRUE(log.contains("Nobody", LogLevel::Error));
}

TEST(Handles, ReadEmptyOnceTheTargetIsDestroyed) {
    TestWorld world;
    Object* o = world->createObject("o");
    auto* r = o->addComponent<Recorder>();
    Handle<Object> objectHandle(o);
    Handle<Recorder> componentHandle(r);
    // A handle to the base class made from this one follows the same life, so both have to empty
    // together.
    Handle<Component> baseHandle = componentHandle;
    Handle<Object> copy = objectHandle;
    EXPECT_EQ(componentHandle.get(), r);
    world->destroy(r);
    // Only the component goes at the end of this frame. Its object lives on, and so does the
    // handle to it.
    world->runFrame();
    EXPECT_FALSE(componentHandle);
    EXPECT_FALSE(baseHandle);
    EXPECT_TRUE(objectHandle);
    // This call ends the object at once, so both handles can be checked without running a frame.
    world->destroyImmediate(o);
    EXPECT_FALSE(objectHandle);
    EXPECT_FALSE(copy);
    EXPECT_EQ(copy.get(), nullptr);
}

// A destroyed thing's slot goes to the next thing made: the old handles must not wake up for it,
// even where the new one is built at the same address.
TEST(Handles, StayEmptyWhenTheNextObjectTakesTheSameSlot) {
    TestWorld world;
    Object* first = world->createObject("first");
    auto* r = first->addComponent<Recorder>();
    Handle<Object> oldObject(first);
    Handle<Recorder> oldComponent(r);
    // The slots are noted now, because the object and its component cannot be asked after they are
    // destroyed.
    const uint32_t objectSlot = first->lifeToken().slot();
    const uint32_t componentSlot = r->lifeToken().slot();
    world->destroyImmediate(first);

    Object* second = world->createObject("second");
    auto* s = second->addComponent<Recorder>();
    std::set<uint32_t> reused{second->lifeToken().slot(), s->lifeToken().slot()};
    // One reused slot is enough, since the new object and component may take the freed ones in
    // either order. Without any reuse, the empty handles below would prove nothing about old
    // handles waking up.
    EXPECT_TRUE(reused.count(objectSlot) || reused.count(componentSlot)) << "slots are reused";
    EXPECT_FALSE(oldObject);
    EXPECT_FALSE(oldComponent);
    Handle<Object> newObject(second);
    Handle<Recorder> newComponent(s);
    EXPECT_EQ(newObject.get(), second);
    EXPECT_EQ(newComponent.get(), s);
}

// A Handle asks no more of its target than a lifeToken() method, so this small type can test it
// without an engine.
struct Living {
    LifeToken life;
    LifeToken& lifeToken() { return life; }
};

TEST(Handles, MadeToAnEndedLifeAreEmptyFromTheStart) {
    Living thing;
    Handle<Living> before(&thing);
    thing.life.end();
    thing.life.end();  // ending twice changes nothing more
    EXPECT_FALSE(before);
    // The object itself is still there, so a non-null pointer alone does not fill a handle; the
    // life behind it has to be running.
    EXPECT_FALSE(Handle<Living>(&thing));
    Living next;  // most likely in the slot just freed
    EXPECT_FALSE(before);
    // The new life can be followed normally, while the handle to the old one stays empty.
    EXPECT_EQ(Handle<Living>(&next).get(), &next);
}

}  // namespace
}  // namespace vel::test
