// The physics world: Bullet set-up, colliders and bodies joining and leaving, and the fixed step.
// Contacts are in PhysicsWorld_contacts.cpp, queries and mover sweeps in PhysicsWorld_queries.cpp,
// shape building in PhysicsWorld_shapes.cpp.
#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <glm/vector_relational.hpp>

#include "platform/Engine.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/PhysicsWorld_shapes.h"
#include "platform/physics/Rigidbody.h"

namespace vel {

using physics::Pose;
using physics::Proxy;

// ---------------------------------------------------------------- small pieces

namespace physics {

btVector3 toBt(glm::vec3 v) {
    return btVector3(v.x, v.y, v.z);
}
btQuaternion toBt(glm::quat q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
glm::vec3 toGlm(const btVector3& v) {
    return glm::vec3(v.x(), v.y(), v.z());
}
// glm's constructor takes w first, while Bullet's takes it last.
glm::quat toGlm(const btQuaternion& q) {
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}

// A pair needs each side's group in the other's mask, so leaving a group out on one side is enough
// to stop it. Moving solids leave out static solids and each other: Bullet makes no pairs between
// a mover and a wall or between two movers, and movers find those through their own sweeps.
int maskFor(int group) {
    switch (group) {
        case kStaticSolid:
            return kDynamic | kMovingTrigger | kQuery;
        case kStaticTrigger:
            return kDynamic | kMovingSolid | kMovingTrigger | kQuery;
        case kMovingSolid:
            return kDynamic | kStaticTrigger | kMovingTrigger | kQuery;
        default:
            return kAllGroups;
    }
}

Part::Part() = default;
Part::Part(Part&&) noexcept = default;
Part& Part::operator=(Part&&) noexcept = default;
Part::~Part() = default;

Proxy::Proxy() = default;
Proxy::~Proxy() = default;

// For a body, `part` is the child index in its compound, which rebuildBody keeps equal to the
// index in parts. An index out of range, such as -1, falls back to the first solid. The other
// kinds carry a single collider and ignore `part`.
Collider* Proxy::colliderAt(int part) const {
    if (kind != Kind::Body) return collider;
    if (parts.empty()) return nullptr;
    if (part < 0 || part >= static_cast<int>(parts.size())) part = 0;
    return parts[part].collider;
}

}  // namespace physics

namespace {

// Broadphase filter: the group masks, and never two Bullet objects of one owner (a body's trigger and
// its own solids, a mover and a trigger on its object).
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
        if (!(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) return false;
        // An object without a proxy has a null user pointer and passes the owner test, so the
        // masks alone decide for it.
        auto* a = static_cast<Proxy*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
        auto* b = static_cast<Proxy*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
        return !(a && b && a->owner == b->owner);
    }
};

// Triggers never push, so their pairs skip Bullet's narrowphase; the contact report tests them itself.
void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if ((a->getCollisionFlags() | b->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// A sleeping body does not notice that a static under it has moved or gone, so whatever dynamic
// object the bounds test finds is woken.
struct WakeCallback : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        auto* co = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!co->isStaticOrKinematicObject()) co->activate(true);
        return true;
    }
};

Pose colliderPose(const Collider& c) {
    const Transform& t = c.transform();
    return Pose{t.position(), t.rotation(), t.lossyScale()};
}

bool isMover(const Collider& c) {
    return dynamic_cast<const CharacterMover*>(&c) != nullptr;
}

// The nearest body in the world on the collider's object or above it.
Rigidbody* nearestBody(const Collider& c) {
    // Asks for a body in the world, not merely an enabled one as Collider::attachedRigidbody does,
    // because addCollider uses the body's proxy right away.
    for (const Object* o = &c.object(); o; o = o->parent())
        for (Rigidbody* r : o->getComponents<Rigidbody>())
            if (r->inWorld()) return r;
    return nullptr;
}

btRigidBody* rigid(Proxy& p) {
    return static_cast<btRigidBody*>(p.object.get());
}

// Bullet damps by (1 - d)^dt per step; this makes a step shrink the velocity by 1 / (1 + drag * dt).
float bulletDamping(float drag, float dt) {
    if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
    // With drag 1 and dt 0.02 a step should keep 1 / 1.02 = 0.980 of the velocity. Raised to the
    // power 50 that is about 0.372, so the damping is 0.628, and Bullet's 0.372^0.02 gives 0.980
    // again.
    float perStep = 1.0f / (1.0f + drag * dt);
    return std::clamp(1.0f - std::pow(perStep, 1.0f / dt), 0.0f, 1.0f);
}

}  // namespace

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld& PhysicsWorld::of(Engine& engine) {
    if (auto* w = engine.system<PhysicsWorld>()) return *w;
    return engine.addSystem(std::make_unique<PhysicsWorld>(engine));
}

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<PhysicsWorldImpl>(engine)) {}
PhysicsWorld::~PhysicsWorld() = default;

glm::vec3 PhysicsWorld::gravity() const {
    return impl_->gravity();
}
void PhysicsWorld::setGravity(glm::vec3 g) {
    impl_->setGravity(g);
}

