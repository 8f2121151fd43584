/*
 * Loads a scene with a player, two deer and a map camera, and checks where the camera goes and
 * which icons the map reports for a given screen size. The camera is placed during a frame, so a
 * frame runs before its position is read. The second test loads the scene twice to show that the
 * zoom height outlives the objects that set it.
 */
#include <gtest/gtest.h>

#include "platform/minimap/MiniMap.h"
#include "platform/minimap/MiniMapItem.h"
#include "platform/render/Camera.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

constexpr const char* kScene = R"({"objects": [
    {"name": "Wolf", "tag": "Player", "position": [10, 0, 20],
     "components": [{"type": "MiniMapItem", "icon": "WolfIcon", "size": 24}]},
    {"name": "Deer", "position": [10, 0, 35], "components": [{"type": "MiniMapItem", "icon": "DeerIcon"}]},
    {"name": "FarDeer", "position": [200, 0, 20], "components": [{"type": "MiniMapItem", "icon": "DeerIcon"}]},
    {"name": "MinimapCamera", "components": [{"type": "Camera", "viewport": [0.75, 0, 0.25, 0.4444444]},
                                             {"type": "MiniMap", "viewSize": 60}]}]})";

TEST(MiniMap, TheMapFollowsThePlayerFromAboveAndPlacesTheIconsInItsCorner) {
    TestWorld world{"S"};
    world.writeScene("S", kScene);
    world->loadSceneNow("S");
    world->runFrame();
    Object* cam = world->find("MinimapCamera");
    EXPECT_NEAR(cam->transform().position().y, 60.0f, 1e-4f);
    EXPECT_NEAR(cam->transform().forward().y, -1.0f, 1e-5f);

    // The corner is 320 x 320 pixels for 60 world units: the deer 15 units ahead is 80 pixels up.
    auto icons = cam->getComponent<MiniMap>()->icons({1280, 720});
    ASSERT_EQ(icons.size(), 2u);  // the far deer is off the map
    EXPECT_EQ(icons[0].icon, "WolfIcon");
    // The map starts at 0.75 * 1280 = 960 and is 320 wide, so the player in its middle is at 960 +
    // 160 = 1120.
    EXPECT_NEAR(icons[0].position.x, 1120.0f, 0.05f);
    EXPECT_NEAR(icons[0].position.y, 160.0f, 0.05f);
    EXPECT_FLOAT_EQ(icons[0].size, 24.0f);
    // Pixel rows count downwards, so 80 pixels up from the middle is 160 - 80 = 80.
    EXPECT_NEAR(icons[1].position.y, 80.0f, 0.05f);

    world->find("Deer")->getComponent<MiniMapItem>()->HideItem();
    EXPECT_EQ(cam->getComponent<MiniMap>()->icons({1280, 720}).size(), 1u);
}

TEST(MiniMap, TheCameraHeightIsKeptInTheStore) {
    TestWorld world{"S"};
    world.writeScene("S", kScene);
    world->loadSceneNow("S");
    // One call raises the height by 10, from 60 to 70, and stores it at once.
    world->find("MinimapCamera")->getComponent<MiniMap>()->ZoomOut();
    EXPECT_FLOAT_EQ(world.store.getFloat("MinimapCameraHeight"), 70.0f);
    world->loadSceneNow("S");
    // Loading again makes a new MiniMap, so the component is looked up afresh; its height can only
    // have come from the store.
    EXPECT_FLOAT_EQ(world->find("MinimapCamera")->getComponent<MiniMap>()->height, 70.0f);
}

}  // namespace
}  // namespace vel::test
