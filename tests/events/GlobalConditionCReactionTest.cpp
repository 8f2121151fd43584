/*
 * Checks GlobalConditionC, a component that compares one slot of the static eventVar table with a
 * value and, once the value is reached, acts on a target, sends a message and may remove its own
 * object. Tests drive it by writing to the table either before the scene loads or between frames,
 * then look at the objects and the recorded messages.
 */
#include "EventTestKit.h"

namespace vel::test {
namespace {

using EventCondition = EventWorld;

// The scene names neither an event id nor a value, so this relies on the defaults: slot 1,
// satisfied by 1. keepUpdate makes the component go on testing after the start.
TEST_F(EventCondition, WaitsForTheVariableThenEnablesItsTargetOnceAndRemovesItself) {
    load(R"({"name": "Door", "active": false, "components": [{"type": "Recorder", "label": "door"}]},
            {"name": "Watch", "components": [{"type": "GlobalConditionC", "eventAction": "Enable",
              "targetObject": "Door", "sendMsgTo": "Ping", "keepUpdate": true}]})");
    engine.runFrames(3);
    EXPECT_FALSE(at("Door")->activeSelf());
    ASSERT_NE(at("Watch"), nullptr);

    GlobalConditionC::eventVar[1] = 1;
    engine.runFrame();
    EXPECT_TRUE(at("Door")->activeSelf());
    EXPECT_EQ(at("Watch"), nullptr);
    // Further frames with the variable still high would expose a second reaction.
    engine.runFrames(2);
    int pings = 0;
    for (auto& c : Recorder::calls) pings += c == "door:ping ";
    EXPECT_EQ(pings, 1);
}

TEST_F(EventCondition, EachReactionActsOnItsTargetWhenTheVariableIsAlreadyHighAtStart) {
    world.writeTemplate("Chest",
                        R"({"name": "Chest", "components": [{"type": "Recorder", "label": "chest"}]})");
    // Set before the load because these components do not keep updating; they must find the value
    // in place when they start.
    GlobalConditionC::eventVar[4] = 7;
    load(R"({"name": "Target", "components": [{"type": "Recorder", "label": "target"}]},
            {"name": "Spawner", "position": [1, 2, 3], "components": [{"type": "GlobalConditionC", "eventId": 4,
              "conditionValue": 7, "targetPrefab": "Chest", "sendMsgTo": "Ping"}]},
            {"name": "Messenger", "components": [{"type": "GlobalConditionC", "eventId": 4, "conditionValue": 7,
              "eventAction": "None", "targetObject": "Target", "sendMsgTo": "Ping", "destroyWhenPass": false}]})");
    // Spawner names no action, so creating the prefab at its own position is the default.
    // Messenger does nothing but send its message.
    engine.runFrame();
    Object* chest = engine.find("Chest");
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->transform().position(), glm::vec3(1, 2, 3));
    EXPECT_NE(std::find(Recorder::calls.begin(), Recorder::calls.end(), "chest:ping "),
              Recorder::calls.end());
    EXPECT_NE(std::find(Recorder::calls.begin(), Recorder::calls.end(), "target:ping "),
              Recorder::calls.end());
    EXPECT_EQ(at("Spawner"), nullptr);
    EXPECT_NE(at("Messenger"), nullptr);  // destroyWhenPass off

    // The second load reuses slot 4, which still holds 7 because the table is static.
    load(R"({"name": "Rock"},
            {"name": "Breaker", "components": [{"type": "GlobalConditionC", "eventId": 4, "conditionValue": 7,
              "eventAction": "Delete", "targetObject": "Rock"}]})");
    engine.runFrame();
    EXPECT_EQ(at("Rock"), nullptr);
    EXPECT_EQ(at("Breaker"), nullptr);
}

TEST_F(EventCondition, WithoutDestroyWhenPassItReactsOnEveryPassingTest) {
    GlobalConditionC::eventVar[1] = 1;
    load(R"({"name": "Target", "components": [{"type": "Recorder", "label": "t", "recordFrameHooks": false}]},
            {"name": "Watch", "components": [{"type": "GlobalConditionC", "eventAction": "None",
              "targetObject": "Target", "sendMsgTo": "Ping", "keepUpdate": true, "checkFromStart": false,
              "destroyWhenPass": false}]})");
    // Drops whatever was recorded during loading, so the count covers just the four frames: one
    // passing test and one ping per frame.
    Recorder::calls.clear();
    engine.runFrames(4);
    EXPECT_EQ(std::count(Recorder::calls.begin(), Recorder::calls.end(), "t:ping "), 4);
}

TEST_F(EventCondition, AnEventIdOutsideTheTableNeverHoldsAndSaysSoOnce) {
    // With every slot at 100, a read that landed anywhere in the table would pass and delete
    // Target. Id 20 is one past the last slot, 19, and its message must appear once although three
    // frames test it.
    for (int& v : GlobalConditionC::eventVar) v = 100;
    load(R"({"name": "Target"},
            {"name": "Watch", "components": [{"type": "GlobalConditionC", "eventId": 20, "eventAction": "Delete",
              "targetObject": "Target", "keepUpdate": true}]})");
    engine.runFrames(3);
    EXPECT_NE(at("Target"), nullptr);
    EXPECT_NE(at("Watch"), nullptr);
    EXPECT_EQ(log.count("eventId 20 is outside 0 to 19"), 1);
}

}  // namespace
}  // namespace vel::test