bool PhysicsWorld::raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit& hit,
                           QueryTriggers triggers) const {
    return impl_->raycast(origin, direction, maxDistance, hit, triggers);
}

bool PhysicsWorld::linecast(glm::vec3 from, glm::vec3 to, RaycastHit& hit, QueryTriggers triggers) const {
    glm::vec3 d = to - from;
    float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // Two equal points have no direction, and dividing by the zero length would make the ray NaN.
    if (length <= 0.0f) return false;
    return impl_->raycast(from, d / length, length, hit, triggers);
}

std::vector<Collider*> PhysicsWorld::overlapSphere(glm::vec3 center, float radius,
                                                   QueryTriggers triggers) const {
    return impl_->overlapSphere(center, radius, triggers);
}

bool PhysicsWorld::touchesSphere(const Collider& collider, glm::vec3 center, float radius,
                                 QueryTriggers triggers) const {
    return impl_->touchesSphere(collider, center, radius, triggers);
}

void PhysicsWorld::ignoreCollision(Collider& a, Collider& b, bool ignore) {
    impl_->ignoreCollision(a, b, ignore);
}
bool PhysicsWorld::collisionIgnored(const Collider& a, const Collider& b) const {
    return impl_->collisionIgnored(a, b);
}
int PhysicsWorld::colliderCount() const {
    return impl_->colliderCount();
}
void PhysicsWorld::physicsStep(float fixedDeltaTime) {
    impl_->step(fixedDeltaTime);
}
void PhysicsWorld::objectDestroyed(Object& object) {
    impl_->forgetObject(object);
}

// ---------------------------------------------------------------- set-up

PhysicsWorldImpl::PhysicsWorldImpl(Engine& engine) : engine_(engine) {
    // Bullet's world keeps plain pointers to the configuration, dispatcher, broadphase, solver and
    // filter. They must outlive it, which is why the destructor resets world_ before the members
    // go.
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    dispatcher_->setNearCallback(&nearCallback);
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get());
    world_->setGravity(btVector3(0.0f, -9.81f, 0.0f));
    // Static colliders sleep and are refreshed by hand when they move.
    world_->setForceUpdateAllAabbs(false);
    filter_ = std::make_unique<PairFilter>();
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    // Damping depends on the step length, so bodies that join before the first step use the
    // engine's fixed step until step() records the real one.
    lastStep_ = engine.time().fixedDeltaTime;
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
    // The engine may tear its systems down before its objects: let go of every component first.
    for (auto& p : proxies_) {
        // Clears the collider's pointers into this world, so that a collider destroyed later finds
        // world_ null and does not call back.
        if (p->collider) detach(*p->collider);
        for (auto& part : p->parts) detach(*part.collider);
        if (p->kind == Proxy::Kind::Body && p->body) {
            p->body->world_ = nullptr;
            p->body->proxy_ = nullptr;
        }
        removeFromBullet(*p);
    }
    proxies_.clear();
    world_.reset();
}

glm::vec3 PhysicsWorldImpl::gravity() const {
    return physics::toGlm(world_->getGravity());
}

void PhysicsWorldImpl::setGravity(glm::vec3 g) {
    world_->setGravity(physics::toBt(g));
    // Bullet passes a new world gravity to active bodies only. Sleeping ones get it here and are
    // woken, so that a body at rest reacts to the change. Bodies that opted out of gravity keep
    // their zero.
    for (auto& p : proxies_)
        if (p->kind == Proxy::Kind::Body && p->inBulletWorld) {
            btRigidBody* rb = rigid(*p);
            if (!(rb->getFlags() & BT_DISABLE_WORLD_GRAVITY)) rb->setGravity(physics::toBt(g));
            rb->activate(true);
        }
}

// ---------------------------------------------------------------- proxies

Proxy& PhysicsWorldImpl::newProxy(Proxy::Kind kind) {
    auto p = std::make_unique<Proxy>();
    p->kind = kind;
    // The proxy knows its own index, which lets deleteProxy drop it without a search. Proxies are
    // held by pointer, so a reference to one stays valid while the vector grows or is reordered.
    p->slot = proxies_.size();
    proxies_.push_back(std::move(p));
    return *proxies_.back();
}

// Does not clear the pointers that colliders or a body hold to this proxy. Callers do that first,
// through detach or by hand, because p is destroyed on the last line.
void PhysicsWorldImpl::deleteProxy(Proxy& p) {
    removeFromBullet(p);
    terrains_.erase(std::remove(terrains_.begin(), terrains_.end(), &p), terrains_.end());
    // Nothing may keep pointing at this Bullet object once it is gone.
    btCollisionObject* co = p.object.get();
    // Bullet stores an ignored pair on both objects. Clearing both directions also shortens the
    // list being tested, so taking index 0 each time reaches every partner and then ends.
    while (co->getNumObjectsWithoutCollision() > 0) {
        auto* other = const_cast<btCollisionObject*>(co->getObjectWithoutCollision(0));
        other->setIgnoreCollisionCheck(co, false);
        co->setIgnoreCollisionCheck(other, false);
        noteIgnores(*other);
    }
    noteIgnores(*co);
    size_t slot = p.slot;
    // The last proxy takes the freed place: of slots 0, 1, 2, deleting 0 moves the proxy from 2 to
    // 0 and corrects its slot. The order of proxies_ is therefore not kept.
    if (slot + 1 != proxies_.size()) {
        std::swap(proxies_[slot], proxies_.back());
        proxies_[slot]->slot = slot;
    }
    proxies_.pop_back();
}

