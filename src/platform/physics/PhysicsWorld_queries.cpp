// Queries (rays, sphere overlaps), ignored pairs, and the sweeps behind CharacterMover.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/UprightCapsules.h"

namespace vel {

using physics::Proxy;

namespace {

// Limits the end point of a ray, so an infinite maxDistance still gives finite coordinates.
constexpr float kMaxRayLength = 100000.0f;

// Null for objects without a user pointer, such as the temporary probes built by the sphere
// queries.
Proxy* proxyOf(const btCollisionObject* co) {
    return static_cast<Proxy*>(co->getUserPointer());
}

bool isTerrain(const btCollisionObject* co) {
    Proxy* p = proxyOf(co);
    return p && p->kind == Proxy::Kind::Static && p->shapeDesc.type == ColliderShape::Type::Terrain;
}

bool isTriggerObject(const btCollisionObject* co) {
    return (co->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

// Keeps the closest hit and also the part of the object that was hit, which raycast needs to tell
// apart the colliders sharing one Bullet object.
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, bool triggers)
        : ClosestRayResultCallback(from, to), includeTriggers(triggers) {
        m_collisionFilterGroup = physics::kQuery;
        m_collisionFilterMask = physics::kAllGroups;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // The base class checks groups and masks. Objects without a proxy have no collider to
        // report, so they are refused before they could hide something behind them.
        if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
        auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return proxyOf(co) && (includeTriggers || !isTriggerObject(co));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound shape Bullet puts the child's index in m_triangleIndex; a plain shape has
        // no shape info and gives -1. Bullet reports hits no farther than the closest so far, so
        // the last value stored belongs to the final hit.
        part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    bool includeTriggers;
    int part = -1;
};

// Collects the colliders that touch a probe. One collider can be added several times, once for
// each contact point, so callers must remove duplicates or merely search the list.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const btCollisionObject* probe, bool triggers) : probe(probe), includeTriggers(triggers) {
        m_collisionFilterGroup = physics::kQuery;
        m_collisionFilterMask = physics::kAllGroups;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ContactResultCallback::needsCollision(proxy)) return false;
        auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Height fields are tested apart (PhysicsWorld_terrain.cpp): a wide sphere spans hundreds of
        // triangles.
        return proxyOf(co) && !isTerrain(co) && (includeTriggers || !isTriggerObject(co));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > 0.0f) return 0;  // closest-point tests report near misses too
        // The probe may come as either object, and the part index has to be taken from the other
        // one.
        bool firstIsProbe = w0->getCollisionObject() == probe;
        const btCollisionObject* other = firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
        if (Proxy* p = proxyOf(other))
            if (Collider* c = p->colliderAt(firstIsProbe ? index1 : index0)) found.push_back(c);
        return 0;
    }
    const btCollisionObject* probe;
    bool includeTriggers;
    std::vector<Collider*> found;
};

// The upright capsule of a collision object, when it is one (every mover's shape).
bool uprightCapsule(const btCollisionObject* co, physics::UprightCapsule& out) {
    const btCollisionShape* shape = co->getCollisionShape();
    if (!shape || shape->getShapeType() != CAPSULE_SHAPE_PROXYTYPE) return false;
    const auto* capsule = static_cast<const btCapsuleShape*>(shape);
    // Axis 1 is y; capsules along x or z go through Bullet's general tests.
    if (capsule->getUpAxis() != 1) return false;
    const btTransform& t = co->getWorldTransform();
    // The comparison is exact, so even a capsule turned about its own axis is refused and takes
    // the general route. The result is correct either way, only found differently.
    if (t.getBasis() != btMatrix3x3::getIdentity()) return false;
    out.centre = physics::toGlm(t.getOrigin());
    // Half the height of the cylindrical part, without the round caps; the capsule reaches half +
    // radius above its centre.
    out.half = capsule->getHalfHeight();
    out.radius = capsule->getRadius();
    return true;
}

// Closest hit of a mover's sweep; obstacles are picked beforehand (gatherSurroundings).
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), motion(to - from) {}
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // motion is in world space, so a normal given in the obstacle's space is rotated before
        // the two are compared.
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Surfaces the capsule is leaving do not stop it.
        if (n.dot(motion) >= 0.0f) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    btVector3 motion;
};

