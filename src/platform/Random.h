#pragma once
// The engine's one source of chance: damage ranges, spread and critical hits, headings, waypoint
// picks, spawn points and spawn offsets. One per engine, so a run can be seeded and a wander or
// a fight replayed exactly, and a test can script the whole-number rolls.
//  - range(int lo, int hi) is uniform from lo up to but not including hi, and exactly lo when lo
//    equals hi. Reversed bounds (lo > hi) draw from hi + 1 up to and including lo, the mirror.
//  - range(float lo, float hi) is uniform from lo to hi, both included; exactly lo unless hi > lo.
//  - A scripted source answers whole-number draws only; float draws keep coming from the seed.
#include <functional>
#include <random>

#include "platform/EngineSystem.h"

namespace vel {

class Engine;

class Random : public EngineSystem {
  public:
    // The engine's source, added on first use. It starts from a fixed seed, so tests and bots
    // replay exactly; the game seeds it from the system's entropy when it starts.
    static Random& of(Engine& engine);
    static constexpr unsigned kDefaultSeed = 20261222u;

    Random();

    int range(int lo, int hi);
    float range(float lo, float hi);
    void seed(unsigned value) { generator_.seed(value); }
    // Every whole-number draw comes from `source` (given the bounds) until it is cleared with an
    // empty function.
    void setSource(std::function<int(int lo, int hi)> source) { source_ = std::move(source); }

  private:
    std::mt19937 generator_;
    std::function<int(int, int)> source_;
};

}  // namespace vel