void PhysicsWorldImpl::addToBullet(Proxy& p) {
    if (p.inBulletWorld) return;
    if (p.kind == Proxy::Kind::Body)
        world_->addRigidBody(rigid(p), p.group, p.mask);
    else
        world_->addCollisionObject(p.object.get(), p.group, p.mask);
    // Set before trackObstacle, which refuses a proxy that is not in Bullet's world. The call also
    // has to follow the join, since the bounds it reads exist only from then on.
    p.inBulletWorld = true;
    trackObstacle(p);
}

void PhysicsWorldImpl::removeFromBullet(Proxy& p) {
    if (!p.inBulletWorld) return;
    untrackObstacle(p);
    // Bodies resting on a static that goes away would otherwise sleep on in mid-air. This runs
    // before the removal, while the object still has its place.
    if (p.kind == Proxy::Kind::Static) wakeAround(p);
    if (p.kind == Proxy::Kind::Body)
        world_->removeRigidBody(rigid(p));
    else
        world_->removeCollisionObject(p.object.get());
    p.inBulletWorld = false;
}

void PhysicsWorldImpl::wakeAround(Proxy& p) {
    btVector3 lo, hi;
    p.object->getCollisionShape()->getAabb(p.object->getWorldTransform(), lo, hi);
    WakeCallback wake;
    broadphase_->aabbTest(lo, hi, wake);
}

namespace {

// Solids that may stand in a mover's way; height fields are swept apart (PhysicsWorld_terrain.cpp).
bool mayBlockMovers(const Proxy& p) {
    return p.inBulletWorld && (p.group & physics::kSolidGroups) &&
           p.shapeDesc.type != ColliderShape::Type::Terrain;
}

physics::Bounds bulletBounds(const btCollisionObject& co) {
    const btBroadphaseProxy* bp = co.getBroadphaseHandle();
    return {physics::toGlm(bp->m_aabbMin), physics::toGlm(bp->m_aabbMax)};
}

// The bounds of an upright capsule that never turns, as Bullet would compute them: its extent about
// its centre, grown by the contact threshold.
physics::Bounds uprightBounds(glm::vec3 centre, float half, float radius) {
    const float r = radius + gContactBreakingThreshold;
    // `half` covers the straight part without the caps, so the radius is added on top: half 0.5
    // and radius 0.5 reach 1.0 up and down, plus the threshold.
    const glm::vec3 extent(r, half + r, r);
    return {centre - extent, centre + extent};
}

// A mover's bounds as Bullet would compute them.
physics::Bounds moverBounds(const btCollisionObject& co) {
    const btCollisionShape* shape = co.getCollisionShape();
    if (shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE &&
        static_cast<const btCapsuleShape*>(shape)->getUpAxis() == 1) {
        const auto* capsule = static_cast<const btCapsuleShape*>(shape);
        return uprightBounds(physics::toGlm(co.getWorldTransform().getOrigin()), capsule->getHalfHeight(),
                             capsule->getRadius());
    }
    btVector3 lo, hi;
    shape->getAabb(co.getWorldTransform(), lo, hi);
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                              gContactBreakingThreshold);
    return {physics::toGlm(lo - threshold), physics::toGlm(hi + threshold)};
}

// How far Bullet's bounds of a mover reach beyond its capsule. Bullet's tree is then touched only when
// a mover has walked this far, not on every move; Bullet's own tests are exact within the bounds.
constexpr float kMoverBoundsSlack = 0.25f;

}  // namespace

// Brings the grid in line with the proxy's present state: adds an entry, moves it, or drops it
// when the proxy may no longer block movers. A negative handle means there is no entry, so it can
// be called at any time, repeatedly.
void PhysicsWorldImpl::trackObstacle(Proxy& p) {
    if (!mayBlockMovers(p)) {
        untrackObstacle(p);
        return;
    }
    // A mover is measured from its capsule, because the bounds Bullet holds for it may include
    // kMoverBoundsSlack and would make it look fatter to other movers.
    const physics::Bounds b = p.kind == Proxy::Kind::Mover ? moverBounds(*p.object) : bulletBounds(*p.object);
    if (p.obstacleHandle < 0)
        p.obstacleHandle = obstacles_.add(&p, b);
    else
        obstacles_.move(p.obstacleHandle, b);
    noteObstacle(p);
}

void PhysicsWorldImpl::untrackObstacle(Proxy& p) {
    if (p.obstacleHandle < 0) return;
    obstacles_.remove(p.obstacleHandle);
    p.obstacleHandle = -1;
}

