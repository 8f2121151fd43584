// The frame loop's cost per component update against a plain loop of virtual calls over the same
// components. The engine's overhead should stay within 2x of the plain loop.
#include <benchmark/benchmark.h>

#include <chrono>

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

void BM_EngineFrameStep(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) scene.engine.runFrame();
    bench::record("engine_step_ns",
                  std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
                      static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EngineFrameStep)->Arg(10000);

void BM_PlainVirtualLoop(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (Component* c : scene.components) c->onUpdate();
        benchmark::ClobberMemory();
    }
    bench::record("plain_virtual_ns",
                  std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
                      static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainVirtualLoop)->Arg(10000);

}  // namespace
}  // namespace vel
