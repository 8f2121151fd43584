/*
 * Checks how nested UI rectangles turn into screen pixels, and how an Image limits its fill
 * amount. Each rectangle is worked out from its parent's by way of anchors, pivot, offset and
 * size, starting from the canvas, so a change of window size or of a parent's scale reaches
 * everything below. Visibility follows the same chain, from the canvas down.
 */
#include <gtest/gtest.h>

#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

// A centred panel on a canvas, a stretched bar inside it with 10-pixel margins, and a corner badge.
constexpr const char* kScene =
    R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Panel", "components": [{"type": "UiRect", "sizeDelta": [400, 200], "anchoredPosition": [0, -100]}],
     "children": [
        {"name": "Bar", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0, 0],
                                        "anchoredPosition": [10, 10], "sizeDelta": [-20, 30]},
                                       {"type": "Image", "imageType": "Filled", "fillAmount": 1.7}]},
        {"name": "Badge", "components": [{"type": "UiRect", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                                          "sizeDelta": [40, 40]}]}]}]}]})";

struct Layout : ::testing::Test {
    TestWorld world{"S"};
    Engine& engine = *world;
    void SetUp() override {
        world.writeScene("S", kScene);
        engine.loadSceneNow("S");
    }
    // Returns a reference into the loaded scene, so a test can change a field and see the effect
    // in the next screenRect call.
    UiRect& rect(const char* path) {
        return *engine.find("Canvas")->transform().find(path)->object()->getComponent<UiRect>();
    }
};

TEST_F(Layout, RectanglesScaleWithTheWindowFromTheReferenceResolution) {
    struct Case {
        glm::vec2 screen;
        const char* path;
        Rect expected;
    };
    // At 1280 by 720 the panel's centre is (640, 360 - 100), so its corner is (440, 160). Bar is
    // anchored across the full width, so its size of -20 is added to the parent's 400 and gives
    // 380. Badge hangs by its far corner from the panel's far corner: 840 - 40 = 800 and 360 - 40
    // = 320.
    const Case cases[] = {
        {{1280, 720}, "Panel", {440, 160, 400, 200}},
        {{1280, 720}, "Panel/Bar", {450, 170, 380, 30}},
        {{1280, 720}, "Panel/Badge", {800, 320, 40, 40}},
        // 1.5 times the reference: every offset and size grows by 1.5 around the screen's centre.
        {{1920, 1080}, "Panel", {660, 240, 600, 300}},
        {{1920, 1080}, "Panel/Bar", {675, 255, 570, 45}},
        {{1920, 1080}, "Panel/Badge", {1200, 480, 60, 60}},
    };
    for (const Case& c : cases) {
        const Rect r = rect(c.path).screenRect(c.screen);
        EXPECT_NEAR(r.x, c.expected.x, 1e-3f) << c.path << " at " << c.screen.x;
        EXPECT_NEAR(r.y, c.expected.y, 1e-3f) << c.path << " at " << c.screen.x;
        EXPECT_NEAR(r.width, c.expected.width, 1e-3f) << c.path << " at " << c.screen.x;
        EXPECT_NEAR(r.height, c.expected.height, 1e-3f) << c.path << " at " << c.screen.x;
    }
}

TEST_F(Layout, AScaledPanelShrinksItsChildrenAboutItsPivot) {
    rect("Panel").scale = {0.5f, 0.5f};
    const Rect panel = rect("Panel").screenRect({1280, 720});
    const Rect bar = rect("Panel/Bar").screenRect({1280, 720});
    // The pivot stays at (640, 260) while the size halves to 200 by 100, which puts the corner at
    // (540, 210).
    EXPECT_EQ(panel, (Rect{540, 210, 200, 100}));
    // The child's offset shrinks along with its size: the margin of 10 becomes 5, and 380 by 30
    // becomes 190 by 15.
    EXPECT_EQ(bar, (Rect{545, 215, 190, 15}));
}

TEST_F(Layout, ADisabledCanvasHidesEverythingOnIt) {
    EXPECT_TRUE(rect("Panel/Bar").visible());
    engine.find("Canvas")->getComponent<Canvas>()->setEnabled(false);
    EXPECT_FALSE(rect("Panel/Bar").visible());
    // This is the scene's one canvas, so once it is disabled nothing is left to draw.
    EXPECT_TRUE(Canvas::drawOrder(engine).empty());
}

TEST_F(Layout, FillAmountIsHeldWithinZeroAndOne) {
    Image* bar = engine.find("Canvas")->transform().find("Panel/Bar")->object()->getComponent<Image>();
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);  // 1.7 in the scene file
    EXPECT_EQ(bar->type, ImageType::Filled);
    // NaN compares false with every bound, so a plain clamp could let it through; it has to come
    // out as 0.
    const std::pair<float, float> cases[] = {
        {0.25f, 0.25f}, {-0.5f, 0.0f}, {1.0001f, 1.0f}, {0.0f, 0.0f}, {std::nanf(""), 0.0f}};
    for (auto [in, out] : cases) {
        bar->setFillAmount(in);
        EXPECT_FLOAT_EQ(bar->fillAmount(), out) << in;
    }
    // The loading bar's way of filling: +0.008 a frame reaches exactly 1 and stays there.
    bar->setFillAmount(0.0f);
    int frames = 0;
    // The exact comparison can end the loop because the setter cuts any overshoot to exactly 1.
    // The cap of 1000 frames makes a fill that never gets there fail the count below and not hang
    // the test.
    while (bar->fillAmount() != 1.0f && frames < 1000) {
        bar->setFillAmount(bar->fillAmount() + 0.008f);
        ++frames;
    }
    // 1 / 0.008 = 125, so rounding in the running sum must not cost an extra frame.
    EXPECT_EQ(frames, 125);
}

}  // namespace
}  // namespace vel::test
