#pragma once
// The states of a monster's brain (AIsetC, AIsetAdvanceC). Scenes write them by name.
#include <utility>

namespace vel {

template <class E>
struct EnumNames;

enum class AIState : int {
    Moving = 0,   // chasing the target
    Pausing = 1,  // standing at the target, between attacks
    Idle = 2,
    Patrol = 3,  // a monster in this state does nothing
};

template <>
struct EnumNames<AIState> {
    static constexpr std::pair<AIState, const char*> list[] = {
        {AIState::Moving, "Moving"},
        {AIState::Pausing, "Pausing"},
        {AIState::Idle, "Idle"},
        {AIState::Patrol, "Patrol"},
    };
};

}  // namespace vel
