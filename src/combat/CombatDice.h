#pragma once
// The whole-number draws of the combat model (damage ranges, spread, critical hits). One per
// engine, so a run can be seeded and a test can script the rolls.
//  - range(a, b) is uniform from a up to but not including b, and exactly a when a equals b.
//  - Reversed bounds (a > b) draw from b + 1 up to and including a, the mirror of the usual case.
#include <functional>
#include <random>

#include "platform/EngineSystem.h"

namespace vel {

class Engine;

class CombatDice : public EngineSystem {
  public:
    // The engine's dice, added on first use and seeded from the system's entropy.
    static CombatDice& of(Engine& engine);

    CombatDice();

    int range(int lo, int hi);
    void seed(unsigned value) { generator_.seed(value); }
    // Every draw comes from `source` (given the bounds) until it is cleared with an empty function.
    void setSource(std::function<int(int lo, int hi)> source) { source_ = std::move(source); }

  private:
    std::mt19937 generator_;
    std::function<int(int, int)> source_;
};

}  // namespace vel
