// The physics step's cost against the number of moving things: kinematic trigger bodies moved by
// code (attack objects) and creatures walking through character movers, spread over hilly ground at
// a fixed density. Twice the things should cost at most 2.5 times as much. Also the monsters' target
// search: a radius-15 sphere overlap among 1,000 bodies.
#include <benchmark/benchmark.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <random>

#include "platform/Engine.h"
#include "platform/ProgressStore.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TerrainCollider.h"

namespace vel {
namespace {

constexpr float kAreaPerThing = 25.0f;  // square metres
constexpr float kStep = 0.02f;

struct Arena {
    ProgressStore store;
    Engine engine{EngineConfig{}, store};
    PhysicsWorld& physics = PhysicsWorld::of(engine);
    float side;
    TerrainCollider* ground = nullptr;
    std::vector<Transform*> triggers;
    std::vector<CharacterMover*> movers;
    std::vector<glm::vec3> headings;
    std::mt19937 random{12345};

    Arena(int triggerCount, int moverCount, bool solidBodies = false)
        : side(std::sqrt(kAreaPerThing * static_cast<float>(triggerCount + moverCount))) {
        Object* g = engine.createObject("Ground");
        g->setActive(false);
        g->transform().setPosition({-side / 2, 0, -side / 2});
        ground = g->addComponent<TerrainCollider>();
        ground->size = {side, 1, side};
        ground->resolution = static_cast<int>(side / 2.0f) + 1;
        ground->seed = 3;
        ground->hillHeight = 3.0f;
        ground->hillScale = 20.0f;
        g->setActive(true);

        for (int i = 0; i < triggerCount; ++i) {
            Object* o = engine.createObject("Shot");
            o->setActive(false);
            o->transform().setPosition(randomSpot(1.0f));
            o->addComponent<Rigidbody>()->isKinematic = true;
            auto* sphere = o->addComponent<SphereCollider>();
            sphere->radius = 0.5f;
            sphere->isTrigger = !solidBodies;
            o->setActive(true);
            triggers.push_back(&o->transform());
            headings.push_back(randomHeading() * 10.0f * kStep);
        }
        for (int i = 0; i < moverCount; ++i) {
            Object* o = engine.createObject("Creature");
            o->setActive(false);
            o->transform().setPosition(randomSpot(0.1f));
            auto* mover = o->addComponent<CharacterMover>();
            mover->center = {0, 1, 0};
            o->setActive(true);
            movers.push_back(mover);
            headings.push_back(randomHeading() * 3.0f * kStep);
        }
        for (int i = 0; i < 5; ++i) step();
    }

    glm::vec3 randomSpot(float above) {
        std::uniform_real_distribution<float> d(-side / 2 + 2, side / 2 - 2);
        float x = d(random), z = d(random);
        return {x, ground->heightAt(x, z) + above, z};
    }
    glm::vec3 randomHeading() {
        std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
        float a = angle(random);
        return {std::cos(a), 0, std::sin(a)};
    }
    // Keeps things inside the ground by turning them back at its edge.
    void bounce(glm::vec3 p, glm::vec3& heading) const {
        float edge = side / 2 - 2;
        if (std::abs(p.x) > edge && p.x * heading.x > 0) heading.x = -heading.x;
        if (std::abs(p.z) > edge && p.z * heading.z > 0) heading.z = -heading.z;
    }

    void step() {
        size_t h = 0;
        for (Transform* t : triggers) {
            glm::vec3 p = t->position() + headings[h];
            p.y = ground->heightAt(p.x, p.z) + 1.0f;
            t->setPosition(p);
            bounce(p, headings[h++]);
        }
        for (CharacterMover* m : movers) {
            m->move(headings[h] + glm::vec3(0, -0.1f, 0));
            bounce(m->transform().position(), headings[h++]);
        }
        physics.physicsStep(kStep);
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    Arena arena(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) arena.step();
    state.SetItemsProcessed(state.iterations() * (state.range(0) + state.range(1)));
    state.counters["colliders"] = arena.physics.colliderCount();
}
BENCHMARK(BM_PhysicsStep)->Args({1000, 500})->Args({2000, 1000})->Unit(benchmark::kMicrosecond);

void BM_OverlapSphere(benchmark::State& state) {
    Arena arena(static_cast<int>(state.range(0)), 0, /*solidBodies=*/true);
    std::vector<glm::vec3> centres;
    for (int i = 0; i < 64; ++i) centres.push_back(arena.randomSpot(1.0f));
    size_t i = 0, found = 0;
    for (auto _ : state) {
        auto hits = arena.physics.overlapSphere(centres[i++ % centres.size()], 15.0f);
        found += hits.size();
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["found"] =
        benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OverlapSphere)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vel
