/*
 * Each time its object is enabled, overwrites the time left on the registered GameTimer, or does
 * nothing when there is none.
 */
#include "level/LevelCountdown.h"

#include "level/GameTimer.h"
#include "platform/ReflectionBuilder.h"

namespace vel {

VEL_REFLECT(LevelCountdown) {
    r.field("minutes", &LevelCountdown::minutes).field("seconds", &LevelCountdown::seconds);
}

void LevelCountdown::onEnable() {
    if (GameTimer* timer = GameTimer::ins.get()) {
        timer->SetTimer(minutes);
        timer->SecondsGame = seconds;
    }
}

}  // namespace vel