// Deepest overlap of a mover with one obstacle.
struct PushOutCallback : btCollisionWorld::ContactResultCallback {
    explicit PushOutCallback(const btCollisionObject* self) : self(self) {}
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        float depth = -cp.getDistance();
        // Only a deeper overlap replaces the stored one, so a single callback can be run over many
        // obstacles and end with the worst.
        if (depth <= deepest) return 0;
        deepest = depth;
        // The normal points from the second object towards the first.
        push = (w0->getCollisionObject() == self ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB) * depth;
        return 0;
    }
    const btCollisionObject* self;
    // Overlaps of 1e-4 or less are ignored, so moverPushOut stops instead of chasing rounding
    // errors. It is also the bar that its capsule and ground tests have to beat.
    float deepest = 1e-4f;
    btVector3 push{0, 0, 0};
};

}  // namespace

// ---------------------------------------------------------------- rays and overlaps

bool PhysicsWorldImpl::raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit& hit,
                               QueryTriggers triggers) const {
    // The direction may have any length; it is normalised here so that maxDistance and
    // hit.distance are in world units.
    float length =
        std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    // Written as a negated comparison so that a NaN maxDistance is refused along with zero and
    // negative ones. Whenever the method returns false, hit is left as the caller passed it.
    if (length <= 0.0f || !(maxDistance > 0.0f)) return false;
    float distance = std::min(maxDistance, kMaxRayLength);
    glm::vec3 to = origin + direction / length * distance;
    btVector3 from = physics::toBt(origin), end = physics::toBt(to);
    RayCallback cb(from, end, triggers == QueryTriggers::Collide);
    world_->rayTest(from, end, cb);
    if (!cb.hasHit()) return false;
    Proxy* p = proxyOf(cb.m_collisionObject);
    // part picks the collider within a shared object; -1 is passed on for a shape without parts.
    Collider* c = p ? p->colliderAt(cb.part) : nullptr;
    if (!c) return false;
    hit.collider = c;
    hit.object = &c->object();
    hit.rigidbody = c->attachedRigidbody();
    hit.point = physics::toGlm(cb.m_hitPointWorld);
    hit.normal = physics::toGlm(cb.m_hitNormalWorld.normalized());
    // The fraction is relative to the shortened ray: 0.25 on a ray limited to 40 is a distance of
    // 10.
    hit.distance = cb.m_closestHitFraction * distance;
    return true;
}

std::vector<Collider*> PhysicsWorldImpl::overlapSphere(glm::vec3 center, float radius,
                                                       QueryTriggers triggers) const {
    // A zero or negative radius becomes a tiny sphere for Bullet, so the query acts as a point
    // test. The terrain test below gets the radius as given.
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), physics::toBt(center)));
    OverlapCallback cb(&probe, triggers == QueryTriggers::Collide);
    world_->contactTest(&probe, cb);
    auto& found = cb.found;
    // OverlapCallback refuses height fields, so they are added here under the same trigger rule.
    for (Proxy* t : terrains_)
        if ((triggers == QueryTriggers::Collide || !t->trigger) && terrainTouchesSphere(*t, center, radius))
            found.push_back(t->collider);
    // Sorting by id makes the result independent of Bullet's visiting order and puts duplicates
    // side by side, as std::unique needs: ids 7, 3, 7 become 3, 7.
    std::sort(found.begin(), found.end(), [](Collider* a, Collider* b) { return a->id() < b->id(); });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    // found is a reference into the callback, so without the move the vector would be copied.
    return std::move(found);
}

// overlapSphere's tests, made against the one Bullet object carrying the collider.
bool PhysicsWorldImpl::touchesSphere(const Collider& collider, glm::vec3 center, float radius,
                                     QueryTriggers triggers) const {
    // A collider of another world, or one without a proxy, touches nothing here.
    const Proxy* p = collider.world_ == this ? collider.proxy_ : nullptr;
    if (!p || !p->inBulletWorld) return false;
    const bool withTriggers = triggers == QueryTriggers::Collide;
    if (p->kind == Proxy::Kind::Static && p->shapeDesc.type == ColliderShape::Type::Terrain)
        return (withTriggers || !p->trigger) && terrainTouchesSphere(*p, center, radius);
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), physics::toBt(center)));
    OverlapCallback cb(&probe, withTriggers);
    btBroadphaseProxy* handle = p->object->getBroadphaseHandle();
    // contactPairTest does not ask needsCollision itself, so group, mask and trigger rules are
    // applied by hand to match overlapSphere.
    if (!handle || !cb.needsCollision(handle)) return false;
    // The broadphase's box test that overlapSphere's candidates pass.
    btVector3 lo, hi;
    sphere.getAabb(probe.getWorldTransform(), lo, hi);
    if (!TestAabbAgainstAabb2(lo, hi, handle->m_aabbMin, handle->m_aabbMax)) return false;
    world_->contactPairTest(&probe, p->object.get(), cb);
    // The object may carry several colliders, and the sphere may touch only its neighbours, so
    // this collider must itself be in the list.
    return std::find(cb.found.begin(), cb.found.end(), &collider) != cb.found.end();
}

