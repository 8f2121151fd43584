// A long headless session of the real game: the gameplay scene played again and again by a
// scripted player (thumb on the joystick in wide turns, bites and boosts at a steady beat), with
// the ad services and the level's countdown doing what they do in a real run. Not run by CI.
//
// BM_Soak/RUNS starts at the main menu, then plays RUNS levels of 60 s each (1200: 4.3 million frames) and
// reports the process's resident memory after the first level and after the last (rss_first_mb, rss_last_mb,
// rss_growth_mb) and the time of one frame (frame_ms, mean over every frame; frame_max_ms). Memory that grows
// with the runs is a leak or a log without bound.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/ProgressStore.h"
#include "platform/Random.h"
#include "platform/ads/AdServices.h"
#include "platform/ui/Button.h"

namespace vel {
namespace {

constexpr int kFps = 60;
constexpr int kFramesPerLevel = 60 * kFps;

double residentMegabytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Presses the on-screen button at "Root/Child/..." when the scene has it.
void pressButton(Engine& engine, const std::string& path) {
    const auto slash = path.find('/');
    for (Object* root : engine.rootObjects()) {
        if (root->name() != path.substr(0, slash)) continue;
        if (Transform* t = root->transform().find(path.substr(slash + 1)))
            if (auto* button = t->object()->getComponent<Button>()) button->click();
    }
}

// One frame of the scripted player's input.
void steer(Input& input, int frame) {
    input.setAxis("Vertical", 1.0f);
    input.setAxis("Horizontal", (frame / (4 * kFps)) % 2 == 0 ? 0.6f : -0.6f);
    if (frame % 45 == 0) input.press("Attack1");
    if (frame % 45 == 5) input.release("Attack1");
    if (frame % 600 == 0) input.press("Boost");
    if (frame % 600 == 120) input.press("Boost");
}

void BM_Soak(benchmark::State& state) {
    const int runs = static_cast<int>(state.range(0));
    Log::setQuiet(true);
    ProgressStore store;
    Engine engine(EngineConfig{VELMORA_SOURCE_ASSETS, 1.0f / kFps, 0.02f}, store);
    AdServices::install(engine);
    Random::of(engine).seed(2027);
    Input& input = engine.input();

    double rssFirst = 0.0, rssLast = 0.0, slowest = 0.0, total = 0.0;
    long long frames = 0;
    for (auto _ : state) {
        // The main menu makes the objects that live for the whole run (music, ad facade, calendar).
        engine.loadSceneNow("MainMenu");
        engine.runFrames(2 * kFps);
        for (int run = 0; run < runs; ++run) {
            // The restart button's way into the level.
            store.setInt("Levels", run % 2);
            engine.loadScene("MainScene");
            engine.runFrames(kFps + 1);
            pressButton(engine, "Panels/StartPanel/Window/OkButton");
            if (!engine.findWithTag("Player")) {
                state.SkipWithError("the gameplay scene did not load or has no player");
                return;
            }
            for (int f = 0; f < kFramesPerLevel; ++f) {
                steer(input, f);
                const auto start = std::chrono::steady_clock::now();
                engine.runFrame();
                const double ms =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                        .count();
                total += ms;
                slowest = std::max(slowest, ms);
                ++frames;
            }
            if (run == 0) rssFirst = residentMegabytes();
        }
        rssLast = residentMegabytes();
    }
    state.counters["rss_first_mb"] = rssFirst;
    state.counters["rss_last_mb"] = rssLast;
    state.counters["rss_growth_mb"] = rssLast - rssFirst;
    state.counters["frame_ms"] = frames ? total / static_cast<double>(frames) : 0.0;
    state.counters["frame_max_ms"] = slowest;
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_Soak)->Arg(1200)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace vel
