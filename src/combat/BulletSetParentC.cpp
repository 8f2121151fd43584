/*
 * Attaches an attack to its shooter at start, then ends it by timer or at a wall. The start reads
 * both the hit effect and the shooter from the damage carrier, and the trigger handler later
 * spawns that stored effect.
 */
#include "combat/BulletSetParentC.h"

#include "combat/BulletStatusC.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ReflectionBuilder.h"
#include "platform/physics/Collider.h"

namespace vel {

VEL_REFLECT(BulletSetParentC) {
    r.field("duration", &BulletSetParentC::duration)
        .field("penetrate", &BulletSetParentC::penetrate)
        .field("setRotation", &BulletSetParentC::setRotation)
        .field("rotationSetTo", &BulletSetParentC::rotationSetTo);
}

void BulletSetParentC::onStart() {
    auto* carrier = getComponent<BulletStatusC>();
    if (carrier) hitEffect = carrier->hitEffect;
    if (setRotation) transform().setEulerAngles(rotationSetTo);

    Object* shooter = carrier ? carrier->shooter.get() : nullptr;
    if (shooter) {
        transform().setParent(&shooter->transform(), true);
        const glm::vec3 p = transform().position();
        // Only z comes from the shooter: an attack at (2, 1, 5) with its shooter at z 0 moves to
        // (2, 1, 0).
        transform().setPosition({p.x, p.y, shooter->transform().position().z});
    } else {
        // Never armed, or the attacker is already gone: the attack stays where it was spawned.
        Log::error("Attack '" + object().name() + "' has no armed BulletStatusC shooter to stick to");
    }
    // Reached with or without a shooter, so an unattached attack expires too.
    engine().destroy(&object(), duration);
}

void BulletSetParentC::onTriggerEnter(Collider& other) {
    if (penetrate || !other.object().compareTag("Wall") || object().destroyRequested()) return;
    if (hitEffect) engine().instantiate(*hitEffect, transform().position(), transform().rotation());
    engine().destroy(&object());
}

}  // namespace vel