// ---------------------------------------------------------------- ignored pairs

namespace {
// The smaller id comes first, so (a, b) and (b, a) are one entry in ignored_.
std::pair<unsigned long long, unsigned long long> pairKey(const Collider& a, const Collider& b) {
    return a.id() < b.id() ? std::make_pair(a.id(), b.id()) : std::make_pair(b.id(), a.id());
}
}  // namespace

void PhysicsWorldImpl::ignoreCollision(Collider& a, Collider& b, bool ignore) {
    if (&a == &b) return;
    auto key = pairKey(a, b);
    // The wish is recorded by id even when a collider is not in a world. It reaches Bullet at once
    // only if both are; otherwise refreshIgnoresOf can apply it from the stored pairs.
    if (ignore)
        ignored_.insert(key);
    else
        ignored_.erase(key);
    if (a.world_ && b.world_) refreshIgnore(a, b, nullptr);
}

bool PhysicsWorldImpl::collisionIgnored(const Collider& a, const Collider& b) const {
    return ignored_.count(pairKey(a, b)) > 0;
}

// Bullet ignores per object pair; a body's object carries all its solids, so the pair is ignored while
// any of the colliders on the two objects are.
void PhysicsWorldImpl::refreshIgnore(Collider& a, Collider& b, const Collider* leaving) {
    // Both colliders must have a proxy with a Bullet object by now; callers see to it that they
    // are in a world.
    btCollisionObject* oa = a.proxy_->object.get();
    btCollisionObject* ob = b.proxy_->object.get();
    // Colliders of the same object are never tested against each other by Bullet, so there is no
    // flag to set.
    if (oa == ob) return;
    bool want = false;
    // The whole set is searched because another pair may keep the same two objects ignored. If
    // colliders 1 and 2 share a body and both ignore 9, lifting (1, 9) must leave the objects
    // ignored on account of (2, 9).
    for (auto& [lo, hi] : ignored_) {
        auto x = colliders_.find(lo), y = colliders_.find(hi);
        if (x == colliders_.end() || y == colliders_.end()) continue;
        // leaving may still be in colliders_ while it is being removed; its pairs must no longer
        // count.
        if (x->second == leaving || y->second == leaving) continue;
        btCollisionObject* px = x->second->proxy_->object.get();
        btCollisionObject* py = y->second->proxy_->object.get();
        if ((px == oa && py == ob) || (px == ob && py == oa)) {
            want = true;
            break;
        }
    }
    // checkCollideWith is false while the pair is ignored, so this returns when the flag is
    // already as wanted and the lists and manifolds need no change.
    if (want == !oa->checkCollideWith(ob)) return;
    // Each call changes the list of one object only, so both are set. noteBlocks and moverMeets
    // depend on this symmetry when they ask just the mover whether it ignores anyone.
    oa->setIgnoreCollisionCheck(ob, want);
    ob->setIgnoreCollisionCheck(oa, want);
    // Must come after both changes, since it reads the length of each object's ignore list.
    noteIgnores(*oa);
    noteIgnores(*ob);
    if (!want) return;
    // Forget what the two already touch, so nothing of it is solved or reported any more.
    btBroadphaseProxy* ha = oa->getBroadphaseHandle();
    btBroadphaseProxy* hb = ob->getBroadphaseHandle();
    if (!ha || !hb) return;
    // The pair may be missing when the two boxes do not overlap, and has no algorithm until Bullet
    // has first processed it; in both cases there are no manifolds to clear.
    if (btBroadphasePair* pair = world_->getPairCache()->findPair(ha, hb); pair && pair->m_algorithm) {
        btManifoldArray manifolds;
        pair->m_algorithm->getAllContactManifolds(manifolds);
        for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
    }
}

