/*
 * Plays named clips and states on two UI panels and checks where their rectangles are after a
 * given number of frames. PanelAnimation links a state name to a pose, and the Animation or
 * Animator on the same object decides which state is playing and for how long. The numbers rest on
 * a fixed step of a thirtieth of a second, so 15 frames make half a second.
 */
#include <gtest/gtest.h>

#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/ui/PanelAnimation.h"
#include "platform/ui/UiRect.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

// The start panel: "Back" puts it 800 pixels down at half size, "Front" brings it back.
constexpr const char* kScene =
    R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "StartPanel", "components": [
        {"type": "UiRect", "sizeDelta": [600, 400]},
        {"type": "Animation", "clips": [{"name": "Front", "length": 0.5}, {"name": "Back", "length": 0.5}]},
        {"type": "PanelAnimation", "poses": [{"state": "Front", "anchoredPosition": [0, 0]},
                                             {"state": "Back", "anchoredPosition": [0, 800], "scale": [0.5, 0.5]}]}]},
    {"name": "Page", "components": [
        {"type": "UiRect"},
        {"type": "Animator", "states": [{"name": "Front", "length": 0.25}, {"name": "Back", "length": 0.25}],
         "defaultState": "Front"},
        {"type": "PanelAnimation", "poses": [{"state": "Front", "anchoredPosition": [0, 0]},
                                             {"state": "Back", "anchoredPosition": [-1280, 0]}]}]}]}]})";

struct Panels : ::testing::Test {
    TestWorld world{"S"};
    Engine& engine = *world;
    void SetUp() override {
        world.writeScene("S", kScene);
        engine.loadSceneNow("S");
    }
    // The path starts below Canvas, so a panel is given by its bare name.
    Object& find(const char* path) { return *engine.find("Canvas")->transform().find(path)->object(); }
};

TEST_F(Panels, PlayingBackGlidesTheStartPanelAwayOverTheClipAndFrontBringsItBack) {
    Object& panel = find("StartPanel");
    auto* rect = panel.getComponent<UiRect>();
    panel.getComponent<Animation>()->play("Back");
    engine.runFrames(15);  // halfway: eased in and out, so exactly half the way
    // Half of the way from 0 to 800 is 400, and scale goes from 1 to 0.5, which makes 0.75 here.
    EXPECT_NEAR(rect->anchoredPosition.y, 400.0f, 0.01f);
    EXPECT_NEAR(rect->scale.x, 0.75f, 1e-4f);
    engine.runFrames(15);
    EXPECT_FALSE(panel.getComponent<Animation>()->isPlaying("Back"));
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 800.0f);
    EXPECT_FLOAT_EQ(rect->scale.x, 0.5f);
    engine.runFrames(10);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 800.0f);  // stays put

    panel.getComponent<Animation>()->play("Front");
    engine.runFrames(30);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 0.0f);
    // The Front pose gives no scale, so returning to 1 shows that a pose without one means full
    // size.
    EXPECT_FLOAT_EQ(rect->scale.y, 1.0f);
}

TEST_F(Panels, AnAnimatorStateMovesAPageTheSameWay) {
    Object& page = find("Page");
    page.getComponent<Animator>()->play("Back");
    engine.runFrames(15);
    // The state lasts 0.25 seconds, or 7.5 frames, so after 15 frames the page must have arrived
    // and stayed at its pose.
    EXPECT_FLOAT_EQ(page.getComponent<UiRect>()->anchoredPosition.x, -1280.0f);
}

}  // namespace
}  // namespace vel::test
