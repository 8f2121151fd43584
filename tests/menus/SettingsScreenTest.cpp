// The settings screen as a player meets it: opened from the main menu's settings bar, every
// setting changed with its own control, and all of them read back the same after the game is
// started again over the same progress file.
#include <gtest/gtest.h>

#include <memory>

#include "menus/SettingsScreen.h"
#include "platform/Settings.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "support/SceneDriver.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

// Control names are appended to this path. It is a plain character pointer, so one side of each +
// has to be a std::string.
constexpr const char* kWindow = "SettingsScreen/Window/";

// One run of the game over the progress file in `dir`.
struct PlaySession {
    // Sessions made over the same directory open the same progress file, which is how a restart is
    // played out. The directory has to outlive them.
    explicit PlaySession(const TempDir& dir) : store(dir.file("progress.db")) {
        EngineConfig config;
        config.assetsDir = VELMORA_SOURCE_ASSETS;
        engine = std::make_unique<Engine>(config, store);
    }
    // The engine is given this store, so the store is declared first: members are destroyed in
    // reverse order, and the engine goes while its store still exists.
    ProgressStore store;
    std::unique_ptr<Engine> engine;
};

struct SettingsScreenPlay : ::testing::Test {
    // The user scale belongs to Canvas as a whole and not to one engine, so a scale left by one
    // test would carry into the next.
    void TearDown() override { Canvas::setUserScale(1.0f); }
    // Goes the way a player does, with frames between the presses so the scene and the settings
    // bar have time to react. The returned screen belongs to the engine and is valid only as long
    // as its scene.
    SettingsScreen* openFromTheMenu(Engine& engine) {
        engine.loadSceneNow("MainMenu");
        engine.runFrames(2);
        press(engine, "MenuCanvas/Item4");  // opens the settings bar
        engine.runFrames(12);
        press(engine, "MenuCanvas/Item3/SettingsButton");
        engine.runFrames(1);
        auto* screen = objectAt(engine, "SettingsScreen")->getComponent<SettingsScreen>();
        EXPECT_TRUE(screen->isOpen());
        return screen;
    }
    void tap(Engine& engine, const std::string& control, int times = 1) {
        // The presses come with no frame between them, and each one has to count: three on a
        // volume's down button lower it by three steps.
        for (int i = 0; i < times; ++i) press(engine, kWindow + control);
        engine.runFrames(1);
    }
    TempDir dir;
};

TEST_F(SettingsScreenPlay, EverySettingChangedOnTheScreenIsKeptAcrossARestart) {
    {
        // The inner scope destroys this session before the second one opens the same file, so the
        // values read later can only come from what was saved.
        PlaySession run(dir);
        Engine& engine = *run.engine;
        openFromTheMenu(engine);
        tap(engine, "MusicVolumeDown", 3);
        tap(engine, "EffectsVolumeDown", 2);
        tap(engine, "MouseSensitivityUp", 1);
        tap(engine, "InvertLook");
        tap(engine, "CameraSteers");
        tap(engine, "UiScaleUp", 2);
        tap(engine, "FullScreen");
        tap(engine, "Vsync");
        tap(engine, "PauseOnFocusLoss");
        // Pressing a key row only makes it wait. The binding is made from the key reported below,
        // one frame later.
        tap(engine, "KeyJump");
        engine.runFrames(1);
        engine.input().setLastKeyPressed(scancode::kK);  // the next key the player presses
        engine.runFrames(1);
        // Three steps down from 100 give 85, so a step is 5.
        EXPECT_EQ(textAt(engine, std::string(kWindow) + "MusicVolumeValue"), "85") << "applied at once";
        EXPECT_FLOAT_EQ(Canvas::userScale(), 1.1f);
        EXPECT_TRUE(Screen::of(engine).fullScreen());
        press(engine, std::string(kWindow) + "Close");
        engine.runFrames(1);
        EXPECT_FALSE(objectAt(engine, "SettingsScreen")->getComponent<SettingsScreen>()->isOpen());
    }
    // Without this reset the 1.1 checked below could be left over from the first session. Now the
    // second one has to apply the saved scale itself.
    Canvas::setUserScale(1.0f);
    PlaySession again(dir);
    const Settings& s = Settings::of(*again.engine);
    EXPECT_EQ(s.musicVolume(), 100 - 3 * SettingsScreen::kVolumeStep);
    EXPECT_EQ(s.effectsVolume(), 100 - 2 * SettingsScreen::kVolumeStep);
    EXPECT_EQ(s.mouseSensitivity(), 100 + SettingsScreen::kSensitivityStep);
    EXPECT_TRUE(s.invertLook());
    EXPECT_TRUE(s.cameraSteers());
    EXPECT_EQ(s.uiScale(), 100 + 2 * SettingsScreen::kUiScaleStep);
    EXPECT_FLOAT_EQ(Canvas::userScale(), 1.1f);
    EXPECT_TRUE(s.fullScreen());
    EXPECT_TRUE(Screen::of(*again.engine).fullScreen()) << "the window opens as the player left it";
    EXPECT_FALSE(s.vsync());
    EXPECT_FALSE(s.pauseOnFocusLoss());
    // The new key replaces the action's whole list and is not added to it.
    EXPECT_EQ(s.keys().keys(Action::Jump), std::vector<int>{scancode::kK});
}

