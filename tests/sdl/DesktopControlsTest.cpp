// The desktop player's habits, through posted window events in a real window over the game's own
// scenes: the turn keys turn the animal, keys count by their position, the level pauses when the
// window goes to the background, and the keyboard or a gamepad alone get from the main menu into
// a level and back.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/geometric.hpp>

#include "menus/SettingsScreen.h"
#include "platform/Settings.h"
#include "platform/sdl/WindowedBackend.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FocusNavigator.h"
#include "player/ARPGcameraC.h"
#include "player/MyEagelController.h"
#include "sdl/WindowTestSupport.h"
#include "support/SceneDriver.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Heading about the vertical axis in degrees, 0 along +z, growing towards +x.
float yawOf(const Object& o) {
    const glm::vec3 f = o.transform().rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    return glm::degrees(std::atan2(f.x, f.z));
}

float turnedBetween(float from, float to) {
    return std::remainder(to - from, 360.0f);
}

struct Desktop : ::testing::Test {
    void SetUp() override {
        if (!displayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run)";
        config.vsync = false;
        std::string error;
        ASSERT_TRUE(window.open(error)) << error;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) window.frame(kFrame);
    }
    void tapKey(int scancode) {
        const int key = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode));
        postKeyAt(scancode, key, true);
        frames(1);
        postKeyAt(scancode, key, false);
        frames(1);
    }
    bool shown(const std::string& path) {
        Object* o = objectAt(engine, path);
        return o && o->activeInHierarchy();
    }
    std::string focusedName() {
        Button* b = FocusNavigator::of(engine).focused();
        return b ? b->object().name() : "";
    }
    // Moves the focus with `step` until the button named `name` has it.
    bool focusOn(const std::string& name, const std::function<void()>& step) {
        for (int i = 0; i < 12 && focusedName() != name; ++i) step();
        return focusedName() == name;
    }
    // The level scene after its first second, with the start panel confirmed by the keyboard.
    void playLevel() {
        engine.loadSceneNow("MainScene");
        frames(70);
        tapKey(SDL_SCANCODE_RETURN);
        frames(2);
        ASSERT_TRUE(objectAt(engine, "HUD")->getComponent<Canvas>()->enabled())
            << "the start panel took Return";
        player = engine.findWithTag("Player");
        ASSERT_NE(player, nullptr);
    }

    GameWorld game;
    Engine& engine = *game.engine;
    WindowedConfig config;
    WindowedBackend window{engine, config};
    Object* player = nullptr;
};

TEST_F(Desktop, HoldingDForASecondTurnsTheAnimalByItsTurningRate) {
    playLevel();
    const float before = yawOf(*player);
    postKeyAt(SDL_SCANCODE_D, SDLK_d, true);
    frames(60);
    postKeyAt(SDL_SCANCODE_D, SDLK_d, false);
    frames(2);
    EXPECT_NEAR(turnedBetween(before, yawOf(*player)),
                player->getComponent<MyEagelController>()->walkTurnRate, 1.0f);
}

TEST_F(Desktop, WhenTheCameraSteersMovingTurnsTheAnimalToTheCamerasHeading) {
    Settings::of(engine).setCameraSteers(true);
    playLevel();
    auto* camera = engine.findWithTag("MainCamera")->getComponent<ARPGcameraC>();
    ASSERT_NE(camera, nullptr);
    postKeyAt(SDL_SCANCODE_D, SDLK_d, true);
    frames(60);
    postKeyAt(SDL_SCANCODE_D, SDLK_d, false);
    frames(2);
    EXPECT_NEAR(turnedBetween(camera->yaw(), yawOf(*player)), 0.0f, 1.0f);
}

TEST_F(Desktop, TheKeyInTheWPositionMovesForwardWhateverTheLayoutCallsIt) {
    playLevel();
    struct Case {
        int scancode;
        int keycode;  // what the layout calls it
        bool forward;
    } cases[] = {
        {SDL_SCANCODE_W, SDLK_z, true},   // AZERTY: Z sits where W is
        {SDL_SCANCODE_Z, SDLK_w, false},  // and its W where Z is
    };
    for (const Case& c : cases) {
        const glm::vec3 start = player->transform().position();
        const glm::vec3 facing = player->transform().rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
        postKeyAt(c.scancode, c.keycode, true);
        frames(60);
        postKeyAt(c.scancode, c.keycode, false);
        frames(2);
        const glm::vec3 moved = player->transform().position() - start;
        const float ahead =
            glm::dot(glm::vec2(moved.x, moved.z), glm::normalize(glm::vec2(facing.x, facing.z)));
        if (c.forward)
            EXPECT_NEAR(ahead, player->getComponent<MyEagelController>()->walkSpeed, 0.3f);
        else
            EXPECT_LT(glm::length(glm::vec2(moved.x, moved.z)), 0.1f);
    }
}

