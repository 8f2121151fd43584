/*
 * Checks the line of text that tells the player which keys do what: first built directly from a
 * set of bindings, then read from the start panel of the loaded scene.
 */
#include <gtest/gtest.h>

#include "platform/KeyBindings.h"
#include "platform/Settings.h"
#include "player/ControlsHint.h"
#include "support/SceneDriver.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

TEST(ControlsHint, NamesTheKeysAsTheLayoutPrintsThemAndFollowsRebinding) {
    KeyBindings keys;
    EXPECT_EQ(ControlsHint::describe(keys),
              "W/S move, A/D turn, Space jump, J bite, K second attack, Left Shift boost, Escape pause; "
              "the mouse looks around");
    // An AZERTY layout prints Z, Q and A where a US keyboard has W, A and Q.
    KeyBindings::setKeyNamer([](int code) -> std::string {
        if (code == scancode::kW) return "Z";
        if (code == scancode::kA) return "Q";
        return "";
    });
    // K is already the second attack's key, and rebinding does not take it away, so the expected
    // text lists K twice.
    keys.rebind(Action::Jump, scancode::kK);
    EXPECT_EQ(ControlsHint::describe(keys),
              "Z/S move, Q/D turn, K jump, J bite, K second attack, Left Shift boost, Escape pause; "
              "the mouse looks around");
    // The key namer is static, so it would otherwise rename keys in later tests as well.
    KeyBindings::setKeyNamer(nullptr);
}

TEST(ControlsHint, IsOnTheLevelsStartPanel) {
    GameWorld game;
    Engine& engine = *game.engine;
    // The rebinding comes before the scene is loaded, so the panel has to pick up the changed key.
    Settings::of(engine).rebind(Action::Attack1, scancode::kZ);
    engine.loadSceneNow("MainScene");
    engine.runFrames(2);
    EXPECT_NE(textAt(engine, "Panels/StartPanel/ControlsHint").find("Z bite"), std::string::npos);
}

}  // namespace
}  // namespace vel::test
