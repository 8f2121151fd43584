// The frame loop's cost per component update against a plain loop of virtual calls over the same
// components. The engine's overhead should stay within 2x of the plain loop.
//  - BM_EngineFrameStep, BM_PlainVirtualLoop: each on its own, for their rates.
//  - BM_EngineStepBesidePlainLoop: the two in turn, frame after frame, over the same components, so
//    that both share every spell of a busy machine; the ratio main prints comes from this one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "Figures.h"
#include "platform/Engine.h"
#include "platform/ProgressStore.h"
#include "platform/ReflectionBuilder.h"

namespace vel {
namespace {

class Drifter : public Component {
    VEL_COMPONENT(Drifter)
  public:
    float x = 0.0f;
    void onUpdate() override { x += 0.5f * engine().time().deltaTime; }
};
VEL_REFLECT(Drifter) {}

struct Scene {
    ProgressStore store;
    Engine engine{EngineConfig{}, store};
    std::vector<Component*> components;
    explicit Scene(int count) {
        for (int i = 0; i < count; ++i)
            components.push_back(engine.createObject("d")->addComponent<Drifter>());
        engine.runFrame();  // first activations
    }
};

void plainLoop(const Scene& scene) {
    for (Component* c : scene.components) c->onUpdate();
    benchmark::ClobberMemory();
}

void BM_EngineFrameStep(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) scene.engine.runFrame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EngineFrameStep)->Arg(10000);

void BM_PlainVirtualLoop(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) plainLoop(scene);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainVirtualLoop)->Arg(10000);

void BM_EngineStepBesidePlainLoop(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    std::vector<double> engine, plain;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        scene.engine.runFrame();
        const auto t1 = std::chrono::steady_clock::now();
        plainLoop(scene);
        const auto t2 = std::chrono::steady_clock::now();
        engine.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count());
        plain.push_back(std::chrono::duration<double, std::nano>(t2 - t1).count());
    }
    state.counters["engine_step_ns"] = bench::median(engine);
    state.counters["plain_loop_ns"] = bench::median(plain);
    bench::record("engine_step_ns", bench::median(engine));
    bench::record("plain_virtual_ns", bench::median(plain));
}
BENCHMARK(BM_EngineStepBesidePlainLoop)->Arg(10000);

}  // namespace
}  // namespace vel