void PhysicsWorldImpl::refreshIgnoresOf(Collider& c, const Collider* leaving) {
    if (ignored_.empty()) return;
    std::vector<Collider*> partners;
    for (auto& [lo, hi] : ignored_) {
        // Gives the partner's id, or 0 when c is not in the pair, so 0 cannot serve as a collider
        // id. For collider 7, the pair (3, 7) gives 3 and (3, 5) gives 0.
        unsigned long long other = lo == c.id() ? hi : hi == c.id() ? lo : 0;
        if (!other) continue;
        // Partners outside the world have no Bullet object to set a flag on; their entry stays in
        // ignored_.
        if (auto it = colliders_.find(other); it != colliders_.end()) partners.push_back(it->second);
    }
    for (Collider* p : partners) refreshIgnore(c, *p, leaving);
}

// ---------------------------------------------------------------- character movers

void PhysicsWorldImpl::noteObstacle(const Proxy& p) {
    const auto handle = static_cast<size_t>(p.obstacleHandle);
    // Growing the array may move the notes, and Surroundings keeps pointers to them, so a gathered
    // Surroundings must not be used after an obstacle has been added.
    if (handle >= obstacleNotes_.size()) obstacleNotes_.resize(handle + 1);
    physics::ObstacleNote& n = obstacleNotes_[handle];
    n.object = p.object.get();
    n.proxy = &p;
    n.owner = p.owner;
    // The parent is cached together with the hierarchy revision it was read at. noteBlocks trusts
    // it only while that revision is current, so a reparented owner does not need a new note at
    // once.
    n.ownerParent = p.owner ? p.owner->parent() : nullptr;
    n.hierarchy = engine_.hierarchyRevision();
    n.kind = p.kind;
    n.trigger = isTriggerObject(n.object);
    if (p.kind == Proxy::Kind::Mover) {
        // A mover's capsule is upright and never turns.
        const auto& mover = static_cast<const CharacterMover&>(*p.collider);
        n.upright = true;
        // Uses the sizes the capsule was built with, which match the Bullet shape even if the
        // mover's settings have changed since.
        n.capsule = {physics::toGlm(n.object->getWorldTransform().getOrigin()), mover.builtHalf_,
                     mover.builtRadius_};
    } else {
        // The capsule is filled in only when this returns true, so n.capsule may be read only
        // after checking n.upright.
        n.upright = uprightCapsule(n.object, n.capsule);
    }
}

void PhysicsWorldImpl::noteIgnores(const btCollisionObject& co) {
    const Proxy* p = proxyOf(&co);
    // Saves the per-step tests a search of Bullet's ignore lists for movers that ignore nobody. It
    // has to be refreshed after every change to those lists.
    if (p && p->kind == Proxy::Kind::Mover && p->collider)
        static_cast<CharacterMover*>(p->collider)->ignoresSomeone_ = co.getNumObjectsWithoutCollision() > 0;
}

// Whether the noted obstacle stands in the mover's way: solid, not on the mover's own object or
// below it, not ignored. The mover's own data is at hand, the neighbour's is in its note.
bool PhysicsWorldImpl::noteBlocks(const CharacterMover& mover, const physics::ObstacleNote& n) const {
    const Proxy& self = *mover.proxy_;
    const Object& moverObject = mover.object();
    // The owner itself is checked here, so the walk below can start at its parent.
    if (n.proxy == &self || n.trigger || n.owner == &moverObject) return false;
    // Past the owner's parent the chain is the level's own objects, shared by the whole crowd.
    const Object* above = n.hierarchy == engine_.hierarchyRevision() ? n.ownerParent
                          : n.owner                                  ? n.owner->parent()
                                                                     : nullptr;
    for (const Object* o = above; o; o = o->parent())
        if (o == &moverObject) return false;
    // Pairs are ignored on both objects at once, so a mover that ignores nobody is ignored by nobody.
    if (!mover.ignoresSomeone_) return true;
    const btCollisionObject* me = self.object.get();
    return me->checkCollideWith(n.object) && n.object->checkCollideWith(me);
}

