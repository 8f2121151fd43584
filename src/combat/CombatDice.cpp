#include "combat/CombatDice.h"

#include <cstdint>
#include <memory>

#include "platform/Engine.h"

namespace vel {

CombatDice& CombatDice::of(Engine& engine) {
    if (CombatDice* dice = engine.system<CombatDice>()) return *dice;
    return engine.addSystem(std::make_unique<CombatDice>());
}

CombatDice::CombatDice() : generator_(std::random_device{}()) {}

int CombatDice::range(int lo, int hi) {
    if (source_) return source_(lo, hi);
    if (lo == hi) return lo;
    // Drawn in 64 bits: the span of two extreme ints does not fit in one.
    int64_t first = lo, last = static_cast<int64_t>(hi) - 1;
    if (lo > hi) first = static_cast<int64_t>(hi) + 1, last = lo;
    std::uniform_int_distribution<int64_t> draw(first, last);
    return static_cast<int>(draw(generator_));
}

}  // namespace vel
