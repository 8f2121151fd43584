#include "combat/Projectile.h"

#include "combat/BulletStatusC.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace vel::projectile {

void prepare(Component& mover, TemplateRef& hitEffect) {
    Object& o = mover.object();
    if (auto* carrier = o.getComponent<BulletStatusC>())
        hitEffect = carrier->hitEffect;
    else
        Log::error("Projectile '" + o.name() + "' has no BulletStatusC; it deals no damage and cannot blast");
    if (auto* body = o.getComponent<Rigidbody>())
        body->isKinematic = true;
    else
        Log::error("Projectile '" + o.name() +
                   "' has no Rigidbody; without one its trigger meets no wall or target");
}

void fly(Component& mover, glm::vec3 direction, float speed) {
    Transform& t = mover.transform();
    t.setPosition(t.position() + t.rotation() * direction * speed * mover.engine().time().deltaTime);
}

bool stopAtWall(Component& mover, Collider& other, const TemplateRef& hitEffect) {
    Object& o = mover.object();
    if (!other.object().compareTag("Wall") || o.destroyRequested()) return false;
    Engine& engine = mover.engine();
    Handle<Object> self(&o);
    if (hitEffect) engine.instantiate(*hitEffect, mover.transform().position(), mover.transform().rotation());
    if (auto* carrier = o.getComponent<BulletStatusC>())
        if (carrier->bombHitSetting.enable) carrier->ExplosionDamage();
    if (self) engine.destroy(self.get());
    return true;
}

}  // namespace vel::projectile
