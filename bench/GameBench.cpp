// The game's own level: MainScene with its HUD, follow camera, level controller and the level's
// creatures, plus N more spawned from the prey and monster templates across its ground.
//  - BM_GameHeadless/N: one headless frame (1/60 s), everything the frame loop does.
//  - BM_GameHeadlessInTurn/A/B: the levels with A and with B creatures, in blocks of frames in turn.
//  - BM_GameRendered/N: one frame of the game in a 1280 x 720 window on Mesa's software renderer
//    (4 render threads unless LP_NUM_THREADS says otherwise), vsync off, waiting for the GPU after
//    each phase; also the main thread's own CPU time for the frame.
//  - BM_BareGl/N: a bare GL loop drawing the triangles the game's view of that level shows, all in
//    one static buffer with the same shaders, sky and swap: what the picture costs without a game.
//    It runs in blocks of frames in turn with the game's own, whose frames it reports beside its own.
//  - BM_GameRenderedCrowdInTurn/N: the rendered level with and without its N added creatures, in
//    blocks of frames in turn, for the ratio of the two.
// Needs a display for the windowed ones: xvfb-run -a -s '-screen 0 1280x720x24' build/velmora_bench
// Each records its median in milliseconds for the ratios main prints at the end.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <glm/gtc/packing.hpp>
#include <glm/gtc/quaternion.hpp>
#include <random>
#include <string>
#include <vector>

#include "Figures.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ProgressStore.h"
#include "platform/Random.h"
#include "platform/ads/AdServices.h"
#include "platform/gui/Rect.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/render/Camera.h"
#include "platform/scene/Template.h"
#include "platform/sdl/CreatureBuilder.h"
#include "platform/sdl/FrameWorld.h"
#include "platform/sdl/GlMeshLayout.h"
#include "platform/sdl/GlProgram.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/Shaders.h"
#include "platform/sdl/SkyClouds.h"
#include "platform/sdl/TerrainMesh.h"
#include "platform/sdl/WindowedBackend.h"
#include "platform/ui/Button.h"

namespace vel {
namespace {

const char* const kKinds[] = {"Deer", "Wolf", "Rabbit", "Bear", "Goat", "Boar"};

struct GameLevel {
    ProgressStore store;
    Engine engine;
    std::vector<Handle<Object>> spawned;  // the N creatures added to the level's own

    explicit GameLevel(int creatures)
        : engine(EngineConfig{VELMORA_SOURCE_ASSETS, 1.0f / 60.0f, 0.02f}, store) {
        Log::setQuiet(true);
        AdServices::install(engine);
        Random::of(engine).seed(99);
        engine.loadSceneNow("MainScene");
        const TerrainCollider* ground = engine.enabledComponents<TerrainCollider>().front();
        glm::vec3 lo(-50.0f, 0.0f, -50.0f), size(100.0f);
        if (ground) {
            const glm::vec3 s = ground->transform().lossyScale();
            lo = ground->transform().position() + ground->center * s;
            size = ground->size * s;
        }
        std::mt19937 random(4242);
        std::uniform_real_distribution<float> along(0.03f, 0.97f), heading(0.0f, 360.0f);
        for (int i = 0; i < creatures; ++i) {
            const float x = lo.x + size.x * along(random), z = lo.z + size.z * along(random);
            const float y = ground ? ground->heightAt(x, z) + 0.05f : 0.05f;
            spawned.emplace_back(engine.instantiate(engine.templates().get(kKinds[i % 6]), {x, y, z},
                                                    Transform::fromEuler({0, heading(random), 0})));
        }
    }
};

// The fastest tenth of frames: what the frame costs when nothing else on the machine gets in the way.
double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    const auto k = static_cast<long>(static_cast<double>(v.size() - 1) * p);
    std::nth_element(v.begin(), v.begin() + k, v.end());
    return v[static_cast<size_t>(k)];
}

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// CPU time so far of this process's threads whose name starts with `prefix` (from the kernel's
// per-thread scheduler figures, in nanoseconds): the render thread's, or Mesa's rasteriser threads'.
// Steadier than wall time on a shared machine, so A/B runs can be told apart.
double threadsCpuMs(const std::string& prefix) {
    double total = 0.0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name.rfind(prefix, 0) != 0) continue;
        std::ifstream sched(task.path() / "schedstat");
        double ns = 0.0;
        if (sched >> ns) total += ns * 1e-6;
    }
    return total;
}

