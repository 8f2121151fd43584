/*
 * Tests text that types itself into a label one character at a time, on a clock that ignores the
 * time scale. StartAnimate() begins a line, which ends when all characters are shown, when a check
 * key completes it, or when Baga() stops it later. In a dialogue step the first press finishes the
 * line and a press after that moves the event on.
 */
#include "EventTestKit.h"
#include "events/AnimateText.h"
#include "platform/ui/Text.h"

namespace vel::test {
namespace {

using EventTypewriter = EventWorld;  // base of the typing fixture below

struct EventTyping : EventTypewriter {
    AnimateText* typer = nullptr;
    Text* label = nullptr;
    // Loads the label and the typing component on one object, with a delay of 0.05 s.
    void SetUp() override {
        load(R"({"name": "Line", "components": [{"type": "Text"}, {"type": "AnimateText", "delay": 0.05}]})");
        typer = at("Line")->getComponent<AnimateText>();
        label = at("Line")->getComponent<Text>();
    }
    void tap(const char* key) {
        // The key is held for exactly one frame and released after it, so that frame sees the
        // press.
        engine.input().press(key);
        engine.runFrame();
        engine.input().release(key);
    }
};

TEST_F(EventTyping, OneCharacterAppearsEachTimeTheUnscaledDelayIsReachedEvenWhilePaused) {
    engine.time().timeScale = 0.0f;
    typer->StartAnimate("Wolf");
    // At 1/60 s per frame the count reaches 0.05 after 3 frames; the 4th frame adds the character.
    engine.runFrames(3);
    EXPECT_EQ(label->text, "");
    engine.runFrame();
    EXPECT_EQ(label->text, "W");
    // The count starts again with each character, so each costs four frames and the whole word 16.
    engine.runFrames(4);
    EXPECT_EQ(label->text, "Wo");
    engine.runFrames(8);
    EXPECT_EQ(label->text, "Wolf");
    EXPECT_FALSE(typer->typing());
    engine.time().timeScale = 1.0f;
}

TEST_F(EventTyping, EachCheckKeyCompletesTheLine) {
    for (const char* key : {"e", "Return", "Fire1", "Jump"}) {
        SCOPED_TRACE(key);
        typer->StartAnimate("Over the hills");
        // Five frames show one character, so the full text after the tap must come from the key.
        engine.runFrames(5);
        tap(key);
        EXPECT_EQ(label->text, "Over the hills");
        EXPECT_FALSE(typer->typing());
    }
}

TEST_F(EventTyping, AnEmptyLineEndsOnTheFirstTickAndTheNextPressClosesTheDialogue) {
    load(R"({"name": "Line", "components": [{"type": "Text"}]},
        {"name": "Npc", "components": [{"type": "EventActivator"},
        {"type": "EventSetting", "message": "", "showText": "Line"},
        {"type": "EventSetting", "stepType": "ControlBoolean", "intVar": 7, "boolVar": true}]})");
    activator("Npc")->ActivateEvent();
    // The loaded line has just a Text, so the component found here was added when the event step
    // began.
    auto* t = at("Line")->getComponent<AnimateText>();
    ASSERT_NE(t, nullptr);
    engine.runFrames(4);
    EXPECT_FALSE(t->typing());
    EXPECT_FALSE(EventSetting::globalBoolean[7]);
    tap("e");
    EXPECT_TRUE(EventSetting::globalBoolean[7]);
    EXPECT_FALSE(at("Line")->activeSelf());
}

TEST_F(EventTyping, WithoutALabelItIgnoresItsKeys) {
    load(R"({"name": "Bare", "components": [{"type": "AnimateText"}]})");
    auto* t = at("Bare")->getComponent<AnimateText>();
    t->StartAnimate("Hi");
    tap("e");
    // The press would have completed the line if there were a label to write to.
    EXPECT_TRUE(t->typing());
}

TEST_F(EventTyping, BagaRestoresNormalTimeAndStopsTypingLater) {
    engine.time().timeScale = 0.0f;
    // At one second a character the 19 characters need far longer than this test runs, so the end
    // of typing can't be the natural one.
    typer->delay = 1.0f;  // still typing when the stop comes
    typer->StartAnimate("A long line of text");
    typer->Baga();
    EXPECT_FLOAT_EQ(engine.time().timeScale, 1.0f);
    // The time scale is back at once, but typing stops somewhere between 1.4 and 1.6 s.
    engine.runSeconds(1.4);
    EXPECT_TRUE(typer->typing());
    engine.runSeconds(0.2);
    EXPECT_FALSE(typer->typing());
}

}  // namespace
}  // namespace vel::test
