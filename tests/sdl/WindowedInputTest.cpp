// Window events as the game sees them, with events posted to the real SDL queue: keys reach the
// axes and buttons, F5 switches full screen, Escape frees the pointer, and an overlay that takes
// an event keeps it from the game.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/ReflectionBuilder.h"
#include "platform/render/Screen.h"
#include "platform/sdl/OverlayPass.h"
#include "platform/sdl/WindowedBackend.h"
#include "sdl/WindowTestSupport.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

// What the game saw in its last frame step.
class InputProbe : public Component {
    VEL_COMPONENT(InputProbe)
  public:
    // Static, so the tests can read them without looking up the component. They keep the values of
    // the last update, so a test has to run a frame after posting before it reads them.
    static inline float vertical = 0.0f;
    static inline bool escape = false, jump = false, attack = false;
    static inline bool answerF5 = false;
    void onUpdate() override {
        Input& in = engine().input();
        vertical = in.axis("Vertical");
        escape = in.pressed("Escape");
        jump = in.pressed("Jump");
        attack = in.pressed("Attack1");
        if (answerF5 && in.pressed("F5")) {
            Screen& s = Screen::of(engine());
            // Flips whatever the state is now, so a second toggle in the same frame would cancel
            // this one and show up in the test.
            s.setFullScreen(!s.fullScreen());
        }
    }
};

}  // namespace
VEL_REFLECT(InputProbe) {}
namespace {

class ClickTaker : public OverlayPass {
  public:
    // The event arrives untyped and is read as an SDL_Event. Returning true takes it; only mouse
    // presses are taken, so keys and releases go on to the game.
    bool handleEvent(Engine&, const void* event) override {
        return static_cast<const SDL_Event*>(event)->type == SDL_MOUSEBUTTONDOWN;
    }
};

struct WindowInput : ::testing::Test {
    void SetUp() override {
        if (!displayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run)";
        world.writeScene("Probe", R"({"objects": [{"name": "P", "components": [{"type": "InputProbe"}]}]})");
        world->loadSceneNow("Probe");
        // The flag is static and would otherwise stay set from an earlier test.
        InputProbe::answerF5 = false;
        config.registeredPasses = false;
        config.vsync = false;
    }
    void open() {
        std::string error;
        ASSERT_TRUE(backend.open(error)) << error;
        // One frame runs before the tests post anything, so the probe has already updated once
        // when their events arrive.
        backend.frame(1.0f / 60.0f);
    }
    TestWorld world{"Probe"};
    WindowedConfig config;
    // Declared after world, so it is destroyed first, while the engine it refers to still exists.
    WindowedBackend backend{*world, config};
};

TEST_F(WindowInput, KeysMoveTheJoystickAxesAndPressNamedButtons) {
    open();
    postKey(SDLK_w, true);
    postKey(SDLK_SPACE, true);
    backend.frame(1.0f / 60.0f);
    // The axis is at its full value in the very first frame, without a ramp, and back at 0 in the
    // frame of the release.
    EXPECT_EQ(InputProbe::vertical, 1.0f);
    EXPECT_TRUE(InputProbe::jump);
    postKey(SDLK_w, false);
    postKey(SDLK_SPACE, false);
    backend.frame(1.0f / 60.0f);
    EXPECT_EQ(InputProbe::vertical, 0.0f);
    EXPECT_FALSE(InputProbe::jump);
}

TEST_F(WindowInput, EscapeFreesTheLockedPointerAndTheGameStillHearsIt) {
    open();
    world->input().setPointerLocked(true);
    world->input().setPointerVisible(false);
    // Runs a frame with the pointer locked, so that Escape arrives in a later frame than the lock.
    backend.frame(1.0f / 60.0f);
    postKey(SDLK_ESCAPE, true);
    backend.frame(1.0f / 60.0f);
    EXPECT_TRUE(InputProbe::escape);
    EXPECT_FALSE(world->input().pointerLocked());
    EXPECT_TRUE(world->input().pointerVisible());
}

TEST_F(WindowInput, F5SwitchesToFullScreenAndBackToA1280By720Window) {
    open();
    Screen& screen = Screen::of(*world);
    ASSERT_FALSE(screen.fullScreen());
    postKey(SDLK_F5, true);
    backend.frame(1.0f / 60.0f);
    EXPECT_TRUE(screen.fullScreen());
    // The release goes in first so that the second F5 counts as a new press and not as a key still
    // held.
    postKey(SDLK_F5, false);
    postKey(SDLK_F5, true);
    // Leaving full screen goes through the window system, so a few frames are allowed before the
    // size is read.
    for (int i = 0; i < 5; ++i) backend.frame(1.0f / 60.0f);
    EXPECT_FALSE(screen.fullScreen());
    EXPECT_EQ(screen.width(), 1280);
    EXPECT_EQ(screen.height(), 720);
}

TEST_F(WindowInput, F5IsLeftToTheGameWhenTheGameAnswersIt) {
    // Set after SetUp has cleared it and before any F5 is posted, so the probe is ready for the
    // key.
    InputProbe::answerF5 = true;
    open();
    Screen& screen = Screen::of(*world);
    postKey(SDLK_F5, true);
    backend.frame(1.0f / 60.0f);
    EXPECT_TRUE(screen.fullScreen());  // toggled once, by the game, not twice
}

TEST_F(WindowInput, AnOverlayThatTakesAClickKeepsItFromTheGame) {
    backend.addPass(std::make_unique<ClickTaker>(), OverlayPass::kLayerUi);
    open();
    postMouseButton({0, 0}, true);
    backend.frame(1.0f / 60.0f);
    EXPECT_FALSE(InputProbe::attack);
    // J also triggers Attack1. Without this check the test would pass even if the probe never saw
    // an attack at all.
    postKey(SDLK_j, true);
    backend.frame(1.0f / 60.0f);
    EXPECT_TRUE(InputProbe::attack);
}

TEST(PadMappings, ComeFromTheDataFoldersFileAndTheEnvironment) {
    if (!displayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run)";
    // The two ids differ, so each lookup at the end can only be met by its own source.
    const char* fromFile = "03000000fe0a00000100000000000000";
    const char* fromEnv = "03000000fe0a00000200000000000000";
    TestWorld world;
    // The file opens with a comment line that the loader has to get past. SDL takes an entry with
    // a platform field only on that platform, here Linux.
    world.dir.write("data/gamecontrollerdb.txt",
                    std::string("# pads a player added\n") + fromFile +
                        ",Velmora File Pad,a:b0,b:b1,x:b2,y:b3,start:b7,leftx:a0,lefty:a1,platform:Linux,\n");
    // SDL reads this variable when its game controller support starts, so it has to be set before
    // the window is opened.
    setenv(
        "SDL_GAMECONTROLLERCONFIG",
        (std::string(fromEnv) + ",Velmora Env Pad,a:b0,b:b1,x:b2,y:b3,start:b7,leftx:a0,lefty:a1,").c_str(),
        1);
    WindowedConfig config;
    config.vsync = false;
    config.registeredPasses = false;
    config.dataDir = world.dir.file("data");
    WindowedBackend backend(*world, config);
    std::string error;
    ASSERT_TRUE(backend.open(error)) << error;
    // The environment is shared by the whole process, so the variable is removed as soon as it has
    // been read.
    unsetenv("SDL_GAMECONTROLLERCONFIG");
    for (const char* guid : {fromFile, fromEnv}) {
        char* mapping = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(guid));
        EXPECT_NE(mapping, nullptr) << guid;
        // SDL allocates the mapping string and the caller frees it; a null one, after a failed
        // lookup, is accepted too.
        SDL_free(mapping);
    }
}

}  // namespace
}  // namespace vel::test
