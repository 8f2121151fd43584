#include "creatures/CreatureDice.h"

#include <cmath>
#include <memory>

#include "platform/Engine.h"

namespace vel {

CreatureDice& CreatureDice::of(Engine& engine) {
    if (CreatureDice* dice = engine.system<CreatureDice>()) return *dice;
    return engine.addSystem(std::make_unique<CreatureDice>());
}

CreatureDice::CreatureDice() : generator_(std::random_device{}()) {}

int CreatureDice::range(int lo, int hi) {
    if (hi <= lo) return lo;
    return std::uniform_int_distribution<int>(lo, hi - 1)(generator_);
}

float CreatureDice::range(float lo, float hi) {
    if (!(hi > lo)) return lo;
    // The distribution leaves its upper end out; one step past it lets hi itself come up.
    return std::uniform_real_distribution<float>(lo, std::nextafter(hi, INFINITY))(generator_);
}

}  // namespace vel
