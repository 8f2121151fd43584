// The physics step's cost against the number of moving things: kinematic trigger bodies moved by
// code (attack objects) and creatures walking through character movers, spread over hilly ground at
// a fixed density. Twice the things should cost at most 2.5 times as much. Also the monsters' target
// search: a radius-15 sphere overlap among 1,000 bodies. And what the layer costs beyond Bullet:
// BM_PhysicsStepBesideBareBullet steps the layer's trigger bodies and the same bodies in a bare
// Bullet world, block by block in turn, for the ratio main prints.
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <glm/geometric.hpp>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "Figures.h"
#include "platform/Engine.h"
#include "platform/ProgressStore.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TerrainCollider.h"

namespace vel {
namespace {

// Moves many bodies over generated hills and times how long the physics takes to follow them. An
// arena builds the ground, the trigger bodies and the movers, and its step shifts them by stored
// headings before it steps the physics. A second arena copies the first one's ground, positions
// and headings into plain Bullet, so it is built afterwards and keeps asking the first for heights
// and for turns at the edge. The random source has a fixed seed, so runs start from the same
// layout. The comparison records its medians by name for main to print.
constexpr float kAreaPerThing = 25.0f;  // square metres
constexpr float kStep = 0.02f;

// Members are set up in declared order: the engine is given the store, the physics is looked up
// from the engine, and the random source is ready before the constructor body draws from it. One
// list of headings serves both kinds, triggers first and movers after them, so heading i belongs
// to trigger i while i is below triggers.size().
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

    // The side grows with the square root of the count, which holds the density: 1,000 things get
    // sqrt(25 * 1000), about 158 m, and 4,000 get twice that. The ground is built first because
    // randomSpot asks it for heights.
    Arena(int triggerCount, int moverCount, bool solidBodies = false)
        : side(std::sqrt(kAreaPerThing * static_cast<float>(triggerCount + moverCount))) {
        Object* g = engine.createObject("Ground");
        // Each object is held inactive until its components and their fields are set, so that
        // activation meets the final values.
        g->setActive(false);
        g->transform().setPosition({-side / 2, 0, -side / 2});
        ground = g->addComponent<TerrainCollider>();
        ground->size = {side, 1, side};
        // Tied to the side, so a larger arena has more ground but not coarser ground: 158 m gives
        // 79 + 1 = 80, or one cell about every 2 m.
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
            // A heading is the shift for one step, not a speed: 10 m/s for 0.02 s is 0.2 m.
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
        // The first steps run here, so that their one-off costs stay out of the timed loops.
        for (int i = 0; i < 5; ++i) step();
    }

    // Needs the ground in place and a side of more than 4 m, because 2 m are left free at each
    // edge, the same margin at which bounce turns things back.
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
        // Turns only what is heading outwards. With a side of 158 m the edge is at 77: a body at
        // 77.1 with heading 0.15 gets -0.15, and if it is still outside on the next step the
        // product is negative and it keeps going inwards. Without that test it would flip on every
        // step and stay stuck at the edge.
        if (std::abs(p.x) > edge && p.x * heading.x > 0) heading.x = -heading.x;
        if (std::abs(p.z) > edge && p.z * heading.z > 0) heading.z = -heading.z;
    }