void PhysicsWorldImpl::gatherSurroundings(const CharacterMover& mover, glm::vec3 from, glm::vec3 delta,
                                          Surroundings& near) const {
    // Cleared before the proxy check, so a mover without a proxy gets an empty result and not that
    // of an earlier call.
    near.obstacles.clear();
    near.obstacleBounds.clear();
    near.notes.clear();
    near.ground.clear();
    Proxy* p = mover.proxy_;
    if (!p) return;
    // The capsule's box (it never turns), as Bullet's shape would give it.
    const btVector3 extent(mover.builtRadius_, mover.builtHalf_ + mover.builtRadius_, mover.builtRadius_);
    const btVector3 lo = physics::toBt(from) - extent, hi = physics::toBt(from) + extent;
    // Room for the step lift, the skin and a push out of what it overlaps.
    btScalar reach = std::max(mover.stepOffset, 0.0f) + std::max(mover.skinWidth, 0.0f) + 0.5f;
    btVector3 d = physics::toBt(delta);
    // The box grows only on the side the mover heads for, then by reach all round. Moving 2 along
    // x from -0.3..0.3 gives -0.3..2.3, and a reach of 0.8 makes it -1.1..3.1.
    btVector3 moveLo = lo + btVector3(std::min(d.x(), 0.0f), std::min(d.y(), 0.0f), std::min(d.z(), 0.0f));
    btVector3 moveHi = hi + btVector3(std::max(d.x(), 0.0f), std::max(d.y(), 0.0f), std::max(d.z(), 0.0f));
    moveLo -= btVector3(reach, reach, reach);
    moveHi += btVector3(reach, reach, reach);
    // The grid holds solids only, and no height fields.
    obstacles_.visit({physics::toGlm(moveLo), physics::toGlm(moveHi)},
                     [&](const void*, const physics::Bounds& bounds, int handle) {
                         // The handle given to the grid is the index noteObstacle stored the note
                         // under, so a note must be written before its obstacle can be visited.
                         const physics::ObstacleNote& n = obstacleNotes_[static_cast<size_t>(handle)];
                         if (!noteBlocks(mover, n)) return;
                         // obstacles, obstacleBounds and notes are parallel: sweepMover reads the
                         // bounds and the note of an obstacle with one index, so all three must be
                         // filled together.
                         near.obstacles.push_back(n.object);
                         near.obstacleBounds.push_back(bounds);
                         near.notes.push_back(&n);
                     });
    gatherGround(mover, physics::toGlm(moveLo), physics::toGlm(moveHi), near);
}

PhysicsWorldImpl::Sweep PhysicsWorldImpl::sweepMover(const CharacterMover& mover, glm::vec3 from,
                                                     glm::vec3 motion, const Surroundings& near) const {
    Sweep result;
    Proxy* p = mover.proxy_;
    if (!p) return result;
    btVector3 a = physics::toBt(from), b = physics::toBt(from + motion);
    auto* capsule = static_cast<const btConvexShape*>(p->shape.get());
    btTransform fromT(btQuaternion::getIdentity(), a), toT(btQuaternion::getIdentity(), b);
    if (!near.obstacles.empty()) {
        // One callback serves all obstacles of the general sweep, so its fraction shrinks as
        // nearer hits are found. Capsule hits are kept apart in result and the two are compared
        // after the loop.
        SweepCallback cb(a, b);
        const physics::UprightCapsule self{from, mover.builtHalf_, mover.builtRadius_};
        // The capsule's box at both ends of the motion (a mover's capsule never turns).
        const glm::vec3 extent(self.radius, self.half + self.radius, self.radius);
        // The obstacles were gathered for a box widened by reach; this tighter box, without the
        // slack, drops those the motion itself cannot meet.
        const physics::Bounds swept{glm::min(from, from + motion) - extent,
                                    glm::max(from, from + motion) + extent};
        for (size_t i = 0; i < near.obstacles.size(); ++i) {
            if (!physics::overlaps(swept, near.obstacleBounds[i])) continue;
            const physics::ObstacleNote& n = *near.notes[i];
            // Another mover: answered exactly, without the general convex sweep.
            if (n.upright) {
                float fraction = 0.0f;
                glm::vec3 normal;
                // As with any surface, one the capsule is leaving does not stop it.
                if (physics::sweepCapsules(self, motion, n.capsule, fraction, normal) &&
                    glm::dot(normal, motion) < 0.0f && (!result.hit || fraction < result.fraction)) {
                    result.hit = true;
                    result.fraction = fraction;
                    result.normal = normal;
                    result.mover = true;
                }
                continue;
            }
            // This call tests one object directly and applies no filter, which is why unwanted
            // obstacles have to be removed by gatherSurroundings. The last argument allows no
            // extra penetration.
            btCollisionWorld::objectQuerySingle(capsule, fromT, toT, n.object, n.object->getCollisionShape(),
                                                n.object->getWorldTransform(), cb, 0.0f);
        }
        // Takes the nearer of the two kinds of hit: a capsule at fraction 0.4 gives way to a wall
        // at 0.3. On a tie the capsule hit stays.
        if (cb.hasHit() && (!result.hit || cb.m_closestHitFraction < result.fraction)) {
            result.hit = true;
            result.fraction = cb.m_closestHitFraction;
            result.normal = physics::toGlm(cb.m_hitNormalWorld.normalized());
            result.mover = false;
        }
    }
    // Runs last and is handed the best obstacle hit so far. It is called even with no obstacles
    // near, because the ground is not among them.
    sweepGround(mover, from, motion, near, result);
    return result;
}

