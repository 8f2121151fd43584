/*
 * Gives the shared monster brain a one-clip attack: cast, strike, recover, then measure the
 * distance again.
 */
#include "creatures/AIsetC.h"

#include "platform/ReflectionBuilder.h"

namespace vel {

VEL_REFLECT(AIsetC) {
    r.base<MonsterBrain>();
    r.field("movingAnimation", &AIsetC::movingAnimation).field("attackAnimation", &AIsetC::attackAnimation);
}

Routine AIsetC::Attack() {
    if (!beginAttack()) co_return;
    playAttackClip(attackAnimation);
    aimAttackPoint();
    co_await wait(attackCast);
    if (cancelAttack) {
        endAttack();
        co_return;
    }
    strike();
    co_await wait(attackDelay);
    // Must precede CheckDistance, whose new attack beginAttack would refuse while `freeze` is set.
    endAttack();
    CheckDistance();
}

}  // namespace vel
