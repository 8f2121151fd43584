// The cost of one headless frame of a level full of creatures: half prey (the wandering Deer,
// Rabbit and Goat), half monsters (Wolf, Bear, Boar) and a player walking a wide circle through
// them, on rolling ground like the gameplay scene's. Everything the frame loop does is counted:
// physics steps, the creatures' frame steps and target searches, their fights, animation.
//
// BM_CreatureLevel/N keeps the gameplay ground's density (200 creatures on 200 x 200 units) and
// grows the ground with N; BM_CrowdedLevel/N puts N creatures on the gameplay ground itself.
// Counters: median_ms and p90_ms of single frames (1/60 s each), after 3 s of settling in.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "Figures.h"
#include "combat/StatusC.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ProgressStore.h"
#include "platform/Random.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/scene/Template.h"

namespace vel {
namespace {

constexpr float kGameplaySide = 200.0f;
constexpr int kGameplayCreatures = 200;
const char* const kPrey[] = {"Deer", "Rabbit", "Goat"};
const char* const kMonsters[] = {"Wolf", "Bear", "Boar"};

struct Level {
    ProgressStore store;
    Engine engine;
    TerrainCollider* ground = nullptr;
    CharacterMover* player = nullptr;
    float side;
    float angle = 0.0f;

    Level(int creatures, float side)
        : engine(EngineConfig{VELMORA_SOURCE_ASSETS, 1.0f / 60.0f, 0.02f}, store), side(side) {
        Log::setQuiet(true);
        Random::of(engine).seed(99);
        std::mt19937 random(4242);

        Object* g = engine.createObject("Terrain");
        g->setActive(false);
        g->setTag("Terrain");
        g->transform().setPosition({-side / 2, 0, -side / 2});
        ground = g->addComponent<TerrainCollider>();
        ground->size = {side, 6, side};
        ground->resolution = std::min(TerrainCollider::kMaxResolution, static_cast<int>(side / 3.0f) + 1);
        ground->seed = 7;
        ground->hillHeight = 1.0f;
        ground->hillScale = 0.04f;
        g->setActive(true);

        // A player that monsters can find and bite but that does not die in the middle of a run.
        Object* p = engine.createObject("Player");
        p->setActive(false);
        p->setTag("Player");
        auto* s = p->addComponent<StatusC>();
        s->maxHealth = 1e9f;
        s->health = 1000000000;
        player = p->addComponent<CharacterMover>();
        player->center = {0, 0.6f, 0};
        player->radius = 0.45f;
        player->height = 1.2f;
        p->transform().setPosition(spot(side * 0.3f, 0.0f));
        p->setActive(true);

        std::uniform_real_distribution<float> across(-side / 2 + 3, side / 2 - 3);
        std::uniform_real_distribution<float> heading(0.0f, 360.0f);
        for (int i = 0; i < creatures; ++i) {
            const char* kind = i % 2 ? kMonsters[(i / 2) % 3] : kPrey[(i / 2) % 3];
            const float x = across(random), z = across(random);
            engine.instantiate(engine.templates().get(kind), {x, ground->heightAt(x, z) + 0.05f, z},
                               Transform::fromEuler({0, heading(random), 0}));
        }
        for (int i = 0; i < 180; ++i) frame();
    }

    glm::vec3 spot(float x, float z) const { return {x, ground->heightAt(x, z) + 0.05f, z}; }

    // The player trots round a circle through the herds at 5 units a second.
    void frame() {
        const float radius = side * 0.3f;
        angle += 5.0f / 60.0f / radius;
        const glm::vec3 target = spot(radius * std::cos(angle), radius * std::sin(angle));
        player->move(target - player->transform().position());
        engine.runFrame();
    }
};

void runLevel(benchmark::State& state, int creatures, float side, const char* figure) {
    Level level(creatures, side);
    std::vector<double> frames;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        level.frame();
        frames.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(frames.begin(), frames.end());
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["p90_ms"] = frames[frames.size() * 9 / 10];
    state.counters["objects"] = static_cast<double>(level.engine.objectCount());
    state.SetItemsProcessed(state.iterations() * creatures);
    bench::record(std::string(figure) + "/" + std::to_string(creatures), frames[frames.size() / 2]);
}

void BM_CreatureLevel(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    runLevel(state, n, kGameplaySide * std::sqrt(static_cast<float>(n) / kGameplayCreatures),
             "creature_level_ms");
}
BENCHMARK(BM_CreatureLevel)->Arg(200)->Arg(400)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_CrowdedLevel(benchmark::State& state) {
    runLevel(state, static_cast<int>(state.range(0)), kGameplaySide, "crowded_level_ms");
}
BENCHMARK(BM_CrowdedLevel)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
}  // namespace vel