glm::vec3 PhysicsWorldImpl::moverPushOut(const CharacterMover& mover, glm::vec3 at,
                                         const Surroundings& near) const {
    Proxy* p = mover.proxy_;
    if (!p) return glm::vec3(0.0f);
    btCollisionObject* co = p->object.get();
    // contactPairTest reads the position from the Bullet object, so the mover's own object is
    // moved for each pass and must be put back before returning; the method is const and callers
    // expect no lasting change.
    btTransform saved = co->getWorldTransform();
    glm::vec3 total(0.0f);
    // Each pass resolves only the deepest overlap, then tests again from the new place. In a
    // corner the first pass may clear one wall and the second the other; four passes bound the
    // cost where pushes keep undoing each other, and some overlap may then remain.
    for (int pass = 0; pass < 4; ++pass) {
        co->setWorldTransform(btTransform(btQuaternion::getIdentity(), physics::toBt(at + total)));
        PushOutCallback cb(co);
        const physics::UprightCapsule self{at + total, mover.builtHalf_, mover.builtRadius_};
        for (const physics::ObstacleNote* n : near.notes) {
            float depth = 0.0f;
            glm::vec3 normal;
            // Both routes write to the same callback, so a general contact and a capsule overlap
            // compete by depth whatever their order in the list.
            if (!n->upright)
                world_->contactPairTest(co, n->object, cb);
            else if (physics::capsulesOverlap(self, n->capsule, depth, normal) && depth > cb.deepest)
                cb.deepest = depth, cb.push = physics::toBt(normal * depth);
        }
        glm::vec3 push = physics::toGlm(cb.push);
        glm::vec3 groundPush(0.0f);
        // The ground replaces the obstacle's push only when it is deeper; the two are not added
        // within one pass.
        if (groundPenetration(mover, at + total, near, groundPush) > cb.deepest) push = groundPush;
        // Nothing is deeper than the starting threshold, so further passes would find the same.
        if (push == glm::vec3(0.0f)) break;
        total += push;
    }
    co->setWorldTransform(saved);
    return total;
}

// True when no gathered obstacle is a body or a trigger proxy; movers count as staying put, and an
// empty list gives true.
bool PhysicsWorldImpl::obstaclesStayPut(const Surroundings& near) const {
    for (const physics::ObstacleNote* n : near.notes)
        if (n->kind != Proxy::Kind::Static && n->kind != Proxy::Kind::Mover) return false;
    return true;
}

// Applies the rules of noteBlocks to a single obstacle, reading its proxy directly and not its
// note. A change to what blocks a mover has to be made in both.
bool PhysicsWorldImpl::moverMeets(const CharacterMover& mover, const Proxy& obstacle) const {
    const Proxy* self = mover.proxy_;
    if (!self || &obstacle == self || isTriggerObject(obstacle.object.get())) return false;
    // Starts at the owner itself, so this one walk covers both the mover's own object and
    // everything below it.
    for (const Object* o = obstacle.owner; o; o = o->parent())
        if (o == &mover.object()) return false;
    if (!mover.ignoresSomeone_) return true;
    return self->object->checkCollideWith(obstacle.object.get()) &&
           obstacle.object->checkCollideWith(self->object.get());
}

// Brings the proxy in line with the mover's transform straight away; a mover without a proxy is
// left alone.
void PhysicsWorldImpl::placeMover(CharacterMover& mover) {
    Proxy* p = mover.proxy_;
    if (!p) return;
    // The scale stays as last seen, so the step still notices a change of scale and rebuilds the capsule.
    p->pose.position = mover.transform().position();
    p->pose.rotation = mover.transform().rotation();
    // Also what reportContacts reads as the mover's speed when it works out the relative velocity
    // of a collision.
    p->stepVelocity = mover.velocity();
    placeOwn(*p, mover, p->pose);
}

}  // namespace vel
