/*
 * Checks that ShowTip draws its picture at a fixed offset from the lower right corner and that the
 * H key hides and shows it.
 */
#include "EventTestKit.h"
#include "events/ShowTip.h"
#include "platform/gui/GuiSystem.h"
#include "platform/render/Screen.h"

namespace vel::test {
namespace {

using EventTip = EventWorld;

TEST_F(EventTip, TheHelpPictureSitsInTheLowerRightAndHTogglesIt) {
    load(R"({"name": "Help", "components": [{"type": "ShowTip", "tip": "controls"}]})");
    engine.runFrame();
    const glm::vec2 screen = Screen::of(engine).size();
    auto drawn = GuiSystem::of(engine).commandsFrom("Help");
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].texture, "controls");
    // With x at 315 from the right edge and a width of 320, the picture runs 5 past the edge.
    EXPECT_EQ(drawn[0].rect, (Rect{screen.x - 315, screen.y - 435, 320, 282}));

    // The picture is visible from the start, so the first press hides it.
    for (bool shownAfter : {false, true}) {
        engine.input().press("h");
        engine.runFrame();
        engine.input().release("h");
        EXPECT_EQ(GuiSystem::of(engine).commandsFrom("Help").size(), shownAfter ? 1u : 0u);
    }
}

}  // namespace
}  // namespace vel::test