void PhysicsWorldImpl::placeMoverBounds(Proxy& p) {
    btBroadphaseProxy* bp = p.object->getBroadphaseHandle();
    // Not yet in Bullet or not yet in the grid: there is nothing to move, so trackObstacle works
    // out whether an entry is due.
    if (!bp || p.obstacleHandle < 0) {
        trackObstacle(p);
        return;
    }
    // The capsule's size from the mover, beside the move that placed it, not from the Bullet shape.
    const auto& mover = static_cast<const CharacterMover&>(*p.collider);
    const physics::Bounds tight = uprightBounds(physics::toGlm(p.object->getWorldTransform().getOrigin()),
                                                mover.builtHalf_, mover.builtRadius_);
    obstacles_.move(p.obstacleHandle, tight);
    noteObstacle(p);
    // The grid above gets the tight bounds on each placement, while Bullet's are replaced only
    // once the capsule pokes out of them. A mover whose bounds were last laid at x = 0 can walk to
    // x = 0.2 without touching the tree; at 0.3 it has passed the 0.25 of slack and gets new
    // bounds around it.
    const physics::Bounds held = bulletBounds(*p.object);
    if (glm::all(glm::greaterThanEqual(tight.lo, held.lo)) && glm::all(glm::lessThanEqual(tight.hi, held.hi)))
        return;
    const glm::vec3 slack(kMoverBoundsSlack);
    broadphase_->setAabb(bp, physics::toBt(tight.lo - slack), physics::toBt(tight.hi + slack),
                         dispatcher_.get());
}

// Needs p.pose set beforehand, since the scale comes from there. The description and centre stored
// here are what syncProxy and syncMover compare with to notice changed settings. It also fills
// p.offset, so placeOwn has to run afterwards.
void PhysicsWorldImpl::buildOwnShape(Proxy& p, Collider& c) {
    p.shapeDesc = c.shape();
    p.center = c.center;
    p.shape = physics::buildShape(p.shapeDesc, p.pose.scale, p.heights, p.offset);
    p.object->setCollisionShape(p.shape.get());
    if (p.kind == Proxy::Kind::Mover) {
        const auto* capsule = static_cast<const btCapsuleShape*>(p.shape.get());
        auto& mover = static_cast<CharacterMover&>(c);
        mover.builtHalf_ = capsule->getHalfHeight();
        mover.builtRadius_ = capsule->getRadius();
    }
}

// Terrains and movers stay upright whatever their object's rotation.
void PhysicsWorldImpl::placeOwn(Proxy& p, Collider& c, const Pose& pose) {
    bool upright = p.kind == Proxy::Kind::Mover || p.shapeDesc.type == ColliderShape::Type::Terrain;
    glm::quat rotation = upright ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f) : pose.rotation;
    // The centre is scaled, then turned, then added to the position: centre (0, 1, 0) at scale 2
    // lies 2 units along the object's own up axis, or straight up for an upright shape. The built
    // shape's offset is added unturned.
    glm::vec3 position = pose.position + rotation * (c.center * pose.scale) + p.offset;
    btTransform t(physics::toBt(rotation), physics::toBt(position));
    p.object->setWorldTransform(t);
    p.object->setInterpolationWorldTransform(t);
    // CharacterMover::move compares this counter with the one it remembered. A change makes it
    // test again for overlaps instead of trusting that it still stands clear.
    if (p.kind == Proxy::Kind::Static) ++staticRevision_;
    // Bullet refreshes the bounds of active objects itself when it steps; sleeping statics and movers
    // (queried between steps) are refreshed here.
    if (!p.inBulletWorld) return;
    if (p.kind == Proxy::Kind::Mover) {
        placeMoverBounds(p);
    } else if (p.kind == Proxy::Kind::Static) {
        // Bullet's bounds are refreshed first because trackObstacle copies them into the grid.
        world_->updateSingleAabb(p.object.get());
        trackObstacle(p);
    }
}

Pose PhysicsWorldImpl::partPose(const Rigidbody& body, const Collider& c) const {
    // On the body's own object the relative place is exactly nothing. Computing it could leave
    // rounding errors that vary as the body turns, and a part pose that differs makes syncProxy
    // rebuild the whole body.
    if (&c.object() == &body.object())
        return Pose{glm::vec3(0.0f), glm::quat(1, 0, 0, 0), c.transform().lossyScale()};
    const Transform& bt = body.transform();
    const Transform& ct = c.transform();
    glm::quat inv = glm::inverse(bt.rotation());
    // The collider's place as seen from the body: a body at (5, 0, 0), unturned, with a collider
    // at (5, 1, 0) gives (0, 1, 0). The distance stays in world units because the body's own scale
    // is not divided out; the body's pose is kept at scale 1 to match.
    return Pose{inv * (ct.position() - bt.position()), glm::normalize(inv * ct.rotation()), ct.lossyScale()};
}

// ---------------------------------------------------------------- membership

