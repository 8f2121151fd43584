#pragma once
// The draws of the creatures: headings, waypoint picks, spawn points and spawn offsets. One per
// engine, so a run can be seeded and a wander replayed exactly.
//  - range(int lo, int hi) is uniform from lo up to but not including hi; exactly lo when hi <= lo.
//  - range(float lo, float hi) is uniform from lo to hi, both included.
#include <random>

#include "platform/EngineSystem.h"

namespace vel {

class Engine;

class CreatureDice : public EngineSystem {
  public:
    // The engine's dice, added on first use and seeded from the system's entropy.
    static CreatureDice& of(Engine& engine);

    CreatureDice();

    int range(int lo, int hi);
    float range(float lo, float hi);
    void seed(unsigned value) { generator_.seed(value); }

  private:
    std::mt19937 generator_;
};

}  // namespace vel
