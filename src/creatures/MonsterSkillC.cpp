/*
 * Advances the timer by frame time once the warm-up has passed; the wrap drops any overshoot, so
 * rounds run slightly long.
 */
#include "creatures/MonsterSkillC.h"

#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"

namespace vel {

VEL_REFLECT(MonsterSkillC) {
    r.field("delay", &MonsterSkillC::delay);
}

void MonsterSkillC::onStart() {
    invoke([this] { started = true; }, kWarmUp);
}

void MonsterSkillC::onUpdate() {
    if (!started) return;
    wait += engine().time().deltaTime;
    if (wait >= delay) wait = 0.0f;
}

}  // namespace vel
