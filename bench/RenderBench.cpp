// One rendered frame of the windowed game at 1280 x 720 with a herd of creatures in view, and
// where its time goes: game logic, rendering (cameras and 3D passes) and UI. Each phase waits for
// the GPU before the next starts, so the split is true; vsync is off. Needs a display:
//   xvfb-run -a -s '-screen 0 1280x720x24' build/velmora_bench --benchmark_filter=Render
// Counters are medians over the measured frames, in milliseconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "Figures.h"
#include "platform/Engine.h"
#include "platform/ProgressStore.h"
#include "platform/ReflectionBuilder.h"
#include "platform/animation/Animation.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/WindowedBackend.h"

namespace vel {
namespace {

// Walks a slow circle over the ground, like a grazing animal.
class BenchWanderer : public Component {
    VEL_COMPONENT(BenchWanderer)
  public:
    // With 20 degrees per second a full circle takes 18 s, and its radius is the speed divided by
    // 0.349 rad/s: about 4.3 m at 1.5 m/s and 14.3 m at 5 m/s.
    float speed = 1.5f;
    float turn = 20.0f;
    TerrainCollider* ground = nullptr;
    void onUpdate() override {
        const float dt = engine().time().deltaTime;
        // Turns first, so the step below already follows the new heading. At speed 0 the creature
        // still turns on the spot and still looks up its height, so standing ones cost logic time
        // too.
        transform().rotate({0.0f, turn * dt, 0.0f});
        glm::vec3 p = transform().position() + transform().forward() * (speed * dt);
        if (ground) p.y = ground->heightAt(p.x, p.z);
        transform().setPosition(p);
    }
};
VEL_REFLECT(BenchWanderer) {}

// Builds the whole scene in its constructor. The terrain has to come before the creatures and the
// scenery, because both are set down at heights read from it.
struct Herd {
    ProgressStore store;
    Engine engine{EngineConfig{}, store};

    explicit Herd(int creatures) {
        Object* env = engine.createObject("Environment");
        auto* settings = env->addComponent<RenderSettings>();
        Material sky("Sky");
        sky.setColor("_Tint", {0.5f, 0.55f, 0.6f, 1.0f});
        sky.setFloat("_Rotation", 30.0f);
        settings->skybox = MaterialRef::owned(sky);
        settings->fog = true;
        settings->fogColor = {0.72f, 0.8f, 0.86f, 1.0f};
        settings->fogDensity = 0.01f;

        Object* sun = engine.createObject("Sun");
        sun->transform().setEulerAngles({50.0f, -30.0f, 0.0f});
        sun->addComponent<Light>();

        Object* groundObject = engine.createObject("Terrain");
        // The terrain is placed by its corner, so -100 with a size of 200 centres it on the
        // origin.
        groundObject->transform().setPosition({-100.0f, 0.0f, -100.0f});
        auto* ground = groundObject->addComponent<TerrainCollider>();
        ground->size = {200.0f, 8.0f, 200.0f};
        ground->resolution = 129;
        ground->hillHeight = 4.0f;
        ground->hillScale = 25.0f;
        ground->seed = 11;
        // Builds the heights from the fields set above, since they are read below before any frame
        // has run.
        ground->regenerate();

        Object* camera = engine.createObject("Main Camera");
        camera->setTag("MainCamera");
        camera->transform().setPosition({0.0f, 12.0f, -28.0f});
        // From 12 m up, a pitch of 22 degrees meets level ground at height 0 about 30 m ahead,
        // near z = 1.7, which lies within the grid of creatures.
        camera->transform().setEulerAngles({22.0f, 0.0f, 0.0f});
        camera->addComponent<Camera>();

        const char* kinds[] = {"Deer", "Wolf", "Boar", "Rabbit", "Bear", "Fox", "Tiger", "Monster"};
        const char* clips[] = {"Walk", "Run", "Idle", "Attack"};
        // The smallest square grid that holds them all: 100 creatures give 10 columns, with x from
        // -13 to 10.4 and z from -4 to 19.4. For 0 creatures the side is 0, but the loop that
        // divides by it does not run.
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(creatures))));
        for (int i = 0; i < creatures; ++i) {
            const std::string kind = kinds[i % 8];
            Object* o = engine.createObject(kind + " " + std::to_string(i));
            const float x = (static_cast<float>(i % side) - side * 0.5f) * 2.6f;
            const float z = static_cast<float>(i / side) * 2.6f - 4.0f;
            o->transform().setPosition({x, ground->heightAt(x, z), z});
            // 37 shares no factor with 360, so headings repeat only after 360 creatures and the
            // herd does not face one way.
            o->transform().setEulerAngles({0.0f, static_cast<float>(i * 37 % 360), 0.0f});
            auto* r = o->addComponent<MeshRenderer>();
            r->mesh = kind == "Monster" ? "monster" : "quadruped";
            auto* animation = o->addComponent<Animation>();
            // Four clips against eight kinds tie each kind to one clip: creature 5 is a Fox and
            // runs, creature 7 a Monster and attacks. Changing the length of either list changes
            // this mix, and with it how many creatures move, now half of them.
            const std::string clip = clips[i % 4];
            AnimationClip looped;
            looped.name = clip;
            // Looping keeps the animation at work throughout the measurement, however many frames
            // it takes.
            looped.wrapMode = WrapMode::Loop;
            animation->addClip(looped);
            animation->play(clip);
            auto* wander = o->addComponent<BenchWanderer>();
            wander->ground = ground;
            wander->speed = clip == "Run" ? 5.0f : clip == "Walk" ? 1.5f : 0.0f;
        }
        for (int i = 0; i < 30; ++i) {  // some scenery around them
            Object* o = engine.createObject(i % 3 ? "Tree" : "Rock");
            // Scatters 30 objects at growing distances, up to 59 m sideways and 64 m in depth,
            // which stays on the terrain. Their number does not depend on the herd, so they add
            // the same load at each size.
            const float x = std::sin(i * 2.4f) * (30.0f + i), z = 20.0f + std::cos(i * 2.4f) * 15.0f + i;
            o->transform().setPosition({x, ground->heightAt(x, z), z});
            o->addComponent<MeshRenderer>()->mesh = i % 3 ? "tree" : "rock";
        }
    }
};

