/*
 * Runs a component that draws in onGui and inspects the draw commands that GuiSystem has recorded
 * after each frame. The component is loaded from a scene, so its style arrives through the
 * reflected fields. The test then changes the health and the resolution, and finally switches the
 * object off, to show that the list is built anew each frame from current values.
 */
#include <gtest/gtest.h>

#include "platform/ReflectionBuilder.h"
#include "platform/gui/Gui.h"
#include "platform/gui/GuiSystem.h"
#include "platform/render/Screen.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

// Draws a frame, a bar whose width follows `health`, and a centred caption, like a health display.
class BarDrawer : public Component {
    VEL_COMPONENT(BarDrawer)
  public:
    float health = 80;
    GuiStyle style;
    void onGui() override {
        Gui gui(*this);
        gui.drawTexture({20, 20, 310, 115}, "HealthFrame");
        gui.drawRect({152, 48, 1.6f * health, 19}, {1, 0, 0, 1});
        const float w = gui.screenSize().x;
        // The cast drops the fraction, so a health of 79.9 reads "79". Half the screen width less
        // half the label's 100 pixels centres the box.
        gui.label({w / 2 - 50, 10, 100, 20}, std::to_string(static_cast<int>(health)), style);
    }
};
// The names given here are the keys a scene uses; health is absent from the scene below and so
// keeps its initial 80.
VEL_REFLECT(BarDrawer) {
    r.field("health", &BarDrawer::health).field("style", &BarDrawer::style);
}

TEST(Gui, TheDrawListHoldsTheLastFramesCallsInOrder) {
    TestWorld world{"S"};
    world.writeScene("S", R"({"objects": [{"name": "Hud", "components": [{"type": "BarDrawer",
        "style": {"fontSize": 20, "normal": {"textColor": [1, 0, 0]}, "alignment": "MiddleCenter"}}]}]})");
    world->loadSceneNow("S");
    auto* drawer = world->find("Hud")->getComponent<BarDrawer>();
    GuiSystem& gui = GuiSystem::of(*world);

    world->runFrame();
    ASSERT_EQ(gui.commands().size(), 3u);
    // These references point into the recorded list, so they are read before the next frame
    // replaces it.
    const GuiDrawCommand& frame = gui.commands()[0];
    EXPECT_EQ(frame.kind, GuiDrawKind::Texture);
    EXPECT_EQ(frame.texture, "HealthFrame");
    EXPECT_EQ(frame.rect, (Rect{20, 20, 310, 115}));
    EXPECT_EQ(frame.owner, "Hud");
    EXPECT_EQ(gui.commands()[1].kind, GuiDrawKind::Rect);
    // 1.6 pixels per point of health: 80 gives 128, and 40 further down gives 64.
    EXPECT_FLOAT_EQ(gui.commands()[1].rect.width, 128.0f);
    const GuiDrawCommand& label = gui.commands()[2];
    EXPECT_EQ(label.text, "80");
    EXPECT_EQ(label.rect.x, 590.0f);  // centred on the default 1280-pixel screen
    EXPECT_EQ(label.style.fontSize, 20);
    EXPECT_EQ(label.style.alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(label.color, glm::vec4(1, 0, 0, 1));

    // The next frame replaces the list; nothing from the one before is left.
    drawer->health = 40;
    Screen::of(*world).setResolution(1920, 1080, false);
    world->runFrame();
    ASSERT_EQ(gui.commands().size(), 3u);
    EXPECT_FLOAT_EQ(gui.commands()[1].rect.width, 64.0f);
    // 1920 / 2 - 50 = 910: the label follows the new resolution.
    EXPECT_EQ(gui.commands()[2].rect.x, 910.0f);

    drawer->object().setActive(false);
    world->runFrame();
    EXPECT_TRUE(gui.commands().empty());
}

}  // namespace
}  // namespace vel::test
