/*
 * Tests events built as a list of steps on one object: an activator runs them in order, going
 * straight on through instant steps and pausing at those that wait. Scenes are loaded from JSON,
 * and steps that write global booleans or integers act as probes showing how far an event got.
 * Freeze and interaction flags are static, set when a freezing event starts and cleared when it
 * ends. Events start by direct call, by message, by touch or on creation.
 */
#include <glm/geometric.hpp>

#include "EventTestKit.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace vel::test {
namespace {

using EventRunner = EventWorld;

// The boolean is written by the step after the wait, so index 3 turns true just when the event has
// got past its 0.5 s.
constexpr const char* kWaitingEvent = R"({"name": "Npc", "components": [
    {"type": "EventActivator", "freezePlayerDuringEvent": true, "lockCam": true},
    {"type": "EventSetting", "stepType": "Wait", "floatVar": 0.5},
    {"type": "EventSetting", "stepType": "ControlBoolean", "intVar": 3, "boolVar": true}]})";

TEST_F(EventRunner, AFreezingEventHoldsTheFlagsUntilItsLastStepEndsIt) {
    load(kWaitingEvent);
    EventActivator* a = activator("Npc");
    a->ActivateEvent();
    EXPECT_TRUE(a->eventRunning);
    EXPECT_TRUE(GlobalConditionC::freezeAll && GlobalConditionC::freezeCam && EventActivator::onInteracting);
    // At 0.4 s the wait is still running; the next 0.2 s bring it to 0.6 s, past its end.
    engine.runSeconds(0.4);
    EXPECT_FALSE(EventSetting::globalBoolean[3]);
    EXPECT_TRUE(GlobalConditionC::freezeAll);

    engine.runSeconds(0.2);
    EXPECT_TRUE(EventSetting::globalBoolean[3]);
    EXPECT_FALSE(a->eventRunning);
    // The step index is back at the beginning, so the event can be started again.
    EXPECT_EQ(a->runEvent, 0);
    EXPECT_FALSE(GlobalConditionC::freezeAll || GlobalConditionC::freezeCam || EventActivator::onInteracting);
}

TEST_F(EventRunner, ARunningEventIgnoresNewStarts) {
    load(kWaitingEvent);
    EventActivator* a = activator("Npc");
    a->ActivateEvent();
    engine.runSeconds(0.3);
    a->ActivateEvent();  // would restart the wait if it were taken
    // In total 0.55 s, just past the first wait. A wait restarted at 0.3 s would last until 0.8 s
    // and leave the boolean false here.
    engine.runSeconds(0.25);
    EXPECT_TRUE(EventSetting::globalBoolean[3]);
    EXPECT_FALSE(a->eventRunning);
}

TEST_F(EventRunner, TheCheckStartsOnlyKeyTriggeredEventsWhileNothingIsFrozenOrPaused) {
    struct Case {
        const char* name;
        const char* startCondition;
        bool freezeAll;
        float timeScale;
        bool starts;
    };
    // The first row meets all the conditions, and each of the others breaks exactly one of them.
    const Case cases[] = {
        {"key-triggered, free", "KeyTrigger", false, 1.0f, true},
        {"frozen", "KeyTrigger", true, 1.0f, false},
        {"paused", "KeyTrigger", false, 0.0f, false},
        {"started by touch", "TriggerEnter", false, 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The global booleans are static and outlive a load, so the true left by the first case
        // would otherwise spoil the next ones.
        resetEventState();
        load(
            std::string(R"({"name": "Sign", "components": [{"type": "EventActivator", "startCondition": ")") +
            c.startCondition +
            R"("}, {"type": "EventSetting", "stepType": "ControlBoolean", "intVar": 1, "boolVar": true}]})");
        GlobalConditionC::freezeAll = c.freezeAll;
        engine.time().timeScale = c.timeScale;
        at("Sign")->sendMessage("ActivateTrigger");
        // Writing a boolean takes no time, so the result can be read without running a frame, even
        // with the time scale at 0.
        EXPECT_EQ(EventSetting::globalBoolean[1], c.starts);
        engine.time().timeScale = 1.0f;
    }
}

TEST_F(EventRunner, AnAutoStartEventRunsItsFirstStepAtCreationWithoutBeingMarkedRunning) {
    // The 5 s wait keeps the event from ending at once, so the flags it set are still visible
    // after loading.
    load(R"({"name": "Intro", "components": [
        {"type": "EventActivator", "startCondition": "AutoStart", "freezePlayerDuringEvent": true},
        {"type": "EventSetting", "stepType": "Wait", "floatVar": 5}]})");
    EventActivator* a = activator("Intro");
    EXPECT_FALSE(a->eventRunning);
    EXPECT_TRUE(GlobalConditionC::freezeAll);
    EXPECT_TRUE(EventActivator::onInteracting);
}

