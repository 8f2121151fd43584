/*
 * Moves projectiles along a straight path and ends them at a "Wall". prepare has to run first,
 * because it fetches the hit effect that is later passed to fly and stopAtWall. fly tests the path
 * of the frame before moving, and hands a wall it finds to stopAtWall.
 */
#include "combat/Projectile.h"

#include <glm/geometric.hpp>

#include "combat/BulletStatusC.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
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

namespace {

// The first "Wall" on the segment, looking past the solids in front of it (creatures, props).
bool wallOnPath(PhysicsWorld& physics, glm::vec3 from, glm::vec3 to, RaycastHit& wall) {
    // Bounds the casts in one frame: after eight solids that are not walls, the path counts as
    // free.
    constexpr int kMaxSolids = 8;
    constexpr float kStepPast = 1e-3f;
    for (int i = 0; i < kMaxSolids; ++i) {
        RaycastHit hit;
        if (!physics.linecast(from, to, hit, QueryTriggers::Collide)) return false;
        if (hit.object && hit.object->compareTag("Wall")) {
            wall = hit;
            return true;
        }
        const glm::vec3 along = to - from;
        const float left = glm::length(along);
        // Ends the search when the next start would reach the end of the path; this also keeps a
        // zero length out of the division below.
        if (hit.distance + kStepPast >= left) return false;
        // Restarts just beyond the last hit, so the same surface is not met again. With 10 units
        // left and a hit at 4, the start moves 4.001 units.
        from += along * ((hit.distance + kStepPast) / left);
    }
    return false;
}

}  // namespace

void fly(Component& mover, glm::vec3 direction, float speed, const TemplateRef& hitEffect) {
    Transform& t = mover.transform();
    const glm::vec3 from = t.position();
    const glm::vec3 to = from + t.rotation() * direction * speed * mover.engine().time().deltaTime;
    RaycastHit wall;
    if (from != to && wallOnPath(PhysicsWorld::of(mover.engine()), from, to, wall)) {
        // Moved before the stop, because stopAtWall spawns the hit effect at the projectile's
        // position.
        t.setPosition(wall.point);
        stopAtWall(mover, *wall.collider, hitEffect);
        return;
    }
    t.setPosition(to);
}

bool stopAtWall(Component& mover, Collider& other, const TemplateRef& hitEffect) {
    Object& o = mover.object();
    // The path test and a contact can both report a wall; the pending removal lets only the first
    // one act.
    if (!other.object().compareTag("Wall") || o.destroyRequested()) return false;
    Engine& engine = mover.engine();
    Handle<Object> self(&o);
    if (hitEffect) engine.instantiate(*hitEffect, mover.transform().position(), mover.transform().rotation());
    if (auto* carrier = o.getComponent<BulletStatusC>())
        if (carrier->bombHitSetting.enable) carrier->ExplosionDamage();
    // The handle is tested after the blast, so a projectile already gone by then is not destroyed
    // again.
    if (self) engine.destroy(self.get());
    return true;
}

}  // namespace vel::projectile
