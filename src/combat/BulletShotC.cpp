/*
 * Connects a projectile's callbacks to the shared flight helpers: the start prepares it and
 * schedules its removal, each update flies it onward, and trigger contacts go to the wall check.
 * The same hitEffect is handed to all three helpers.
 */
#include "combat/BulletShotC.h"

#include "combat/Projectile.h"
#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"

namespace vel {

VEL_REFLECT(BulletShotC) {
    r.field("Speed", &BulletShotC::Speed)
        .field("relativeDirection", &BulletShotC::relativeDirection)
        .field("duration", &BulletShotC::duration)
        .field("shooterTag", &BulletShotC::shooterTag)
        .field("hitEffect", &BulletShotC::hitEffect);
}

void BulletShotC::onStart() {
    projectile::prepare(*this, hitEffect);
    engine().destroy(&object(), duration);
}

void BulletShotC::onUpdate() {
    projectile::fly(*this, relativeDirection, Speed, hitEffect);
}

void BulletShotC::onTriggerEnter(Collider& other) {
    projectile::stopAtWall(*this, other, hitEffect);
}

}  // namespace vel
