/*
 * Builds a calendar of seven day cells inside a scroll view and checks the cell positions, the
 * grid's total size and how far the content moves when scrolled. The grid sets the children's
 * positions, and the scroll view then shifts the grid's own rectangle, so a cell's place on screen
 * is the sum of both.
 */
#include <gtest/gtest.h>

#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiRect.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

TEST(ScrollAndGrid, AGridPlacesItsItemsInRowsAndTheScrollViewShowsThePartAsked) {
    TestWorld world{"S"};
    world.writeScene("S",
                     R"({"objects": [{"name": "Calendar", "components": [{"type": "Canvas"}], "children": [
        {"name": "View", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                          "sizeDelta": [340, 200]},
                                         {"type": "ScrollRect", "content": "Calendar/View/Days"}],
         "children": [{"name": "Days", "components": [{"type": "UiRect"},
            {"type": "GridLayoutGroup", "cellSize": [100, 100], "spacing": [10, 10], "padding": [5, 5, 5, 5],
             "constraint": "FixedColumnCount", "constraintCount": 3}]}]}]}]})");
    world->loadSceneNow("S");
    Object* days = world->find("Calendar")->transform().find("View/Days")->object();
    for (int d = 0; d < 7; ++d)
        world->createObject("Day" + std::to_string(d + 1), days)->addComponent<UiRect>();
    auto* grid = days->getComponent<GridLayoutGroup>();
    // The days were added after the load and no frame has run since, so the layout is asked for
    // directly.
    grid->layoutChildren();

    auto rectOf = [&](const char* name) {
        return days->transform().find(name)->object()->getComponent<UiRect>();
    };
    // A cell starts at 5 + index * (100 + 10) on each axis. Day3 is in column 2, so x is 225; Day7
    // is in row 2, so y is 225. Seven days in three columns need three rows, and 5 + 3 * 100 + 2 *
    // 10 + 5 = 330 both ways.
    EXPECT_EQ(rectOf("Day1")->anchoredPosition, glm::vec2(5, 5));
    EXPECT_EQ(rectOf("Day3")->anchoredPosition, glm::vec2(225, 5));
    EXPECT_EQ(rectOf("Day7")->anchoredPosition, glm::vec2(5, 225));
    EXPECT_EQ(grid->preferredSize(), glm::vec2(330, 330));

    // 330 high in a 200-high view: 130 to scroll; halfway down shows it 65 up.
    auto* scroll = world->find("Calendar")->transform().find("View")->object()->getComponent<ScrollRect>();
    scroll->verticalNormalizedPosition = 0.5f;
    // The new scroll position reaches the content when a frame runs, not on assignment.
    world->runFrame();
    EXPECT_FLOAT_EQ(days->getComponent<UiRect>()->anchoredPosition.y, -65.0f);
    // Day4 opens the second row at 115, and the shift of 65 brings it to 50 on screen.
    EXPECT_FLOAT_EQ(rectOf("Day4")->screenRect({1280, 720}).y, 115.0f - 65.0f);
}

}  // namespace
}  // namespace vel::test
