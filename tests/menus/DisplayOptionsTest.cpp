// The display options of the menus and play screens: F5 for full screen, "m" for the minimap.
#include <gtest/gtest.h>

#include "menus/FullScreenOption.h"
#include "menus/MinimapOnOffC.h"
#include "platform/render/Screen.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

// The shared base of both fixtures below. It loads no scene; each fixture sets up its own objects.
struct Keys : ::testing::Test {
    TestWorld world{"Options"};
    Engine& engine = *world;

    // One frame in which `key` goes down (and comes up again after it).
    void tap(const std::string& key) {
        // A pressed key stays down until it is released. The second frame lets the engine see it
        // up, so the next tap() counts as a new press.
        engine.input().press(key);
        engine.runFrame();
        engine.input().release(key);
        engine.runFrame();
    }
};

struct FullScreen : Keys {
    Screen& screen = Screen::of(engine);
    void SetUp() override {
        // The display size is set before the option is added, as full screen takes its resolution
        // from it.
        screen.setDisplayResolution({2560, 1440, 144});
        engine.createObject("Options")->addComponent<FullScreenOption>();
    }
};

// The window is half the display in each direction, 1280 by 720, and the way back restores the
// full 2560 by 1440.
TEST_F(FullScreen, F5TwiceGoesFromFullScreenToTheWindowAndBackAtTheDisplaysResolution) {
    screen.setResolution(2560, 1440, true);
    tap("F5");
    EXPECT_FALSE(screen.fullScreen());
    EXPECT_EQ(screen.width(), 1280);
    EXPECT_EQ(screen.height(), 720);
    tap("F5");
    EXPECT_TRUE(screen.fullScreen());
    EXPECT_EQ(screen.width(), 2560);
    EXPECT_EQ(screen.height(), 1440);
}

TEST_F(FullScreen, OnePressSwitchesOnceAndHoldingTheKeySwitchesNoMore) {
    screen.setResolution(800, 600, false);
    // Read after the starting mode is set, so that only changes made by the key are counted.
    const long long before = screen.revision();
    engine.input().press("F5");
    engine.runFrames(30);  // held down
    EXPECT_EQ(screen.revision(), before + 1);
    EXPECT_TRUE(screen.fullScreen());
    EXPECT_EQ(screen.width(), 2560);
}

// Comparing the revision also catches a mode that was switched and switched back, which the final
// size would hide.
TEST_F(FullScreen, OtherKeysLeaveTheModeAlone) {
    const long long before = screen.revision();
    for (const char* key : {"F4", "m", "escape"}) tap(key);
    EXPECT_EQ(screen.revision(), before);
}

struct Minimap : Keys {
    Object* map = nullptr;
    MinimapOnOffC* toggle = nullptr;
    void SetUp() override {
        world.writeScene("Options", R"({"objects": [
            {"name": "HUD", "children": [{"name": "Minimap"}]},
            {"name": "Options", "components": [{"type": "MinimapOnOffC", "minimapCam": "HUD/Minimap"}]}
        ]})");
        engine.loadSceneNow("Options");
        map = engine.find("Minimap");
        toggle = engine.findComponent<MinimapOnOffC>();
        // A fatal failure in SetUp() makes GoogleTest skip the test body, so the tests can use
        // both pointers without checking them.
        ASSERT_TRUE(map && toggle);
    }
};

TEST_F(Minimap, TheSceneNamesTheMinimapAndMTwiceShowsItAgain) {
    EXPECT_EQ(toggle->minimapCam.get(), map);
    tap("m");
    EXPECT_FALSE(map->activeSelf());
    tap("m");
    EXPECT_TRUE(map->activeSelf());
}

TEST_F(Minimap, TheOnScreenControlFlipsItToo) {
    // The method is called by its name, as a control in a scene would do it, so renaming
    // OnOffCamera breaks this path without a compile error.
    engine.find("Options")->sendMessage("OnOffCamera", {}, /*requireReceiver=*/true);
    EXPECT_FALSE(map->activeSelf());
    engine.find("Options")->sendMessage("OnOffCamera", {}, true);
    EXPECT_TRUE(map->activeSelf());
}

TEST_F(Minimap, WithoutItsObjectMDoesNothing) {
    // From here on map points to a destroyed object and must not be used. The component's own
    // reference turns empty instead, and both the key and the direct call have to cope with that.
    engine.destroyImmediate(map);
    tap("m");
    toggle->OnOffCamera();
    EXPECT_FALSE(toggle->minimapCam);
}

}  // namespace
}  // namespace vel::test
