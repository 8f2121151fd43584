// A player's first seconds of a level in a real window (under Xvfb in CI): the start panel's
// confirm button is pressed with the mouse, the animal is steered with the keyboard, and the
// picture on screen shows sky, ground and the game's UI.
#include <SDL.h>
#include <gtest/gtest.h>

#include "level/GameTimer.h"
#include "platform/sdl/WindowedBackend.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "sdl/WindowTestSupport.h"
#include "support/SceneDriver.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

TEST(PlayInWindow, ConfirmWithTheMouseSteerWithTheKeysAndSeeTheLevel) {
    if (!displayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run)";
    GameWorld game;
    Engine& engine = *game.engine;
    engine.loadSceneNow("MainScene");
    WindowedConfig config;
    config.vsync = false;
    WindowedBackend window(engine, config);
    std::string error;
    ASSERT_TRUE(window.open(error)) << error;
    for (int i = 0; i < 70; ++i) window.frame(kFrame);  // the start panel is up, the controls off
    Canvas* hud = objectAt(engine, "HUD")->getComponent<Canvas>();
    ASSERT_FALSE(hud->enabled());

    Object* ok = objectAt(engine, "Panels/StartPanel/Window/OkButton");
    ASSERT_NE(ok, nullptr);
    const Rect r = ok->getComponent<UiRect>()->screenRect();
    const glm::vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
    postMouseMotion(centre);
    postMouseButton(centre, true);
    window.frame(kFrame);
    postMouseButton(centre, false);
    window.frame(kFrame);
    window.frame(kFrame);
    EXPECT_TRUE(hud->enabled()) << "the confirm button took the click";
    EXPECT_FALSE(GameTimer::ins->isstopTime) << "the countdown runs";

    Object* player = engine.findWithTag("Player");
    ASSERT_NE(player, nullptr);
    const glm::vec3 start = player->transform().position();
    postKey(SDLK_w, true);
    for (int i = 0; i < 180; ++i) window.frame(kFrame);
    postKey(SDLK_w, false);
    for (int i = 0; i < 10; ++i) window.frame(kFrame);
    const glm::vec3 moved = player->transform().position() - start;
    EXPECT_GT(glm::length(glm::vec2(moved.x, moved.z)), 2.0f) << "the animal ran";

    TempDir dir;
    const std::string shot = dir.file("play.png");
    window.captureNextFrame(shot);
    window.frame(kFrame);
    ASSERT_FALSE(window.captureFailed()) << window.captureError();
    Picture p;
    ASSERT_TRUE(p.load(shot));
    EXPECT_GE(p.distinctColours(0, p.height / 6), 4) << "sky";
    EXPECT_GE(p.distinctColours(p.height * 5 / 6, p.height), 8) << "terrain and controls";
    EXPECT_GE(p.distinctColours(0, p.height), 60) << "the whole frame";
}

}  // namespace
}  // namespace vel::test
