// Where the corner minimap puts things: north up, or turned with its target.
#include <gtest/gtest.h>

#include "platform/minimap/MiniMap.h"
#include "platform/sdl/MinimapView.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

// Checks how MinimapView maps world points to window pixels and back. Three tests fill a view by
// hand, giving the area in pixels, the centre as world X and Z and the world units it spans, so
// the expected pixels can be worked out on paper. The last test lets MinimapView::of build the
// view from components after a frame has run. expectNear allows a thousandth per coordinate,
// because the values pass through float scaling and rotation.
void expectNear(glm::vec2 a, glm::vec2 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
}

TEST(MinimapView, NorthUpPutsPlusZAboveAndPlusXRightOfTheTarget) {
    ui::MinimapView v;
    v.area = {1000.0f, 20.0f, 200.0f, 200.0f};  // centre (1100, 120)
    v.centre = {10.0f, 20.0f};
    v.unitsAcross = 50.0f;  // 4 pixels a unit
    expectNear(v.toScreen({10, 0, 20}), {1100, 120}, "target");
    // Ten units north at 4 pixels a unit is 40 pixels up; window y grows downward, so 120 becomes
    // 80.
    expectNear(v.toScreen({10, 5, 30}), {1100, 80}, "north; height does not matter");
    expectNear(v.toScreen({15, 0, 20}), {1120, 120}, "east");
    // 30 units south is 120 pixels, past the area's bottom edge at 220: toScreen does not clamp
    // its result to the area.
    expectNear(v.toScreen({10, 0, -10}), {1100, 240}, "south, outside the area");
}

TEST(MinimapView, ATurningMapShowsWhereTheTargetFacesAsUp) {
    ui::MinimapView v;
    v.area = {0.0f, 0.0f, 100.0f, 100.0f};
    v.unitsAcross = 100.0f;
    v.headingDegrees = ui::MinimapView::headingOf({1, 0, 0});  // facing +X
    EXPECT_NEAR(v.headingDegrees, 90.0f, 1e-4f);
    // At one pixel a unit around (50, 50), ten units along the facing direction take 10 off y.
    expectNear(v.toScreen({10, 0, 0}), {50, 40}, "ahead is up");
    expectNear(v.toScreen({0, 0, -10}), {60, 50}, "its right hand (-Z) is right");
    EXPECT_NEAR(ui::MinimapView::headingOf({0, 0, -1}), 180.0f, 1e-4f);
    EXPECT_NEAR(ui::MinimapView::headingOf({-1, 0, 0}), -90.0f, 1e-4f);
    EXPECT_EQ(ui::MinimapView::headingOf({0, 1, 0}), 0.0f);  // straight up or down: no heading
}

TEST(MinimapView, ScreenAndWorldRoundTrip) {
    ui::MinimapView v;
    v.area = {300.0f, 40.0f, 220.0f, 220.0f};
    v.centre = {-7.0f, 12.0f};
    v.unitsAcross = 60.0f;
    for (float heading : {0.0f, 33.0f, -120.0f, 180.0f}) {
        v.headingDegrees = heading;
        const glm::vec3 world{3.5f, 0.0f, -4.25f};
        expectNear(v.toWorld(v.toScreen(world)), {world.x, world.z}, "round trip");
    }
}

struct MinimapLayout : ::testing::Test {
    TestWorld world{"Level"};
    Engine& engine = *world;
};

TEST_F(MinimapLayout, TheMapSitsInItsUiRectangleOrTheTopRightCornerAndFollowsItsTarget) {
    Object* player = engine.createObject("Player");
    player->setTag("Player");
    player->transform().setPosition({4, 0, 9});
    player->transform().setEulerAngles({0, 90, 0});

    Object* hud = engine.createObject("HUD");
    hud->addComponent<Canvas>();
    Object* corner = engine.createObject("Minimap", hud);
    auto* rect = corner->addComponent<UiRect>();
    rect->anchorMin = rect->anchorMax = rect->pivot = {1.0f, 0.0f};
    rect->anchoredPosition = {-20.0f, 20.0f};
    rect->sizeDelta = {220.0f, 220.0f};
    auto* map = corner->addComponent<MiniMap>();
    map->rotateWithTarget = true;
    engine.runFrame();  // the map finds its target by tag

    const ui::MinimapView v = ui::MinimapView::of(*map, {1280.0f, 720.0f});
    // The right edge lies 20 pixels in from 1280, at 1260, and the width of 220 puts the left edge
    // at 1040.
    EXPECT_EQ(v.area, (Rect{1040.0f, 20.0f, 220.0f, 220.0f}));
    expectNear(v.centre, {4, 9}, "follows the player");
    EXPECT_NEAR(v.headingDegrees, 90.0f, 1e-3f);
    EXPECT_FLOAT_EQ(v.unitsAcross, map->viewSize);

    auto* bare = engine.createObject("Bare")->addComponent<MiniMap>();
    // Without a UiRect the size follows the window: at 1440 high, both margin and side are twice
    // the 20 and 220 used above.
    const ui::MinimapView big = ui::MinimapView::of(*bare, {2560.0f, 1440.0f});
    EXPECT_EQ(big.area, (Rect{2560.0f - 40.0f - 440.0f, 40.0f, 440.0f, 440.0f}));
    EXPECT_EQ(big.headingDegrees, 0.0f);
}

}  // namespace
}  // namespace vel::test
