/*
 * Puts a hovering phase before the shared projectile flight. The start prepares the projectile and
 * launches a routine; when its wait ends, it sets moving, which lets onUpdate fly. The wall check
 * does not look at that flag.
 */
#include "combat/DelayBulletMove.h"

#include "combat/Projectile.h"
#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"

namespace vel {

VEL_REFLECT(DelayBulletMove) {
    r.field("delay", &DelayBulletMove::delay)
        .field("speed", &DelayBulletMove::speed)
        .field("relativeDirection", &DelayBulletMove::relativeDirection)
        .field("duration", &DelayBulletMove::duration)
        .field("shooterTag", &DelayBulletMove::shooterTag)
        .field("hitEffect", &DelayBulletMove::hitEffect);
}

void DelayBulletMove::onStart() {
    projectile::prepare(*this, hitEffect);
    startRoutine(DelayTime());
}

Routine DelayBulletMove::DelayTime() {
    co_await wait(delay);
    moving = true;
    // The lifetime counts from here, so the defaults give 1 second of hovering plus 1 of flight.
    engine().destroy(&object(), duration);
}

void DelayBulletMove::onUpdate() {
    if (moving) projectile::fly(*this, relativeDirection, speed, hitEffect);
}

void DelayBulletMove::onTriggerEnter(Collider& other) {
    projectile::stopAtWall(*this, other, hitEffect);
}

}  // namespace vel
