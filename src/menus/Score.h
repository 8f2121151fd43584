#pragma once
// Adding to the player's total score. The total only grows: a bonus of 0 or less adds nothing,
// and the total stops at the largest int instead of wrapping round to a negative number.
#include <limits>

namespace vel {

inline int addScore(int total, int bonus) {
    if (bonus <= 0) return total;
    if (total > std::numeric_limits<int>::max() - bonus) return std::numeric_limits<int>::max();
    return total + bonus;
}

}  // namespace vel