void BM_RenderedFrame(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no display: run under xvfb-run -a -s '-screen 0 1280x720x24'");
        return;
    }
    // Declared before the window, which works on this engine and so must be destroyed first.
    Herd herd(static_cast<int>(state.range(0)));
    WindowedConfig config;
    config.vsync = false;
    config.finishEachPhase = true;
    WindowedBackend window(herd.engine, config);
    std::string error;
    if (!window.open(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (int i = 0; i < 10; ++i) window.frame(1.0f / 60.0f);  // first activations, terrain upload
    // VELMORA_BENCH_PICTURE=folder keeps a picture of each herd, to look at what was measured.
    if (const char* folder = std::getenv("VELMORA_BENCH_PICTURE")) {
        window.captureNextFrame(std::string(folder) + "/herd-" + std::to_string(state.range(0)) + ".png");
        // The capture takes effect in the next frame, so one is spent here, before the timed loop.
        window.frame(1.0f / 60.0f);
    }
    std::vector<double> total, logic, render, ui;
    for (auto _ : state) {
        // The game is told 1/60 s whatever the frame really took, so a slow machine simulates the
        // same motion per frame as a fast one.
        window.frame(1.0f / 60.0f);
        const FrameTimings& t = window.lastTimings();
        total.push_back(t.total);
        logic.push_back(t.logic);
        render.push_back(t.render);
        ui.push_back(t.ui);
    }
    state.counters["frame_ms"] = bench::median(total);
    state.counters["logic_ms"] = bench::median(logic);
    state.counters["render_ms"] = bench::median(render);
    state.counters["ui_ms"] = bench::median(ui);
    // These counts come from the last frame alone, unlike the medians above.
    state.counters["creatures"] = window.lastRenderStats().creatures;
    state.counters["triangles"] = static_cast<double>(window.lastRenderStats().worldTriangles +
                                                      window.lastRenderStats().terrainTriangles);
}
// The run with 0 creatures still draws sky, terrain and scenery, so the difference from it is what
// the herd costs.
BENCHMARK(BM_RenderedFrame)->Arg(0)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
}  // namespace vel