    void step() {
        size_t h = 0;
        for (Transform* t : triggers) {
            glm::vec3 p = t->position() + headings[h];
            // Headings have no vertical part, so the height is read afresh at the new spot;
            // otherwise the bodies would fly level into the hills.
            p.y = ground->heightAt(p.x, p.z) + 1.0f;
            t->setPosition(p);
            bounce(p, headings[h++]);
        }
        for (CharacterMover* m : movers) {
            // The drop of 0.1 m is added to this move alone and not to the stored heading, so it
            // does not build up over the steps. The turn below uses the position the mover
            // reached, which need not be the one asked for.
            m->move(headings[h] + glm::vec3(0, -0.1f, 0));
            bounce(m->transform().position(), headings[h++]);
        }
        // Comes last so that the physics works on this step's positions. It is called directly,
        // which keeps the rest of an engine frame out of the figure.
        physics.physicsStep(kStep);
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    Arena arena(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) arena.step();
    // Counts things, not steps, so equal rates at both sizes mean that the cost grew in proportion
    // to the count.
    state.SetItemsProcessed(state.iterations() * (state.range(0) + state.range(1)));
    state.counters["colliders"] = arena.physics.colliderCount();
}
BENCHMARK(BM_PhysicsStep)->Args({1000, 500})->Args({2000, 1000})->Unit(benchmark::kMicrosecond);

void BM_OverlapSphere(benchmark::State& state) {
    Arena arena(static_cast<int>(state.range(0)), 0, /*solidBodies=*/true);
    std::vector<glm::vec3> centres;
    // Drawn in advance, so that random numbers and height lookups stay out of the timed loop,
    // which cycles through these 64 spots.
    for (int i = 0; i < 64; ++i) centres.push_back(arena.randomSpot(1.0f));
    size_t i = 0, found = 0;
    for (auto _ : state) {
        auto hits = arena.physics.overlapSphere(centres[i++ % centres.size()], 15.0f);
        found += hits.size();
        benchmark::DoNotOptimize(hits.data());
    }
    // Gives the mean hits per query, a check that the search finds a plausible crowd: on flat
    // ground away from the edges, a circle of radius 15 covers 707 square metres, or about 28
    // bodies at 25 square metres each.
    state.counters["found"] =
        benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OverlapSphere)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The layer arena's ground and trigger bodies in a bare Bullet world: the same height samples and
// spheres, moved the same way, stepped, and their touching pairs compared with the step before (as
// the layer does to report trigger enters and exits).
struct AnyTriangle : btTriangleCallback {
    bool found = false;
    void processTriangle(btVector3*, int, int) override { found = true; }
};
struct Touching : btCollisionWorld::ContactResultCallback {
    bool touching = false;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // Bullet gives a gap as a positive distance and an overlap as a negative one, so -0.2 and
        // 0.01 pass and 0.02 does not. One passing point is enough for the pair.
        if (point.getDistance() <= 0.01f) touching = true;
        return 0;
    }
};

// The world is built from the addresses of the four members before it, so they must stay declared
// ahead of it.
struct BareBulletArena {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // The height field shape reads this memory in place and keeps no copy, so the vector must not
    // be resized or replaced once the shape exists.
    std::vector<float> heights;
    std::unique_ptr<btHeightfieldTerrainShape> field;
    btCollisionObject ground;
    btSphereShape sphere{0.5f};
    std::vector<std::unique_ptr<btCollisionObject>> shots;
    std::vector<glm::vec3> headings;
    // Used in every step for ground heights and turns, so the arena must outlive this object.
    const Arena& layer;
    // Both lists are sorted and hold each pair with the lower address first, which is what makes
    // two steps comparable.
    std::vector<std::pair<const void*, const void*>> touching, before;
    size_t changes = 0;

    explicit BareBulletArena(const Arena& layer) : layer(layer) {
        const TerrainCollider& t = *layer.ground;
        const int res = t.sampleResolution();
        heights = t.heightSamples();
        const auto [lo, hi] = std::minmax_element(heights.begin(), heights.end());
        field = std::make_unique<btHeightfieldTerrainShape>(res, res, heights.data(), *lo, *hi, 1, false);
        // The shape's grid has a spacing of 1 before scaling, so x and z are stretched to the cell
        // size, while y stays at 1 because the samples are already heights.
        field->setLocalScaling(btVector3(t.cellSizeX(), 1.0f, t.cellSizeZ()));
        // Takes the height ranges of blocks of cells from the samples as they are now; changed
        // samples would need another call.
        field->buildAccelerator();
        const glm::vec3 corner = t.transform().position();
        ground.setCollisionShape(field.get());
        // Bullet centres a height field on its box, vertically at the middle of the lowest and
        // highest sample, while the layer places it by its corner. With samples from 0.4 to 2.6
        // the origin goes 1.5 above the corner; at the corner's own height the ground would lie
        // 1.5 too low.
        ground.setWorldTransform(btTransform(
            btQuaternion::getIdentity(), btVector3(corner.x + 0.5f * t.size.x, corner.y + 0.5f * (*lo + *hi),
                                                   corner.z + 0.5f * t.size.z)));
        world.addCollisionObject(&ground);
        for (size_t i = 0; i < layer.triggers.size(); ++i) {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(&sphere);
            o->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
            o->setActivationState(DISABLE_DEACTIVATION);
            const glm::vec3 p = layer.triggers[i]->position();
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
            // Moved by code, and meeting the ground and each other.
            world.addCollisionObject(o.get(), btBroadphaseProxy::KinematicFilter,
                                     btBroadphaseProxy::AllFilter);
            shots.push_back(std::move(o));
            headings.push_back(layer.headings[i]);
        }
    }