TEST_F(EventRunner, ActivateEventIdStartsPartWayThrough) {
    load(R"({"name": "Npc", "components": [{"type": "EventActivator"},
        {"type": "EventSetting", "stepType": "ControlBoolean", "intVar": 0, "boolVar": true},
        {"type": "EventSetting", "stepType": "ControlBoolean", "intVar": 1, "boolVar": true}]})");
    // Step numbers count from 0, so 1 skips the first step. The second is also the last, which is
    // why the event is over when the call returns.
    at("Npc")->sendMessage("ActivateEventId", 1);
    EXPECT_FALSE(EventSetting::globalBoolean[0]);
    EXPECT_TRUE(EventSetting::globalBoolean[1]);
    EXPECT_FALSE(activator("Npc")->eventRunning);
}

TEST_F(EventRunner, AJumpLoopThatNeverWaitsEndsTheEventInsteadOfHangingTheGame) {
    load(R"({"name": "Loop", "components": [{"type": "EventActivator", "freezePlayerDuringEvent": true},
        {"type": "EventSetting", "stepType": "ControlVariable", "intVar": 9, "intVar2": 1, "math": "Plus"},
        {"type": "EventSetting", "stepType": "GoToEvent", "intVar": 0}]})");
    activator("Loop")->ActivateEvent();
    EXPECT_FALSE(activator("Loop")->eventRunning);
    EXPECT_FALSE(GlobalConditionC::freezeAll);
    EXPECT_TRUE(log.contains("without waiting", LogLevel::Error));
    // Each round takes two steps, the addition and the jump, so the counter ends at half the
    // limit: a limit of 100 would leave 50.
    EXPECT_EQ(EventSetting::globalInt[9], EventActivator::kMaxStepsAtOnce / 2);
}

TEST_F(EventRunner, AJumpToAStepThatDoesNotExistEndsTheEvent) {
    // The jump is step 0 and the only one, so 7 lies past the end of the list.
    load(R"({"name": "Npc", "components": [{"type": "EventActivator"},
        {"type": "EventSetting", "stepType": "GoToEvent", "intVar": 7}]})");
    activator("Npc")->ActivateEvent();
    EXPECT_FALSE(activator("Npc")->eventRunning);
    EXPECT_TRUE(log.contains("has no step 7", LogLevel::Error));
}

TEST_F(EventRunner, ThePlayerWalkingIntoATouchEventStartsIt) {
    load(R"({"name": "Zone", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
        {"type": "EventActivator", "startCondition": "TriggerEnter"},
        {"type": "EventSetting", "stepType": "ControlBoolean", "intVar": 2, "boolVar": true}]},
        {"name": "Hero", "tag": "Player", "position": [10, 0, 0], "components": [{"type": "BoxCollider"},
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false}]})");
    // At x = 10 the player is far outside the zone, which reaches one unit to each side. This
    // shows that loading alone doesn't start the event.
    engine.runSeconds(0.1);
    EXPECT_FALSE(EventSetting::globalBoolean[2]);
    at("Hero")->transform().setPosition({0, 0, 0});
    // Setting the position moves the body directly; the contact is reported by a physics step, so
    // some time has to pass.
    engine.runSeconds(0.1);
    EXPECT_TRUE(EventSetting::globalBoolean[2]);
}

TEST_F(EventRunner, LookingAtThePlayerTurnsTheModelToFaceItAtItsOwnHeight) {
    load(R"({"name": "Npc", "components": [{"type": "EventActivator", "lookAtPlayer": true},
        {"type": "EventSetting", "stepType": "Wait", "floatVar": 3}]},
        {"name": "Hero", "tag": "Player", "position": [5, 4, 0]})");
    activator("Npc")->ActivateEvent();
    EXPECT_TRUE(activator("Npc")->onLooking());
    // The turn ends by itself within about a second, while the 3 s wait still keeps the event
    // going.
    engine.runSeconds(1.05);
    EXPECT_FALSE(activator("Npc")->onLooking());
    // The player is 5 units along x and 4 up. With the height left out the direction is (1, 0, 0),
    // so the model turns without tilting.
    const glm::vec3 f = at("Npc")->transform().forward();
    EXPECT_NEAR(f.x, 1.0f, 1e-4f);
    EXPECT_NEAR(f.y, 0.0f, 1e-4f);
}

}  // namespace
}  // namespace vel::test
