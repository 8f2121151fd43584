/*
 * Checks how the player finds an event in front of it, shows a prompt and starts the event with a
 * key. The sign's single step sets globalBoolean[11], so that flag tells whether the event ran,
 * while the GUI commands drawn by Hero tell whether the prompt was offered.
 */
#include "EventTestKit.h"
#include "events/PlayerActivateEvent.h"
#include "platform/gui/GuiSystem.h"
#include "platform/render/Screen.h"

namespace vel::test {
namespace {

using EventProbe = EventWorld;

// The player looks along +Z at a sign 1 unit ahead.
constexpr const char* kSignAhead = R"({"name": "Sign", "tag": "TriggerEvent", "position": [0, 0, 1],
        "components": [{"type": "BoxCollider", "size": [1, 1, 0.2]}, {"type": "EventActivator"},
        {"type": "EventSetting", "stepType": "ControlBoolean", "intVar": 11, "boolVar": true}]},
    {"name": "Hero", "tag": "Player", "components": [{"type": "PlayerActivateEvent"}]})";

// Adds a key tap that lasts exactly one frame, so the press is seen by that frame and is over
// before the next.
struct EventProbing : EventProbe {
    void tap(const char* key) {
        engine.input().press(key);
        engine.runFrame();
        engine.input().release(key);
    }
};

TEST_F(EventProbing, FacingAnEventShowsThePromptAndTheKeyStartsIt) {
    load(kSignAhead);
    // The probe needs some time to find the sign, and a frame to draw the prompt, before either
    // can be checked.
    engine.runSeconds(0.05);
    auto prompt = GuiSystem::of(engine).commandsFrom("Hero");
    ASSERT_EQ(prompt.size(), 1u);
    EXPECT_EQ(prompt[0].text, "[e] Check");
    const glm::vec2 s = Screen::of(engine).size();
    // Half the width minus 50 centres a box 100 wide, with the half computed in whole pixels.
    // Starting 65 above the bottom with a height of 50 leaves 15 below it.
    EXPECT_EQ(prompt[0].rect, (Rect{static_cast<float>(static_cast<int>(s.x) / 2 - 50), s.y - 65, 100, 50}));
    tap("e");
    EXPECT_TRUE(EventSetting::globalBoolean[11]);
}

TEST_F(EventProbing, WhileEverythingIsFrozenTheKeyDoesNothingAndNoPromptIsDrawn) {
    load(kSignAhead);
    engine.runSeconds(0.05);
    // Frozen after the sign was found, so it is the flag and not a missed sign that blocks the key
    // and the prompt.
    GlobalConditionC::freezeAll = true;
    tap("e");
    EXPECT_FALSE(EventSetting::globalBoolean[11]);
    EXPECT_TRUE(GuiSystem::of(engine).commandsFrom("Hero").empty());
}

TEST_F(EventProbing, NothingHappensWhenTheEventIsOutOfReachOrNotTagged) {
    // One sign is tagged but 3 units away, the other is 1 unit away without the tag, so each fails
    // on a single condition.
    for (const char* sign : {R"("tag": "TriggerEvent", "position": [0, 0, 3])", R"("position": [0, 0, 1])"}) {
        SCOPED_TRACE(sign);
        // Both rounds share one fixture, so the static state is cleared by hand between them.
        resetEventState();
        load(std::string(R"({"name": "Sign", )") + sign +
             R"(, "components": [{"type": "BoxCollider", "size": [1, 1, 0.2]},
            {"type": "EventActivator"}, {"type": "EventSetting", "stepType": "ControlBoolean", "intVar": 11, "boolVar": true}]},
            {"name": "Hero", "tag": "Player", "components": [{"type": "PlayerActivateEvent"}]})");
        engine.runSeconds(0.05);
        EXPECT_TRUE(GuiSystem::of(engine).commandsFrom("Hero").empty());
        tap("e");
        EXPECT_FALSE(EventSetting::globalBoolean[11]);
    }
}

}  // namespace
}  // namespace vel::test
