// The UI, touch controls, minimap and ad placeholders in a real window (under Xvfb in CI): a click
// reaches a button, and what is on screen is where it should be.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/ReflectionBuilder.h"
#include "platform/ads/AdServices.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/sdl/WindowedBackend.h"
#include "sdl/WindowTestSupport.h"
#include "support/SimulatedAds.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

class WindowClicks : public Component {
    VEL_COMPONENT(WindowClicks)
  public:
    int clicks = 0;
    int attacks = 0;
    void Click() { ++clicks; }
    void onUpdate() override {
        if (engine().input().pressed("Attack1")) ++attacks;
    }
};
VEL_REFLECT(WindowClicks) {
    r.op("Click", &WindowClicks::Click);
}

// A red button in the middle of a menu; the play screen's HUD with a minimap over a meadow.
constexpr const char* kScene = R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 10, -20], "components": [{"type": "Camera"}]},
    {"name": "Ground", "position": [-50, 0, -50], "components": [{"type": "TerrainCollider", "size": [100, 5, 100], "resolution": 9}]},
    {"name": "Player", "tag": "Player", "components": [{"type": "MiniMapItem", "icon": "player"}]},
    {"name": "Game", "components": [{"type": "WindowClicks"}]},
    {"name": "Menu", "components": [{"type": "Canvas", "sortingOrder": 3}], "children": [
        {"name": "Red", "components": [{"type": "UiRect", "sizeDelta": [300, 120]}, {"type": "Image", "color": [0.9, 0.1, 0.1, 1]},
            {"type": "Button", "onClick": [{"target": "Game", "operation": "Click"}]}],
         "children": [{"name": "Label", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                                       {"type": "Text", "text": "PRESS", "fontSize": 40, "color": [1, 1, 1], "alignment": "MiddleCenter"}]}]}]},
    {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
        {"name": "Minimap", "components": [
            {"type": "UiRect", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "anchoredPosition": [-20, 20], "sizeDelta": [220, 220]},
            {"type": "MiniMap"}]}]}
]})";

struct UiWindow : ::testing::Test {
    TestWorld world{"Menu"};
    std::unique_ptr<WindowedBackend> backend;
    TempDir shots;
    void SetUp() override {
        if (!displayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run)";
        world.writeScene("Menu", kScene);
        world->loadSceneNow("Menu");
        WindowedConfig config;
        config.vsync = false;
        backend = std::make_unique<WindowedBackend>(*world, config);
        std::string error;
        ASSERT_TRUE(backend->open(error)) << error;
    }
    void mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.which = 0;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    Picture picture(const std::string& name) {
        const std::string path = shots.file(name);
        backend->captureNextFrame(path);
        EXPECT_TRUE(backend->frame(1.0f / 60.0f));
        Picture p;
        EXPECT_TRUE(p.load(path)) << backend->captureError();
        return p;
    }
    WindowClicks& game() { return *world->find("Game")->getComponent<WindowClicks>(); }
};

TEST_F(UiWindow, AClickOnAButtonReachesItsBindingAndNotTheGamesAttack) {
    backend->frame(1.0f / 60.0f);
    mouse(SDL_MOUSEBUTTONDOWN, 640, 360);
    mouse(SDL_MOUSEBUTTONUP, 640, 360);
    backend->frame(1.0f / 60.0f);
    EXPECT_EQ(game().clicks, 1);
    EXPECT_EQ(game().attacks, 0);
    // The same click on open ground is the game's.
    mouse(SDL_MOUSEBUTTONDOWN, 640, 600);
    mouse(SDL_MOUSEBUTTONUP, 640, 600);
    backend->frame(1.0f / 60.0f);
    EXPECT_EQ(game().clicks, 1);
    EXPECT_EQ(game().attacks, 1);
}

TEST_F(UiWindow, TheButtonTheMinimapAndTheTouchControlsAreOnScreen) {
    backend->frame(1.0f / 60.0f);
    const Picture p = picture("ui.png");
    const glm::vec3 button = p.at(520, 330);  // inside the button, clear of its label
    EXPECT_GT(button.x, 0.7f);
    EXPECT_LT(button.y, 0.3f);
    int whiteInLabel = 0;
    for (int x = 560; x < 720; ++x) whiteInLabel += p.at(x, 360).y > 0.8f ? 1 : 0;
    EXPECT_GT(whiteInLabel, 5) << "the label's letters";
    const glm::vec3 map = p.at(1150, 200);  // the minimap's meadow, top right
    EXPECT_GT(map.y, map.x);
    EXPECT_GT(map.y, map.z);
    const glm::vec3 stickRim = p.at(135, 720 - 135 - 95);  // the joystick's rim, bottom left
    EXPECT_GT(stickRim.x + stickRim.y + stickRim.z, 0.0f);
    EXPECT_GT(p.distinctColours(720 - 240, 720), 4);
}

TEST_F(UiWindow, TheMinimapPaintsTheGroundInTheTerrainsOwnGrass) {
    // An area whose ground is dry and reddish: the map shows that ground, not a green meadow.
    Material dry("Dry");
    dry.color = glm::vec4(0.7f, 0.35f, 0.2f, 1.0f);
    auto* look = world->find("Ground")->addComponent<MeshRenderer>();
    look->mesh = "terrain";
    look->material = MaterialRef::owned(dry);
    backend->frame(1.0f / 60.0f);
    const glm::vec3 map = picture("dry.png").at(1150, 200);
    EXPECT_GT(map.x, map.y);
    EXPECT_GT(map.x, map.z);
}

TEST_F(UiWindow, TheBannerAndAFullScreenPlaceholderCoverTheirPartOfTheWindow) {
    SimulatedAdMediation& ads = simulatedMediation(*world);
    ads.initialize();
    ads.showBanner(BannerPosition::Top, BannerType::Smart);
    backend->frame(1.0f / 60.0f);
    Picture p = picture("banner.png");
    const glm::vec3 strip =
        p.at(1200, 25);  // a 50 pixel strip at the top of a 720 high window, clear of its label
    EXPECT_GT(strip.x, 0.8f);
    EXPECT_GT(strip.y, 0.8f);

    std::vector<bool> completed;
    ads.showRewardedVideo([&](bool c) { completed.push_back(c); });
    backend->frame(1.0f / 60.0f);
    p = picture("rewarded.png");
    const glm::vec3 veil = p.at(60, 360);
    EXPECT_LT(veil.x + veil.y + veil.z, 0.4f) << "the placeholder covers the game";
    // Its close button closes early: not completed.
    mouse(SDL_MOUSEBUTTONDOWN, 640, 360 + 220 - 68);
    mouse(SDL_MOUSEBUTTONUP, 640, 360 + 220 - 68);
    backend->frame(1.0f / 60.0f);
    backend->frame(1.0f / 60.0f);
    EXPECT_EQ(completed, std::vector<bool>{false});
    EXPECT_EQ(game().clicks, 0) << "the button under the ad never heard the click";
}

}  // namespace
}  // namespace vel::test
