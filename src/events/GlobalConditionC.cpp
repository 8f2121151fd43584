#include "events/GlobalConditionC.h"

#include "platform/ReflectionBuilder.h"

namespace vel {

VEL_REFLECT(GlobalConditionC) {}

void GlobalConditionC::resetAll() {
    mainPlayer.reset();
    for (int& v : eventVar) v = 0;
    freezeAll = freezePlayer = interacting = freezeCam = false;
    playerId = 0;
}

}  // namespace vel