    void step() {
        for (size_t i = 0; i < shots.size(); ++i) {
            btTransform& t = shots[i]->getWorldTransform();
            glm::vec3 p = glm::vec3(t.getOrigin().x(), t.getOrigin().y(), t.getOrigin().z()) + headings[i];
            p.y = layer.ground->heightAt(p.x, p.z) + 1.0f;
            t.setOrigin(btVector3(p.x, p.y, p.z));
            layer.bounce(p, headings[i]);
        }
        // Zero substeps makes Bullet take one step of exactly the given time, with no remainder
        // carried over. It also refreshes the broadphase, so the pairs read below belong to the
        // new positions.
        world.stepSimulation(kStep, 0, kStep);
        // Bullet makes no contacts for kinematic bodies: each broadphase pair is tested afresh, the
        // ground's only where some of its triangles lie in the body's box.
        std::swap(touching, before);
        // After the swap this holds the list from two steps ago; clearing it keeps its memory for
        // reuse.
        touching.clear();
        btOverlappingPairCache* cache = world.getPairCache();
        for (int i = 0; i < cache->getNumOverlappingPairs(); ++i) {
            const btBroadphasePair& pair = cache->getOverlappingPairArrayPtr()[i];
            auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
            auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
            if (a == &ground || b == &ground) {
                const btBroadphaseProxy* box = (a == &ground ? b : a)->getBroadphaseHandle();
                const btVector3 origin = ground.getWorldTransform().getOrigin();
                AnyTriangle any;
                // The shape expects the box in its own space. Subtracting the origin is enough
                // only because the ground is not rotated.
                field->processAllTriangles(&any, box->m_aabbMin - origin, box->m_aabbMax - origin);
                if (!any.found) continue;
            }
            Touching probe;
            world.contactPairTest(a, b, probe);
            if (probe.touching)
                touching.emplace_back(std::min<const void*>(a, b), std::max<const void*>(a, b));
        }
        std::sort(touching.begin(), touching.end());
        std::vector<std::pair<const void*, const void*>> changed;
        // Leaves the pairs present in just one of the two lists, so enters and exits both count:
        // from {A, B} to {B, C} adds 2. On the first step the earlier list is empty and each
        // touching pair counts as a change.
        std::set_symmetric_difference(touching.begin(), touching.end(), before.begin(), before.end(),
                                      std::back_inserter(changed));
        changes += changed.size();
    }
};

void BM_PhysicsStepBesideBareBullet(benchmark::State& state) {
    Arena arena(static_cast<int>(state.range(0)), 0);
    BareBulletArena bare(arena);
    for (int i = 0; i < 5; ++i) bare.step();
    using Clock = std::chrono::steady_clock;
    constexpr int kSteps = 10;
    std::vector<double> layerUs, bareUs;
    // The two worlds take turns in blocks of ten steps, so a change in the machine's speed falls
    // on both. The time Google Benchmark itself reports covers both blocks, 20 steps, so the
    // counters hold the figures per step.
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kSteps; ++i) arena.step();
        const auto t1 = Clock::now();
        for (int i = 0; i < kSteps; ++i) bare.step();
        const auto t2 = Clock::now();
        layerUs.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count() / kSteps);
        bareUs.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count() / kSteps);
    }
    state.counters["layer_us"] = bench::median(layerUs);
    state.counters["bare_bullet_us"] = bench::median(bareUs);
    state.counters["bare_pair_changes"] = static_cast<double>(bare.changes);
    bench::record("physics_layer_step_us", bench::median(layerUs));
    bench::record("bare_bullet_step_us", bench::median(bareUs));
}
BENCHMARK(BM_PhysicsStepBesideBareBullet)->Arg(1000)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
}  // namespace vel