bool needDisplay(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (display && *display) return true;
    state.SkipWithError("no display: run under xvfb-run -a -s '-screen 0 1280x720x24'");
    return false;
}

// Presses the briefing's Ok, as the player does to start the level: the level is measured in
// play, without the briefing over it.
void startPlaying(Engine& engine) {
    for (Button* b : engine.findComponents<Button>())
        for (const ButtonBinding& binding : b->onClick)
            if (binding.operation == "Ok" && b->object().activeInHierarchy()) {
                b->click();
                return;
            }
}

void BM_GameHeadless(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    GameLevel level(n);
    level.engine.runFrames(60);  // first activations, the player's spawn, creatures settling
    startPlaying(level.engine);
    level.engine.runFrames(120);
    std::vector<double> frames;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        level.engine.runFrame();
        frames.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["median_ms"] = bench::median(frames);
    state.counters["objects"] = static_cast<double>(level.engine.objectCount());
    bench::record("headless_ms/" + std::to_string(n), bench::median(frames));
}
BENCHMARK(BM_GameHeadless)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Both levels alive in one process, stepped in blocks of frames in turn so that both share every
// spell of a busy machine; the first frames of a block (its level's data coming back into the
// caches) are not counted.
void BM_GameHeadlessInTurn(benchmark::State& state) {
    const int small = static_cast<int>(state.range(0)), large = static_cast<int>(state.range(1));
    GameLevel levels[2] = {GameLevel(small), GameLevel(large)};
    for (GameLevel& level : levels) {
        level.engine.runFrames(60);
        startPlaying(level.engine);
        level.engine.runFrames(120);
    }
    constexpr int kBlock = 30, kSettle = 3;
    std::vector<double> frames[2];
    int index = 0;
    for (auto _ : state) {
        const int side = (index / kBlock) % 2, inBlock = index % kBlock;
        ++index;
        const auto start = std::chrono::steady_clock::now();
        levels[side].engine.runFrame();
        if (inBlock >= kSettle)
            frames[side].push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["small_ms"] = bench::median(frames[0]);
    state.counters["large_ms"] = bench::median(frames[1]);
    bench::record("headless_in_turn_ms/" + std::to_string(small), bench::median(frames[0]));
    bench::record("headless_in_turn_ms/" + std::to_string(large), bench::median(frames[1]));
}
BENCHMARK(BM_GameHeadlessInTurn)->Args({200, 1000})->Unit(benchmark::kMillisecond)->MinTime(3.0);

WindowedConfig benchWindow() {
    setenv("LP_NUM_THREADS", "4", 0);
    WindowedConfig config;
    config.vsync = false;
    config.finishEachPhase = true;
    return config;
}

// The level in an open window, played for 3 s; false (and the benchmark skipped) without one.
bool openAndSettle(benchmark::State& state, WindowedBackend& window, Engine& engine) {
    if (!needDisplay(state)) return false;
    std::string error;
    if (!window.open(error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    for (int i = 0; i < 180; ++i) {
        if (i == 60) startPlaying(engine);
        window.frame(1.0f / 60.0f);
    }
    return true;
}

// The benchmark's level (its argument: how many more creatures) in an open, settled window.
struct WindowedLevel {
    GameLevel level;
    WindowedBackend window;
    bool open;
    explicit WindowedLevel(benchmark::State& state)
        : level(static_cast<int>(state.range(0))),
          window(level.engine, benchWindow()),
          open(openAndSettle(state, window, level.engine)) {}
};

void BM_GameRendered(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    WindowedLevel game(state);
    if (!game.open) return;
    WindowedBackend& window = game.window;
    std::vector<double> frames, cpu, logic, prepare, render, ui;
    size_t uploaded = 0;
    const double renderBefore = threadsCpuMs("velmora-render"), rasterBefore = threadsCpuMs("llvmpipe");
    for (auto _ : state) {
        const double before = threadCpuMs();
        window.frame(1.0f / 60.0f);
        cpu.push_back(threadCpuMs() - before);
        frames.push_back(window.lastTimings().total);
        logic.push_back(window.lastTimings().logic);
        render.push_back(window.lastTimings().render);
        ui.push_back(window.lastTimings().ui);
        prepare.push_back(window.lastTimings().prepare);
        uploaded = std::max(uploaded, window.lastRenderStats().uploadBytes);
    }
    const double count = static_cast<double>(std::max<size_t>(frames.size(), 1));
    state.counters["render_thread_cpu_ms"] = (threadsCpuMs("velmora-render") - renderBefore) / count;
    state.counters["raster_cpu_ms"] = (threadsCpuMs("llvmpipe") - rasterBefore) / count;
    const RenderStats& stats = window.lastRenderStats();
    state.counters["frame_ms"] = bench::median(frames);
    state.counters["frame_p10_ms"] = percentile(frames, 0.1);
    state.counters["logic_ms"] = bench::median(logic);
    state.counters["prepare_ms"] = bench::median(prepare);
    state.counters["render_ms"] = bench::median(render);
    state.counters["ui_ms"] = bench::median(ui);
    state.counters["main_cpu_ms"] = bench::median(cpu);
    state.counters["creatures_drawn"] = stats.creatures;
    state.counters["triangles"] = static_cast<double>(stats.worldTriangles + stats.terrainTriangles);
    state.counters["upload_kB"] = static_cast<double>(uploaded) / 1024.0;
    bench::record("rendered_frame_ms/" + std::to_string(n), bench::median(frames));
    bench::record("rendered_cpu_ms/" + std::to_string(n), bench::median(cpu));
}
BENCHMARK(BM_GameRendered)
    ->Arg(0)
    ->Arg(100)
    ->Arg(400)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

// The level with its N creatures and without them, in blocks of frames in turn, so that both sides
// share every spell of a busy machine: the added creatures leave the level for one block and come
// back where they stood for the next. The first frames of a block (the creatures leaving or
// rejoining the world) are not counted.
void BM_GameRenderedCrowdInTurn(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    WindowedLevel game(state);
    if (!game.open) return;
    Engine& engine = game.level.engine;
    struct Standing {
        const Template* kind;
        glm::vec3 position;
        glm::quat rotation;
    };
    std::vector<Standing> away;
    constexpr int kBlock = 30, kSettle = 5;
    std::vector<double> crowd, empty;
    bool on = true;
    int index = 0;
    for (auto _ : state) {
        const int inBlock = index++ % kBlock;
        if (inBlock == 0 && index > 1) {
            on = !on;
            if (!on) {
                for (size_t i = 0; i < game.level.spawned.size(); ++i)
                    if (Object* o = game.level.spawned[i].get()) {
                        away.push_back({&engine.templates().get(kKinds[i % 6]), o->transform().position(),
                                        o->transform().rotation()});
                        engine.destroy(o);
                    }
                game.level.spawned.clear();
            } else {
                for (const Standing& s : away)
                    game.level.spawned.emplace_back(engine.instantiate(*s.kind, s.position, s.rotation));
                away.clear();
            }
        }
        game.window.frame(1.0f / 60.0f);
        if (inBlock >= kSettle) (on ? crowd : empty).push_back(game.window.lastTimings().total);
    }
    state.counters["crowd_frame_ms"] = bench::median(crowd);
    state.counters["empty_frame_ms"] = bench::median(empty);
    bench::record("crowd_in_turn_ms/" + std::to_string(n), bench::median(crowd));
    bench::record("empty_in_turn_ms/" + std::to_string(n), bench::median(empty));
}
BENCHMARK(BM_GameRenderedCrowdInTurn)->Arg(400)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// ---- the bare GL loop ----

glm::mat4 fromRows(const glm::vec4* rows) {
    glm::mat4 m(1.0f);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) m[c][r] = rows[r][c];
    return m;
}

// The triangles of one view of the frame, placed in the world as the renderer's shaders place them.
MeshData visibleTriangles(const FrameWorld& frame, const Camera& camera, const glm::mat4& viewProjection,
                          float viewHeight) {
    MeshData out;
    for (const MeshBatch& b : frame.meshes())
        for (const MeshInstance& i : b.instances) {
            if (i.ownSurface > 0.5f)
                out.append(*b.mesh, fromRows(i.rows), i.tint, i.params);
            else
                out.append(*b.mesh, fromRows(i.rows), i.tint);
        }
    const auto& worlds = frame.creatureWorlds();
    const auto& joints = frame.creatureJoints();
    const ViewVolume volume = ViewVolume::of(viewProjection);
    for (const CreatureDraw& c : frame.creatures()) {
        if (!volume.touches(glm::vec3(c.bounds), c.bounds.w)) continue;
        const std::vector<MeshData> body =
            creatures::bodyOnJoints(*c.shape, creatures::detailInView(viewProjection, c.bounds, viewHeight));
        const glm::mat4 world = fromRows(&worlds[static_cast<size_t>(c.slot) * 3]);
        for (int j = 0; j < creatures::kJoints; ++j) {
            const uint16_t* h = &joints[(static_cast<size_t>(c.slot) * creatures::kJoints + j) * 8];
            const glm::quat q(glm::unpackHalf1x16(h[3]), glm::unpackHalf1x16(h[0]), glm::unpackHalf1x16(h[1]),
                              glm::unpackHalf1x16(h[2]));
            glm::mat4 joint = glm::mat4_cast(q);
            joint[3] = glm::vec4(glm::unpackHalf1x16(h[4]), glm::unpackHalf1x16(h[5]),
                                 glm::unpackHalf1x16(h[6]), 1.0f);
            out.append(body[static_cast<size_t>(j)], world * joint);
        }
    }
    for (const TerrainDraw& t : frame.terrains()) {
        const terrain::TerrainTiles tiles = terrain::buildTiles(*t.collider, t.grass);
        for (const terrain::TileDraw& d :
             terrain::visibleTiles(tiles, ViewVolume::of(viewProjection), camera.transform().position())) {
            const terrain::TerrainTile& tile = tiles.at(d.level, d.x, d.z);
            for (size_t i = 0; i + 2 < tile.indices.size(); i += 3) {
                const MeshVertex& last = tile.vertices[tile.indices[i + 2]];
                for (int k = 0; k < 3; ++k) {
                    MeshVertex v = last;
                    v.position = tile.vertices[tile.indices[i + k]].position;
                    out.vertices.push_back(v);
                }
            }
        }
    }
    return out;
}

void BM_BareGl(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    WindowedLevel game(state);
    if (!game.open) return;
    GameLevel& level = game.level;
    std::string error;
    // Every camera the game draws (the follow camera, the minimap's), each with what it sees.
    std::vector<const Camera*> cameras;
    for (const Camera* c : level.engine.enabledComponents<Camera>()) cameras.push_back(c);
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    GlProgram lit, sky;
    bool built = false;
    game.window.onRenderThread([&] {
        built = lit.build("lit", shaders::kLitVertex, shaders::kLitFragment, error) &&
                sky.build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error);
    });
    if (cameras.empty() || !built) {
        state.SkipWithError(cameras.empty() ? "the level has no camera" : error.c_str());
        return;
    }
    struct View {
        const Camera* camera;
        Rect pixels;
        glm::mat4 viewProjection;
        GLuint vao = 0, vbo = 0;
        GLsizei count = 0;
    };
    std::vector<View> views;
    WorldLook look;
    size_t triangleCount = 0;
    for (const Camera* c : cameras) {
        View v{c, c->pixelRect({1280.0f, 720.0f}), glm::mat4(1.0f)};
        if (v.pixels.width < 1.0f || v.pixels.height < 1.0f) continue;
        const float aspect = v.pixels.width / v.pixels.height;
        v.viewProjection = c->projectionMatrix(aspect) * c->viewMatrix();
        FrameWorld frame;
        frame.collect(level.engine, {ViewVolume::of(v.viewProjection)});
        look = frame.look();
        const MeshData triangles = visibleTriangles(frame, *c, v.viewProjection, v.pixels.height);
        triangleCount += triangles.triangleCount();
        game.window.onRenderThread([&] {
            glGenVertexArrays(1, &v.vao);
            glGenBuffers(1, &v.vbo);
            glBindVertexArray(v.vao);
            glBindBuffer(GL_ARRAY_BUFFER, v.vbo);
            glBufferData(GL_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(triangles.vertices.size() * sizeof(MeshVertex)),
                         triangles.vertices.data(), GL_STATIC_DRAW);
            describeMeshVertices();
            glBindVertexArray(0);
        });
        v.count = static_cast<GLsizei>(triangles.vertices.size());
        views.push_back(v);
    }
    GLuint empty = 0, clouds = 0;
    game.window.onRenderThread([&] {
        glGenVertexArrays(1, &empty);
        clouds = sky::createCloudTexture();
    });
    const float far = look.fogDensity * 300.0f;
    std::vector<double> frames;
    // Each frame drawn on the window's render thread, as the game draws.
    const auto drawFrame = [&] {
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, 1280, 720);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (const View& v : views) {
            const int x = static_cast<int>(v.pixels.x), y = static_cast<int>(720.0f - v.pixels.yMax());
            const int w = static_cast<int>(v.pixels.width), h = static_cast<int>(v.pixels.height);
            glViewport(x, y, w, h);
            glEnable(GL_SCISSOR_TEST);
            glScissor(x, y, w, h);
            glClear(GL_DEPTH_BUFFER_BIT);
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
            glDepthMask(GL_TRUE);
            lit.use();
            lit.set("uViewProjection", v.viewProjection);
            lit.set("uCameraPosition", v.camera->transform().position());
            lit.set("uSunDirection", look.sunDirection);
            lit.set("uSunColor", look.sunColor);
            lit.set("uAmbientSky", look.ambientSky);
            lit.set("uAmbientGround", look.ambientGround);
            lit.set("uFog", glm::vec4(look.fogColor, look.fog ? look.fogDensity : 0.0f));
            glBindVertexArray(v.vao);
            glDrawArrays(GL_TRIANGLES, 0, v.count);
            if (v.camera->clearFlags == CameraClearFlags::Skybox) {
                glDepthMask(GL_FALSE);
                sky.use();
                sky.set("uInverseViewProjection", glm::inverse(v.viewProjection));
                sky.set("uZenith", glm::vec3(0.22f, 0.42f, 0.78f));
                sky.set("uHorizon", glm::vec3(0.72f, 0.82f, 0.92f));
                sky.set("uGround", glm::vec3(0.36f, 0.36f, 0.33f));
                sky.set("uTint", look.skyTint);
                sky.set("uRotation", glm::radians(look.skyRotation));
                sky.set("uSunDirection", look.sunDirection);
                sky.set("uSunColor", look.sunColor);
                sky.set("uFog", glm::vec4(look.fogColor, look.fog ? 1.0f - std::exp(-far * far) : 0.0f));
                sky.set("uTime", 0.0f);
                glActiveTexture(GL_TEXTURE3);
                glBindTexture(GL_TEXTURE_2D, clouds);
                glActiveTexture(GL_TEXTURE0);
                sky.set("uClouds", 3);
                sky.set("uCloudCells", static_cast<float>(sky::kCloudCells));
                glBindVertexArray(empty);
                glDrawArrays(GL_TRIANGLES, 0, 3);
                glDepthMask(GL_TRUE);
            }
        }
        glFinish();
        SDL_GL_SwapWindow(SDL_GL_GetCurrentWindow());
    };
    // Blocks of bare frames and of the game's own frames in turn, so that both share every spell of
    // a busy machine; the first frames of a block wait for the last block's and are not counted.
    constexpr int kBlock = 30, kSettle = 3;
    std::vector<double> gameFrames;
    int index = 0;
    for (auto _ : state) {
        const int block = index / kBlock, inBlock = index % kBlock;
        ++index;
        if (block % 2 == 1) {
            game.window.frame(1.0f / 60.0f);
            if (inBlock >= kSettle) gameFrames.push_back(game.window.lastTimings().total);
            continue;
        }
        const auto start = std::chrono::steady_clock::now();
        game.window.onRenderThread(drawFrame);
        if (inBlock >= kSettle)
            frames.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    game.window.onRenderThread([&] {
        for (View& v : views) {
            glDeleteBuffers(1, &v.vbo);
            glDeleteVertexArrays(1, &v.vao);
        }
        glDeleteVertexArrays(1, &empty);
        glDeleteTextures(1, &clouds);
    });
    state.counters["frame_ms"] = bench::median(frames);
    state.counters["game_frame_ms"] = bench::median(gameFrames);
    state.counters["triangles"] = static_cast<double>(triangleCount);
    bench::record("bare_gl_ms/" + std::to_string(n), bench::median(frames));
    bench::record("game_beside_bare_gl_ms/" + std::to_string(n), bench::median(gameFrames));
}
BENCHMARK(BM_BareGl)->Arg(100)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
}  // namespace vel