void PhysicsWorldImpl::addCollider(Collider& c) {
    if (c.world_) return;
    ++staticRevision_;
    bool mover = isMover(c);
    ColliderShape shape = c.shape();
    // Movers and terrains stand for themselves even below a Rigidbody. Anything else is bound to
    // the nearest body already in the world, and if there is none it is static.
    Rigidbody* body = (mover || shape.type == ColliderShape::Type::Terrain) ? nullptr : nearestBody(c);
    c.world_ = this;
    c.generation_ = nextGeneration_++;
    c.body_ = body;
    colliders_[c.id()] = &c;

    // A solid with a body becomes a child of that body's compound and shares its proxy. A body's
    // trigger, a mover and a static collider each get a proxy and a Bullet object of their own.
    if (body && !c.isTrigger) {
        Proxy& bp = *body->proxy_;
        physics::Part part;
        part.collider = &c;
        bp.parts.push_back(std::move(part));
        c.proxy_ = &bp;
        rebuildBody(bp);
    } else {
        Proxy::Kind kind = mover ? Proxy::Kind::Mover : body ? Proxy::Kind::Trigger : Proxy::Kind::Static;
        Proxy& p = newProxy(kind);
        p.collider = &c;
        p.body = body;
        // A body's trigger takes the body's object as owner, the same as the body's own proxy, and
        // so PairFilter keeps the two from pairing.
        p.owner = body ? &body->object() : &c.object();
        if (mover) p.stepVelocity = static_cast<CharacterMover&>(c).velocity();
        // A mover stays solid even with isTrigger set.
        p.trigger = !mover && c.isTrigger;
        p.object = std::make_unique<btCollisionObject>();
        p.object->setUserPointer(&p);
        int flags = 0;
        if (kind == Proxy::Kind::Static) {
            flags = btCollisionObject::CF_STATIC_OBJECT;
            p.group = p.trigger ? physics::kStaticTrigger : physics::kStaticSolid;
        } else {
            flags = btCollisionObject::CF_KINEMATIC_OBJECT;
            p.group = p.trigger ? physics::kMovingTrigger : physics::kMovingSolid;
        }
        if (p.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        p.object->setCollisionFlags(flags);
        // Statics and movers are placed (and their bounds refreshed) by us, so Bullet may treat them
        // as asleep; body triggers are refreshed by Bullet as it steps.
        p.object->forceActivationState(kind == Proxy::Kind::Trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        p.mask = physics::maskFor(p.group);
        // The order counts: buildOwnShape reads the scale from p.pose, placeOwn needs the offset
        // that the build filled in, and Bullet takes the first bounds from the shape and transform
        // at the moment of joining.
        p.pose = colliderPose(c);
        buildOwnShape(p, c);
        placeOwn(p, c, p.pose);
        addToBullet(p);
        c.proxy_ = &p;
        // removeBody goes through this list to take the triggers' own proxies out together with
        // the body.
        if (body) body->proxy_->triggers.push_back(&c);
        if (shape.type == ColliderShape::Type::Terrain) terrains_.push_back(&p);
    }
    refreshIgnoresOf(c, nullptr);
}

// Cuts only the collider's side of the link. The proxy or the body part that still points at the
// collider is left for the caller to drop.
void PhysicsWorldImpl::detach(Collider& c) {
    colliders_.erase(c.id());
    c.world_ = nullptr;
    c.proxy_ = nullptr;
    c.body_ = nullptr;
    c.part_ = -1;
}

void PhysicsWorldImpl::removeCollider(Collider& c) {
    ++staticRevision_;
    if (!c.world_) return;
    Proxy& p = *c.proxy_;
    // A body's solid has no proxy of its own, so just its part goes and the compound is built
    // again without it. The remaining parts move up, and rebuildBody renumbers them.
    if (p.kind == Proxy::Kind::Body) {
        refreshIgnoresOf(c, &c);
        auto& parts = p.parts;
        parts.erase(
            std::remove_if(parts.begin(), parts.end(), [&](auto& part) { return part.collider == &c; }),
            parts.end());
        detach(c);
        rebuildBody(p);
        return;
    }
    if (p.kind == Proxy::Kind::Trigger && p.body && p.body->proxy_) {
        // Left on the list, the trigger would later be visited by removeBody with its proxy
        // already gone.
        auto& list = p.body->proxy_->triggers;
        list.erase(std::remove(list.begin(), list.end(), &c), list.end());
    }
    detach(c);
    deleteProxy(p);
}

void PhysicsWorldImpl::addBody(Rigidbody& b) {
    if (b.world_) return;
    Proxy& p = newProxy(Proxy::Kind::Body);
    p.body = &b;
    p.owner = &b.object();
    p.shape = std::make_unique<btEmptyShape>();
    // There is no motion state: syncProxy carries the object's transform into the body and
    // writeBack carries it out again.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, p.shape.get());
    p.object = std::make_unique<btRigidBody>(info);
    p.object->setUserPointer(&p);
    p.pose = Pose{b.transform().position(), b.transform().rotation(), glm::vec3(1.0f)};
    btTransform t(physics::toBt(p.pose.rotation), physics::toBt(p.pose.position));
    p.object->setWorldTransform(t);
    p.object->setInterpolationWorldTransform(t);
    b.world_ = this;
    b.proxy_ = &p;
    applySettings(p);
    // Hands over the velocities kept on the component, which include those removeBody saved when
    // the body last left. A kinematic body gets its velocity from how it is moved instead.
    if (!b.isKinematic) {
        rigid(p)->setLinearVelocity(physics::toBt(b.velocity_));
        rigid(p)->setAngularVelocity(physics::toBt(b.angularVelocity_));
    }
    // Colliders that were already in the world as static (or on a body further up) now move with this one.
    for (Collider* c : b.object().getComponentsInChildren<Collider>())
        if (c->world_ && c->body_ != &b && !isMover(*c) && c->shape().type != ColliderShape::Type::Terrain &&
            nearestBody(*c) == &b) {
            // Leaving and joining again makes addCollider choose the body anew. Colliders below a
            // nearer body were passed over above, since nearestBody finds that one for them.
            removeCollider(*c);
            addCollider(*c);
        }
}

void PhysicsWorldImpl::removeBody(Rigidbody& b, bool rehome) {
    if (!b.world_) return;
    Proxy& p = *b.proxy_;
    b.velocity_ = physics::toGlm(rigid(p)->getLinearVelocity());
    b.angularVelocity_ = physics::toGlm(rigid(p)->getAngularVelocity());
    std::vector<Collider*> released;
    for (auto& part : p.parts) released.push_back(part.collider);
    // Detached directly, since removeCollider would rebuild the compound once for each solid of a
    // body that is about to go.
    for (Collider* c : released) detach(*c);
    p.parts.clear();
    for (Collider* c : p.triggers) {
        // Read before detach, which sets the collider's proxy pointer to null.
        Proxy* own = c->proxy_;
        detach(*c);
        deleteProxy(*own);
        released.push_back(c);
    }
    p.triggers.clear();
    b.world_ = nullptr;
    b.proxy_ = nullptr;
    deleteProxy(p);
    if (!rehome) return;
    // By now b is out of the world, so addCollider attaches each released collider to a body
    // further up or makes it static. Those disabled or about to be destroyed stay out.
    for (Collider* c : released)
        if (c->isActiveAndEnabled() && c->object().activeInHierarchy() && !c->object().destroyRequested())
            addCollider(*c);
}

void PhysicsWorldImpl::forgetObject(Object& o) {
    // Components may already be marked destroyed here, so walk the raw list.
    for (auto& comp : o.components())
        if (auto* b = dynamic_cast<Rigidbody*>(comp.get())) removeBody(*b, false);
    // Solids and triggers that left with a body above have no world by now, and removeCollider
    // returns early for them. This catches the others, such as statics, movers and colliders bound
    // to a body further up.
    for (auto& comp : o.components())
        if (auto* c = dynamic_cast<Collider*>(comp.get())) removeCollider(*c);
}

void PhysicsWorldImpl::rebuildBody(Proxy& p) {
    // The body is out of Bullet while its shape is replaced; applySettings at the end puts it back
    // if it has anything to do there.
    if (p.inBulletWorld) removeFromBullet(p);
    Rigidbody& b = *p.body;
    std::unique_ptr<btCollisionShape> shape;
    if (p.parts.empty()) {
        shape = std::make_unique<btEmptyShape>();
    } else {
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(p.parts.size()));
        for (size_t i = 0; i < p.parts.size(); ++i) {
            physics::Part& part = p.parts[i];
            Collider& c = *part.collider;
            part.shape = c.shape();
            part.center = c.center;
            part.pose = partPose(b, c);
            std::vector<float> unusedHeights;
            glm::vec3 unusedOffset;
            part.btShape = physics::buildShape(part.shape, part.pose.scale, unusedHeights, unusedOffset);
            glm::vec3 at = part.pose.position + part.pose.rotation * (part.center * part.pose.scale);
            compound->addChildShape(btTransform(physics::toBt(part.pose.rotation), physics::toBt(at)),
                                    part.btShape.get());
            // Child i of the compound is parts[i], which is what colliderAt relies on to turn a
            // child index into a collider.
            c.part_ = static_cast<int>(i);
        }
        shape = std::move(compound);
    }
    // The object is switched to the new shape first, so it does not point at the old one when the
    // next line destroys that.
    p.object->setCollisionShape(shape.get());
    p.shape = std::move(shape);
    // applySettings stops early when nothing differs. It clamps mass to at least 1e-4, so -1 can
    // never match and the full update is sure to run.
    p.settings.mass = -1.0f;  // inertia and mask follow the new shape
    applySettings(p);
}

void PhysicsWorldImpl::applySettings(Proxy& p) {
    Rigidbody& b = *p.body;
    physics::BodySettings s;
    // Bullet reads a mass of zero as immovable, so a dynamic body is kept just above it.
    s.mass = std::max(b.mass, 1e-4f);
    s.drag = std::max(b.drag, 0.0f);
    s.angularDrag = std::max(b.angularDrag, 0.0f);
    s.useGravity = b.useGravity;
    s.isKinematic = b.isKinematic;
    s.constraints = static_cast<int>(b.constraints);
    // Damping is worked out from the step length, so a changed step has to count as a changed
    // setting even if drag stays the same.
    s.stepTime = lastStep_;
    if (s == p.settings) return;

    btRigidBody* rb = rigid(p);
    int group = s.isKinematic ? physics::kMovingSolid : physics::kDynamic;
    int mask = p.parts.empty() ? 0 : physics::maskFor(group);
    // A kinematic body without solids has nothing to do in Bullet (its triggers have objects of their own).
    bool wanted = !(s.isKinematic && p.parts.empty());
    // Bullet takes group and mask when the body joins, so a change of either, or of kinematic,
    // means out and in again. A new mass or drag is applied in place. p.settings, p.group and
    // p.mask still hold the old values here.
    bool readd =
        !p.inBulletWorld || s.isKinematic != p.settings.isKinematic || group != p.group || mask != p.mask;
    if (readd) removeFromBullet(p);

    int flags = rb->getCollisionFlags();
    if (s.isKinematic) {
        rb->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        rb->setMassProps(0.0f, btVector3(0, 0, 0));
        rb->setLinearVelocity(btVector3(0, 0, 0));
        rb->setAngularVelocity(btVector3(0, 0, 0));
        // Bullet refreshes the bounds of active objects only, so a kinematic body that fell asleep
        // would be moved without its bounds following.
        rb->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        rb->setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        btVector3 inertia(0, 0, 0);
        if (!p.parts.empty()) p.shape->calculateLocalInertia(s.mass, inertia);
        // Bullet marks a body static when its mass is set to zero and takes the mark off for a
        // real mass, so this also undoes what the kinematic branch left behind.
        rb->setMassProps(s.mass, inertia);
        // Bullet's activate() does not leave DISABLE_DEACTIVATION. Without the forced change a
        // body that was once kinematic could no longer fall asleep.
        if (p.settings.isKinematic || rb->getActivationState() == DISABLE_DEACTIVATION)
            rb->forceActivationState(ACTIVE_TAG);
        rb->activate(true);
    }
    rb->updateInertiaTensor();
    if (s.useGravity) {
        rb->setFlags(rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb->setGravity(world_->getGravity());
    } else {
        // Has to be set before addToBullet, because Bullet gives its world gravity to a dynamic
        // body that joins without this flag.
        rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb->setGravity(btVector3(0, 0, 0));
    }
    rb->setDamping(bulletDamping(s.drag, s.stepTime), bulletDamping(s.angularDrag, s.stepTime));
    int c = s.constraints;
    // A set bit freezes its axis with a factor of 0. Constraints 66, which is 2 + 64, give a
    // linear factor of (0, 1, 1) and an angular factor of (1, 1, 0): no movement along X and no
    // turning about Z.
    auto freeAxis = [c](int bit) { return (c & bit) ? 0.0f : 1.0f; };
    rb->setLinearFactor(btVector3(freeAxis(2), freeAxis(4), freeAxis(8)));
    rb->setAngularFactor(btVector3(freeAxis(16), freeAxis(32), freeAxis(64)));

    // Stored before addToBullet, which registers the body with p.group and p.mask.
    p.group = group;
    p.mask = mask;
    p.settings = s;
    if (readd && wanted) addToBullet(p);
}

// ---------------------------------------------------------------- the step

void PhysicsWorldImpl::syncProxy(Proxy& p, std::vector<Collider*>& rejoin) {
    if (p.kind == Proxy::Kind::Body) {
        applySettings(p);
        Rigidbody& b = *p.body;
        bool partsChanged = false;
        for (auto& part : p.parts) {
            Collider& c = *part.collider;
            if (c.isTrigger) {
                // A solid that became a trigger cannot be changed in place: it has to leave the
                // compound and get a Bullet object of its own, so it is queued for step().
                rejoin.push_back(&c);
                continue;
            }
            if (c.shape() != part.shape || c.center != part.center || partPose(b, c) != part.pose)
                partsChanged = true;
        }
        if (partsChanged) rebuildBody(p);
        Pose pose{b.transform().position(), b.transform().rotation(), glm::vec3(1.0f)};
        // p.pose is the place last exchanged with the transform, by this function or by writeBack,
        // so a difference means that something other than Bullet moved the object.
        if (pose != p.pose) {
            p.pose = pose;
            btRigidBody* rb = rigid(p);
            btTransform t(physics::toBt(pose.rotation), physics::toBt(pose.position));
            // A kinematic body gets its velocity from the move (Bullet compares with the interpolation
            // transform); a dynamic one is put there and keeps its velocity.
            rb->setWorldTransform(t);
            if (!p.settings.isKinematic) {
                rb->setInterpolationWorldTransform(t);
                rb->activate(true);
            }
        }
        return;
    }
    if (p.kind == Proxy::Kind::Mover) {
        syncMover(p);
        return;
    }
    Collider& c = *p.collider;
    // Turning a trigger solid or a static into a trigger changes its group, and with a body also
    // which proxy it belongs to, so it joins afresh.
    if (c.isTrigger != p.trigger) {
        rejoin.push_back(&c);
        return;
    }
    Pose pose = colliderPose(c);
    if (pose.scale != p.pose.scale || c.center != p.center || c.shape() != p.shapeDesc) {
        bool wasIn = p.inBulletWorld;
        // Out before the shape changes and in again afterwards, so that Bullet and the grid take
        // new bounds. For a static, leaving also wakes whatever rested on it.
        removeFromBullet(p);
        p.pose = pose;
        buildOwnShape(p, c);
        placeOwn(p, c, pose);
        if (wasIn) addToBullet(p);
        return;
    }
    if (pose != p.pose) {
        // wakeAround tests the bounds at the current transform, so it is called twice: here for
        // bodies at the old place, and after placeOwn for those the static now reaches.
        if (p.kind == Proxy::Kind::Static) wakeAround(p);
        p.pose = pose;
        placeOwn(p, c, pose);
        if (p.kind == Proxy::Kind::Static) wakeAround(p);
    }
}

// A mover places itself as it moves; the step catches what else may have changed since: its
// transform set directly, its capsule's settings. It reads the proxy, its object's placement and
// the one cache line of the mover that holds its capsule, and calls nothing virtual.
void PhysicsWorldImpl::syncMover(Proxy& p) {
    auto& mover = static_cast<CharacterMover&>(*p.collider);
    // A mover is never bound to a body, so addCollider made its own object the owner and this is
    // the mover's own transform.
    const Transform& t = p.owner->transform();
    const Pose pose{t.position(), t.rotation(), t.lossyScale()};
    if (pose.scale != p.pose.scale || mover.center != p.center ||
        mover.CharacterMover::shape() != p.shapeDesc) {
        const bool wasIn = p.inBulletWorld;
        removeFromBullet(p);
        p.pose = pose;
        buildOwnShape(p, mover);
        placeOwn(p, mover, pose);
        if (wasIn) addToBullet(p);
    } else if (pose != p.pose) {
        p.pose = pose;
        placeOwn(p, mover, pose);
    }
}

// A body Bullet moved: its transform takes the new place.
void PhysicsWorldImpl::writeBack(Proxy& p) {
    if (p.settings.isKinematic || !p.inBulletWorld) return;
    btRigidBody* rb = rigid(p);
    // A sleeping body has not moved, and skipping it leaves its transform untouched.
    if (!rb->isActive()) return;
    const btTransform& t = rb->getWorldTransform();
    Transform& tr = p.body->transform();
    tr.setPosition(physics::toGlm(t.getOrigin()));
    tr.setRotation(physics::toGlm(t.getRotation()));
    // Read back from the transform rather than copied from Bullet. If setting the transform rounds
    // a value, p.pose still matches it, and the next syncProxy does not take the difference for an
    // outside move and wake the body.
    p.pose = Pose{tr.position(), tr.rotation(), glm::vec3(1.0f)};
}

void PhysicsWorldImpl::keepStepVelocity(Proxy& p) {
    // Taken before stepSimulation, since the solver changes the velocities as it resolves
    // contacts.
    if (p.kind == Proxy::Kind::Body) p.stepVelocity = physics::toGlm(rigid(p)->getLinearVelocity());
}

void PhysicsWorldImpl::step(float dt) {
    if (dt <= 0.0f) return;
    // Recorded before the sync, so that applySettings already works out damping for this step's
    // length.
    lastStep_ = dt;
    // One pass over the proxies before Bullet's step and one after: in a crowd each pass costs a
    // trip to memory per proxy.
    std::vector<Collider*> rejoin;
    for (size_t i = 0; i < proxies_.size(); ++i) {
        syncProxy(*proxies_[i], rejoin);
        keepStepVelocity(*proxies_[i]);
    }
    // Done after the pass because leaving and joining delete, append and reorder proxies_ and
    // change the parts that syncProxy walks through.
    for (Collider* c : rejoin) {
        removeCollider(*c);
        addCollider(*c);
    }
    // Rejoining made proxies anew.
    if (!rejoin.empty())
        for (auto& ptr : proxies_) keepStepVelocity(*ptr);
    // With zero substeps Bullet advances once by exactly dt, without saving up time or
    // interpolating, so each fixed step is one simulation step.
    world_->stepSimulation(dt, 0, dt);
    for (auto& ptr : proxies_) {
        Proxy& p = *ptr;
        // Bodies are the only solids Bullet moves itself.
        if (p.kind != Proxy::Kind::Body) continue;
        // Bullet derived kinematic velocities from this step's move; the pre-step value is what a
        // contact saw.
        if (p.settings.isKinematic) p.stepVelocity = physics::toGlm(rigid(p)->getLinearVelocity());
        // Dynamic and kinematic bodies were given new bounds during the step; the grid copies them
        // so that the next mover sweeps look in the right cells.
        if (p.obstacleHandle >= 0) trackObstacle(p);
        writeBack(p);
    }
    // Runs once all bodies are written back, so the transforms already show the result of this
    // step.
    reportContacts();
}

}  // namespace vel
