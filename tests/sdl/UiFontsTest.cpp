// The font atlas follows the player's text and UI size, so big text is drawn from a face
// rasterised at its size rather than stretched.
#include <gtest/gtest.h>
#include <imgui.h>

#include "platform/Settings.h"
#include "platform/sdl/UiFonts.h"
#include "platform/sdl/WindowedBackend.h"
#include "platform/ui/Canvas.h"
#include "sdl/WindowTestSupport.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

TEST(UiFontAtlas, IsRebuiltAtThePlayersUiSize) {
    if (!displayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run)";
    GameWorld world;  // the game's own fonts
    Engine& engine = *world.engine;
    WindowedConfig config;
    config.vsync = false;
    WindowedBackend window(engine, config);
    std::string error;
    ASSERT_TRUE(window.open(error)) << error;
    window.frame(1.0f / 60.0f);
    const float density = ui::UiFonts::pixelsPerUnit();
    EXPECT_FLOAT_EQ(ui::UiFonts::pick(26.0f, false)->FontSize, 26.0f * density);

    Settings::of(engine).setUiScale(120);
    window.frame(1.0f / 60.0f);
    const float text = 26.0f * 1.2f;  // a 26-pixel label at 120 %
    EXPECT_FLOAT_EQ(ui::UiFonts::pick(text, false)->FontSize, text * density);
    EXPECT_FLOAT_EQ(ui::UiFonts::pick(text, true)->FontSize, text * density);
    Settings::of(engine).setUiScale(100);
    window.frame(1.0f / 60.0f);
    Canvas::setUserScale(1.0f);
}

}  // namespace
}  // namespace vel::test
