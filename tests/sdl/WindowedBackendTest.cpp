// The backend in this process, for what the binary cannot show: the order in which overlay
// passes and the game's steps run, and the frame time handed to the game.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/render/Screen.h"
#include "platform/sdl/OverlayPass.h"
#include "platform/sdl/WindowedBackend.h"
#include "sdl/WindowTestSupport.h"
#include "support/Recorder.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

class RecordingPass : public OverlayPass {
  public:
    RecordingPass(std::string name, glm::ivec2* uiSize = nullptr) : name_(std::move(name)), uiSize_(uiSize) {}
    void open(WindowedContext&) override { add("open"); }
    void close() override { add("close"); }
    void beforeFrame(Engine&) override { add("before"); }
    void drawUi(Engine&, ImDrawList&, int width, int height) override {
        add("ui");
        if (uiSize_) *uiSize_ = {width, height};
    }

  private:
    void add(const std::string& what) { Recorder::calls.push_back(name_ + ":" + what); }
    std::string name_;
    glm::ivec2* uiSize_;
};

// A window without the game's own passes, vsync off.
WindowedConfig bareWindow() {
    WindowedConfig config;
    config.registeredPasses = false;
    config.vsync = false;
    return config;
}

struct Windowed : ::testing::Test {
    void SetUp() override {
        if (!displayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run)";
        world.writeScene(
            "Empty",
            R"({"objects": [{"name": "R", "components": [{"type": "Recorder", "label": "game"}]}]})");
        world->loadSceneNow("Empty");
    }
    TestWorld world{"Empty", "Red", "Blue"};
};

TEST_F(Windowed, PassesRunInLayerOrderAroundTheGamesFrame) {
    WindowedBackend backend(*world, bareWindow());
    backend.addPass(std::make_unique<RecordingPass>("ads"), OverlayPass::kLayerAds);
    glm::ivec2 uiSize(0);
    backend.addPass(std::make_unique<RecordingPass>("ui", &uiSize), OverlayPass::kLayerUi);
    std::string error;
    ASSERT_TRUE(backend.open(error)) << error;
    Recorder::calls.clear();
    ASSERT_TRUE(backend.frame(0.015f));  // shorter than a physics step, so no fixed steps in the list
    EXPECT_FLOAT_EQ(world->time().deltaTime, 0.015f);
    backend.close();
    const std::vector<std::string> expected{"ui:before", "ads:before", "game:start", "game:update",
                                            "game:late", "game:gui",   "ui:ui",      "ads:ui",
                                            "ui:close",  "ads:close"};
    EXPECT_EQ(Recorder::calls, expected);
    EXPECT_EQ(uiSize, glm::ivec2(Screen::of(*world).width(), Screen::of(*world).height()));
}

TEST_F(Windowed, MeasuredFramesAreClampedSoAHitchSlowsTheGameDown) {
    WindowedBackend backend(*world, bareWindow());
    std::string error;
    ASSERT_TRUE(backend.open(error)) << error;
    backend.frame();
    EXPECT_FLOAT_EQ(world->time().deltaTime, 1.0f / 60.0f);       // nothing to measure yet
    std::this_thread::sleep_for(std::chrono::milliseconds(250));  // a hitch
    backend.frame();
    EXPECT_FLOAT_EQ(world->time().deltaTime, WindowedBackend::kMaxFrameTime);
    EXPECT_GT(backend.lastTimings().total, 0.0);
}

TEST_F(Windowed, ScreenReportsTheWindowAndTheGameCanResizeIt) {
    WindowedBackend backend(*world, bareWindow());
    std::string error;
    ASSERT_TRUE(backend.open(error)) << error;
    Screen& screen = Screen::of(*world);
    EXPECT_EQ(screen.width(), 1280);
    EXPECT_EQ(screen.height(), 720);
    EXPECT_GT(screen.currentResolution().width, 0);
    screen.setResolution(800, 600, false);
    for (int i = 0; i < 5; ++i) backend.frame(1.0f / 60.0f);
    EXPECT_EQ(screen.width(), 800);
    EXPECT_EQ(screen.height(), 600);
    EXPECT_FALSE(screen.fullScreen());
}

// The render thread draws a frame while the game runs the next one: a scene unloaded in that next
// step (its ground, its meshes, its cameras) must not be what the drawing reads. Scenes swap on
// every frame here, and each picture shows the scene of the frame it was taken in.
TEST_F(Windowed, EachFrameIsDrawnFromItsOwnCopyWhileTheNextOneRuns) {
    const auto scene = [](const char* colour) {
        return std::string(R"({"objects": [
            {"name": "Eye", "position": [0, 10, -20], "components": [
                {"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": )") +
               colour + R"(}]},
            {"name": "Ground", "position": [-50, 0, -50], "components": [
                {"type": "TerrainCollider", "size": [100, 5, 100], "resolution": 17}]},
            {"name": "Rock", "position": [0, 1, 0], "components": [{"type": "MeshRenderer", "mesh": "rock"}]},
            {"name": "Deer", "position": [2, 0, 0], "components": [{"type": "MeshRenderer", "mesh": "deer"}]}]})";
    };
    world.writeScene("Red", scene("[1, 0, 0, 1]"));
    world.writeScene("Blue", scene("[0, 0, 1, 1]"));
    WindowedBackend backend(*world, bareWindow());
    std::string error;
    ASSERT_TRUE(backend.open(error)) << error;
    TempDir shots;
    for (int i = 0; i < 24; ++i) {
        world->loadScene(i % 2 ? "Red" : "Blue");  // done inside the next frame's step
        const bool photographed = i % 6 == 5;
        const std::string path = shots.file("frame" + std::to_string(i) + ".png");
        if (photographed) backend.captureNextFrame(path);
        ASSERT_TRUE(backend.frame(1.0f / 60.0f));
        if (!photographed) continue;
        Picture p;
        ASSERT_TRUE(p.load(path)) << backend.captureError();
        const glm::vec3 sky = p.at(4, 4);
        const glm::vec3 expected = world->sceneName() == "Red" ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
        EXPECT_NEAR(sky.r, expected.r, 0.02f) << "frame " << i << " in " << world->sceneName();
        EXPECT_NEAR(sky.b, expected.b, 0.02f) << "frame " << i << " in " << world->sceneName();
    }
    EXPECT_GT(backend.lastRenderStats().terrainTriangles, 0u);
}

}  // namespace
}  // namespace vel::test