TEST_F(Desktop, LosingFocusPausesTheLevelAndLowersTheSoundUntilThePlayerIsBack) {
    playLevel();
    const float effects = Settings::of(engine).effectsGain();
    postWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    frames(2);
    EXPECT_TRUE(shown("Panels/PausePanel"));
    EXPECT_LT(Settings::of(engine).effectsGain(), effects);
    EXPECT_FALSE(engine.input().pointerLocked());
    postWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    frames(2);
    EXPECT_TRUE(shown("Panels/PausePanel")) << "the pause panel is up when the player comes back";
    EXPECT_EQ(Settings::of(engine).effectsGain(), effects);
}

TEST_F(Desktop, WithPausingOnFocusLossOffTheLevelPlaysOnInTheBackground) {
    Settings::of(engine).setPauseOnFocusLoss(false);
    playLevel();
    postWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    frames(2);
    EXPECT_FALSE(shown("Panels/PausePanel"));
    EXPECT_TRUE(objectAt(engine, "HUD")->getComponent<Canvas>()->enabled());
    EXPECT_TRUE(Settings::of(engine).backgrounded());
}

TEST_F(Desktop, EscapePausesAndEscapeAgainResumes) {
    playLevel();
    tapKey(SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(shown("Panels/PausePanel"));
    EXPECT_FALSE(engine.input().pointerLocked());
    tapKey(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(shown("Panels/PausePanel"));
    EXPECT_TRUE(engine.input().pointerLocked());
}

TEST_F(Desktop, TheSettingsScreenOpensFromThePausePanelAndEscapeClosesOnlyIt) {
    playLevel();
    tapKey(SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(shown("Panels/PausePanel"));
    ASSERT_TRUE(focusOn("SettingsButton", [this] { tapKey(SDL_SCANCODE_DOWN); }));
    tapKey(SDL_SCANCODE_RETURN);
    auto* screen = objectAt(engine, "SettingsScreen")->getComponent<SettingsScreen>();
    ASSERT_TRUE(screen->isOpen());
    EXPECT_EQ(focusedName(), "MusicVolumeDown") << "the focus moves into the screen";
    tapKey(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(screen->isOpen());
    EXPECT_TRUE(shown("Panels/PausePanel")) << "the level stays paused";
}

// From the main menu into the first level and home again with one kind of control.
struct Controls {
    std::function<void()> submit, back, down, pause;
};

void menuToLevelAndBack(Desktop& t, const Controls& c) {
    Engine& engine = t.engine;
    engine.loadSceneNow("MainMenu");
    t.frames(10);
    // The consent prompt and the rewarded panel greet the first visit; back answers both.
    // The consent prompt, the rewarded panel and the daily prize greet a first visit; back closes each.
    auto front = [&] {
        const auto buttons = FocusNavigator::of(engine).candidates();
        return buttons.empty() ? std::string() : buttons.front()->object().name();
    };
    for (int i = 0; i < 6 && front() != "PlayButton"; ++i) c.back(), t.frames(3);
    ASSERT_EQ(front(), "PlayButton");
    c.submit();  // the focus starts on Play
    t.frames(10);
    ASSERT_EQ(engine.sceneName(), "LevelSelection");
    c.back();  // closes the interstitial that Play asked for
    ASSERT_EQ(t.focusedName(), "Level1");
    t.frames(5);
    c.submit();
    for (int i = 0; i < 900 && engine.sceneName() != "MainScene"; ++i) t.frames(1);
    ASSERT_EQ(engine.sceneName(), "MainScene");
    t.frames(70);
    c.submit();  // the start panel's confirm
    t.frames(2);
    c.back();  // closes the interstitial that the confirm asked for
    ASSERT_TRUE(objectAt(engine, "HUD")->getComponent<Canvas>()->enabled());
    c.pause();
    ASSERT_TRUE(t.shown("Panels/PausePanel"));
    ASSERT_TRUE(t.focusOn("HomeButton", c.down));
    c.submit();
    t.frames(3);
    EXPECT_EQ(engine.sceneName(), "MainMenu");
}

TEST_F(Desktop, TheKeyboardAloneGoesFromTheMainMenuIntoALevelAndBack) {
    menuToLevelAndBack(*this,
                       {[this] { tapKey(SDL_SCANCODE_RETURN); }, [this] { tapKey(SDL_SCANCODE_ESCAPE); },
                        [this] { tapKey(SDL_SCANCODE_DOWN); }, [this] { tapKey(SDL_SCANCODE_ESCAPE); }});
}

TEST_F(Desktop, AGamepadAloneGoesFromTheMainMenuIntoALevelAndBack) {
    VirtualPad pad;
    ASSERT_TRUE(pad.attached()) << SDL_GetError();
    frames(2);  // the pad is plugged in while the game runs
    auto tap = [&](int b) { pad.tap(b, [this] { frames(1); }); };
    menuToLevelAndBack(
        *this, {[&] { tap(SDL_CONTROLLER_BUTTON_A); }, [&] { tap(SDL_CONTROLLER_BUTTON_B); },
                [&] { tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN); }, [&] { tap(SDL_CONTROLLER_BUTTON_START); }});
}

}  // namespace
}  // namespace vel::test
