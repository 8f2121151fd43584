#include "platform/Random.h"

#include <cmath>
#include <cstdint>
#include <memory>

#include "platform/Engine.h"

namespace vel {

Random& Random::of(Engine& engine) {
    if (Random* random = engine.system<Random>()) return *random;
    return engine.addSystem(std::make_unique<Random>());
}

Random::Random() : generator_(kDefaultSeed) {}

int Random::range(int lo, int hi) {
    if (source_) return source_(lo, hi);
    if (lo == hi) return lo;
    // Drawn in 64 bits: the span of two extreme ints does not fit in one.
    int64_t first = lo, last = static_cast<int64_t>(hi) - 1;
    if (lo > hi) first = static_cast<int64_t>(hi) + 1, last = lo;
    std::uniform_int_distribution<int64_t> draw(first, last);
    return static_cast<int>(draw(generator_));
}

float Random::range(float lo, float hi) {
    if (!(hi > lo)) return lo;
    // The distribution leaves its upper end out; one step past it lets hi itself come up.
    return std::uniform_real_distribution<float>(lo, std::nextafter(hi, INFINITY))(generator_);
}

}  // namespace vel