TEST_F(SettingsScreenPlay, AKeyTakenByAnotherActionShowsTheConflictUntilTheKeysAreReset) {
    PlaySession run(dir);
    Engine& engine = *run.engine;
    openFromTheMenu(engine);
    tap(engine, "KeyJump");
    // W already belongs to Move forward. The binding is accepted all the same: both actions hold
    // the key, and each row names the other.
    engine.input().setLastKeyPressed(scancode::kW);
    engine.runFrames(1);
    EXPECT_EQ(textAt(engine, std::string(kWindow) + "KeyJump/Label"), "Jump: W  also Move forward");
    EXPECT_EQ(textAt(engine, std::string(kWindow) + "KeyForward/Label"), "Move forward: W, Up  also Jump");
    tap(engine, "ResetKeys");
    EXPECT_EQ(textAt(engine, std::string(kWindow) + "KeyJump/Label"), "Jump: Space");
    // A default-built KeyBindings holds the standard keys, so this compares every action and not
    // just the two rows above.
    EXPECT_EQ(Settings::of(engine).keys(), KeyBindings());
}

TEST_F(SettingsScreenPlay, AClickOnASlidersBarSetsTheValueThereToTheNearestStep) {
    PlaySession run(dir);
    Engine& engine = *run.engine;
    openFromTheMenu(engine);
    const Rect bar =
        objectAt(engine, std::string(kWindow) + "MusicVolumeTrack")->getComponent<UiRect>()->screenRect();
    // The click takes its value from the pointer, which therefore has to be placed first. At 26%
    // of the bar the value is about 26, and with steps of 5 the nearest is 25, not 30.
    engine.input().setPointerPosition({bar.x + bar.width * 0.26f, bar.center().y});
    tap(engine, "MusicVolumeTrack");
    EXPECT_EQ(Settings::of(engine).musicVolume(), 25);
    EXPECT_EQ(textAt(engine, std::string(kWindow) + "MusicVolumeValue"), "25");
}

TEST_F(SettingsScreenPlay, EscapeWhileAKeyRowWaitsKeepsTheOldKey) {
    PlaySession run(dir);
    Engine& engine = *run.engine;
    SettingsScreen* screen = openFromTheMenu(engine);
    tap(engine, "KeyAttack1");
    EXPECT_EQ(screen->waitingFor(), Action::Attack1);
    engine.input().setLastKeyPressed(scancode::kEscape);
    engine.runFrames(1);
    // Action::Count stands for no row waiting. Escape ends the wait without becoming the binding,
    // and the same key press must not close the screen either.
    EXPECT_EQ(screen->waitingFor(), Action::Count);
    EXPECT_EQ(Settings::of(engine).keys().keys(Action::Attack1), std::vector<int>{scancode::kJ});
    EXPECT_TRUE(screen->isOpen());
}

}  // namespace
}  // namespace vel::test
