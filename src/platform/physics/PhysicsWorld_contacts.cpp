// Contact reporting: which collider pairs touch after a step, compared with the step before.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <tuple>

#include "platform/Object.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

namespace vel {

using physics::Proxy;

namespace {

// Bullet keeps contact points a little beyond touching; closer than this counts as touching, which
// also keeps resting contacts from flickering.
constexpr float kContactOffset = 0.01f;

// One contact point, expressed from the side of the pair's lower-id collider. Trigger pairs carry
// a default Sample that is not read, since their events take no samples.
struct Sample {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // from the pair's second collider towards its first
    float separation = 0.0f;
    glm::vec3 impulse{0.0f};  // on the first collider
};

// One record for each contact point of a solid pair, or one for a trigger pair found by a probe.
// lo is the smaller collider id and belongs to a, hi belongs to b, so a pair has the same key
// whichever way round Bullet lists it. The bare pointers are read only before the callbacks start.
struct RawContact {
    unsigned long long lo, hi;
    bool trigger;
    Collider* a;
    Collider* b;
    Sample sample;
};

enum class EventKind { TriggerExit, CollisionExit, TriggerEnter, CollisionEnter };

// A pending callback. It is kept apart from the touch lists and refers to colliders by handle and
// generation, because an earlier callback may destroy or rebuild a collider that a later event
// names.
struct Event {
    EventKind kind;
    Handle<Collider> a, b;
    unsigned genA = 0, genB = 0;
    size_t first = 0, count = 0;  // samples of a collision enter
    glm::vec3 velocityA{0.0f}, velocityB{0.0f};
};

// Finds which colliders of two Bullet objects overlap, from a fresh test of the pair.
struct OverlapProbe : btCollisionWorld::ContactResultCallback {
    OverlapProbe(const btCollisionObject* first, Proxy& a, Proxy& b) : first(first), a(a), b(b) {
        // Without this threshold Bullet would leave out pairs that are slightly apart, and the
        // trigger test would be stricter than the manifold test, which accepts gaps up to
        // kContactOffset.
        m_closestDistanceThreshold = kContactOffset;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper*, int, int index1) override {
        if (cp.getDistance() > kContactOffset) return 0;  // closest-point tests report farther points too
        // Bullet may pass the two objects in either order, and index0 belongs to w0. If w0 wraps
        // the second object, index1 is the one to look up in a; otherwise a part number of one
        // proxy would be looked up in the other.
        bool swapped = w0->getCollisionObject() != first;
        Collider* ca = a.colliderAt(swapped ? index1 : index0);
        Collider* cb = b.colliderAt(swapped ? index0 : index1);
        // A pair can yield several contact points, so it is recorded once. A part that maps to no
        // collider is skipped.
        if (ca && cb && ca != cb &&
            std::find(found.begin(), found.end(), std::make_pair(ca, cb)) == found.end())
            found.emplace_back(ca, cb);
        return 0;
    }
    const btCollisionObject* first;
    Proxy& a;
    Proxy& b;
    std::vector<std::pair<Collider*, Collider*>> found;
};

// Kinematic bodies, movers and triggers count as moving here; dynamicBody is the stricter test
// used for collisions.
bool movesByPhysics(const Proxy& p) {
    return p.kind != Proxy::Kind::Static;
}
bool dynamicBody(const Proxy& p) {
    return p.kind == Proxy::Kind::Body && !p.settings.isKinematic;
}
// A Body proxy is never the trigger side, even with its trigger flag set.
bool triggerSide(const Proxy& p) {
    return p.kind != Proxy::Kind::Body && p.trigger;
}

}  // namespace

void PhysicsWorldImpl::reportContacts() {
    std::vector<RawContact> raw;
    // Trigger pairs get no contact manifolds (see nearCallback); Bullet's manifolds also keep stale
    // points while one volume passes through another. Each broadphase pair with a trigger is tested
    // afresh instead.
    btOverlappingPairCache* cache = world_->getPairCache();
    int pairCount = cache->getNumOverlappingPairs();
    // The array pointer is the address of the first element, so it is not asked for when there are
    // no pairs.
    btBroadphasePair* pairs = pairCount ? cache->getOverlappingPairArrayPtr() : nullptr;
    for (int i = 0; i < pairCount; ++i) {
        auto* oa = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
        auto* ob = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
        auto* pa = static_cast<Proxy*>(oa->getUserPointer());
        auto* pb = static_cast<Proxy*>(ob->getUserPointer());
        if (!pa || !pb || !(triggerSide(*pa) || triggerSide(*pb))) continue;
        // Two static proxies cannot begin or end an overlap by moving, so a fixed trigger against
        // fixed scenery is not tested.
        if (!(movesByPhysics(*pa) || movesByPhysics(*pb))) continue;
        // refreshIgnore sets the ignore flags on the objects and leaves the broadphase pair in the
        // cache, so ignored pairs still turn up here and have to be dropped.
        if (!oa->checkCollideWith(ob) || !ob->checkCollideWith(oa)) continue;
        auto isGround = [](const Proxy& p) { return p.shapeDesc.type == ColliderShape::Type::Terrain; };
        if (isGround(*pa) && !terrainNear(*pa, *ob)) continue;  // a projectile flying over the ground
        if (isGround(*pb) && !terrainNear(*pb, *oa)) continue;
        OverlapProbe probe(oa, *pa, *pb);
        world_->contactPairTest(oa, ob, probe);
        for (auto [ca, cb] : probe.found) {
            // Ordered by id, so the key matches the one stored in touching_ by the last step even
            // if Bullet lists the objects the other way round.
            if (ca->id() > cb->id()) std::swap(ca, cb);
            raw.push_back({ca->id(), cb->id(), true, ca, cb, Sample{}});
        }
    }
    int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        if (points == 0) continue;
        auto* pa = static_cast<Proxy*>(m->getBody0()->getUserPointer());
        auto* pb = static_cast<Proxy*>(m->getBody1()->getUserPointer());
        if (!pa || !pb) continue;
        // A collision needs at least one non-kinematic body. A kinematic body against a wall, or a
        // mover against the ground, gives no collision events here.
        if (triggerSide(*pa) || triggerSide(*pb) || !(dynamicBody(*pa) || dynamicBody(*pb))) continue;
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // Manifolds keep points that are still some distance apart; a pair whose points all
            // lie beyond the offset is not touching.
            if (pt.getDistance() > kContactOffset) continue;
            Collider* ca = pa->colliderAt(pt.m_index0);
            Collider* cb = pb->colliderAt(pt.m_index1);
            if (!ca || !cb || ca == cb) continue;
            Sample s;
            // Midway between the two surfaces, so the point does not depend on which object Bullet
            // calls A.
            s.point =
                0.5f * (physics::toGlm(pt.getPositionWorldOnA()) + physics::toGlm(pt.getPositionWorldOnB()));
            s.normal = physics::toGlm(pt.m_normalWorldOnB);
            s.separation = pt.getDistance();
            s.impulse = s.normal * pt.getAppliedImpulse();
            // Swapping the colliders turns the directions round too. With ids 9 and 4 and a normal
            // of (0, 1, 0) towards 9, the record becomes 4 and 9 with (0, -1, 0), which again
            // points from the second towards the first.
            if (ca->id() > cb->id()) {
                std::swap(ca, cb);
                s.normal = -s.normal;
                s.impulse = -s.impulse;
            }
            raw.push_back({ca->id(), cb->id(), false, ca, cb, s});
        }
    }
    // Sorting puts the points of a pair next to each other for the grouping below and gives the
    // order that the merge with touching_ relies on. Being stable, it keeps a pair's points in the
    // order they were found.
    std::stable_sort(raw.begin(), raw.end(), [](const RawContact& x, const RawContact& y) {
        return std::tie(x.lo, x.hi) < std::tie(y.lo, y.hi);
    });

    // One touch per collider pair, with the samples of each pair side by side.
    std::vector<Touch> now;
    std::vector<std::pair<size_t, size_t>> ranges;
    std::vector<Sample> samples;
    // Each turn consumes one run of equal keys. Keys (1,2), (1,2), (1,5) give two touches with
    // ranges {0, 2} and {2, 1}. ranges stays parallel to now, so a touch's index also finds its
    // samples.
    for (size_t i = 0; i < raw.size();) {
        size_t j = i;
        Touch t;
        t.lo = raw[i].lo;
        t.hi = raw[i].hi;
        t.trigger = raw[i].trigger;
        t.a = raw[i].a;
        t.b = raw[i].b;
        t.genA = raw[i].a->generation_;
        t.genB = raw[i].b->generation_;
        size_t first = samples.size();
        for (; j < raw.size() && raw[j].lo == t.lo && raw[j].hi == t.hi; ++j)
            samples.push_back(raw[j].sample);
        now.push_back(std::move(t));
        ranges.push_back({first, samples.size() - first});
        i = j;
    }

    // A collider counts as the same one only while it exists, is in a world and has the generation
    // it had when the touch was recorded.
    auto stillThere = [](const Handle<Collider>& h, unsigned generation) {
        Collider* c = h.get();
        return c && c->world_ && c->generation_ == generation;
    };
    // A trigger attached to a body that is in the world has that body's velocity; static proxies
    // and colliders without a proxy count as at rest.
    auto velocityOf = [](const Collider& c) {
        const Proxy* p = c.proxy_;
        if (!p) return glm::vec3(0.0f);
        if (p->kind == Proxy::Kind::Trigger && p->body && p->body->inWorld()) p = p->body->proxy_;
        return p->kind == Proxy::Kind::Static ? glm::vec3(0.0f) : p->stepVelocity;
    };
    std::vector<Event> events;
    auto addEvent = [&](EventKind kind, const Touch& t, size_t touchIndex) {
        Event e;
        e.kind = kind;
        e.a = t.a;
        e.b = t.b;
        e.genA = t.genA;
        e.genB = t.genB;
        // Exits carry no samples or velocities, so their touchIndex is unused. Enters come from
        // now, whose colliders were found in this call before any callback ran, so the handles can
        // be dereferenced. Reading the velocities here also keeps them free of changes made by
        // callbacks.
        if (kind == EventKind::CollisionEnter) {
            e.first = ranges[touchIndex].first;
            e.count = ranges[touchIndex].second;
            e.velocityA = velocityOf(*t.a.get());
            e.velocityB = velocityOf(*t.b.get());
        }
        events.push_back(std::move(e));
    };

    // Merges two lists sorted by (lo, hi). With (1,2), (1,5) before and (1,5), (2,3) now, the walk
    // gives an exit for (1,2), nothing for (1,5) and an enter for (2,3).
    size_t i = 0, j = 0;
    while (i < touching_.size() || j < now.size()) {
        bool takeOld =
            j == now.size() || (i < touching_.size() &&
                                std::tie(touching_[i].lo, touching_[i].hi) < std::tie(now[j].lo, now[j].hi));
        bool takeNew =
            i == touching_.size() ||
            (j < now.size() && std::tie(now[j].lo, now[j].hi) < std::tie(touching_[i].lo, touching_[i].hi));
        if (takeOld) {
            const Touch& t = touching_[i++];
            // No exit is sent when either collider has gone or changed generation since the last
            // step.
            if (stillThere(t.a, t.genA) && stillThere(t.b, t.genB))
                addEvent(t.trigger ? EventKind::TriggerExit : EventKind::CollisionExit, t, 0);
        } else if (takeNew) {
            addEvent(now[j].trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter, now[j], j);
            ++j;
        } else {
            const Touch& old = touching_[i++];
            const Touch& cur = now[j];
            // The same ids with another generation or trigger state are a new touch: an enter is
            // sent, without an exit for the old one.
            bool same = old.genA == cur.genA && old.genB == cur.genB && old.trigger == cur.trigger;
            if (!same) addEvent(cur.trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter, cur, j);
            ++j;
        }
    }
    // Stored before any callback runs. The events hold their own handles, so dispatch needs
    // neither touch list.
    touching_ = std::move(now);
    // Exits first, so that moving from one volume straight into the next ends inside the new one.
    std::stable_sort(events.begin(), events.end(), [](const Event& x, const Event& y) {
        bool xExit = x.kind == EventKind::TriggerExit || x.kind == EventKind::CollisionExit;
        bool yExit = y.kind == EventKind::TriggerExit || y.kind == EventKind::CollisionExit;
        return xExit && !yExit;
    });

    for (const Event& e : events) {
        // Asked again before each side and each receiver, as any callback may remove one of the
        // two colliders.
        auto alive = [&] { return stillThere(e.a, e.genA) && stillThere(e.b, e.genB); };
        for (int side = 0; side < 2; ++side) {
            if (!alive()) break;
            Collider& self = side == 0 ? *e.a.get() : *e.b.get();
            Collider& other = side == 0 ? *e.b.get() : *e.a.get();
            Collision collision;
            bool isCollision = e.kind == EventKind::CollisionEnter || e.kind == EventKind::CollisionExit;
            // An exit fills in who touched; contacts, impulse and relative velocity keep their
            // defaults.
            if (isCollision) {
                collision.collider = &other;
                collision.thisCollider = &self;
                collision.rigidbody = other.attachedRigidbody();
                collision.object = &other.object();
                if (e.kind == EventKind::CollisionEnter) {
                    glm::vec3 mine = side == 0 ? e.velocityA : e.velocityB;
                    glm::vec3 theirs = side == 0 ? e.velocityB : e.velocityA;
                    // The other's velocity as seen from self: falling at (0, -5, 0) onto something
                    // at rest gives (0, 5, 0).
                    collision.relativeVelocity = theirs - mine;
                    // Samples are stored for the first collider, so the second one gets normals
                    // and impulses reversed.
                    float sign = side == 0 ? 1.0f : -1.0f;
                    for (size_t k = e.first; k < e.first + e.count; ++k) {
                        const Sample& s = samples[k];
                        collision.contacts.push_back({s.point, s.normal * sign, s.separation, &self, &other});
                        collision.impulse += s.impulse * sign;
                    }
                }
            }
            // The collider's own object hears of it, and so does its body's object when that is another.
            Object* targets[2] = {&self.object(), nullptr};
            if (self.body_ && &self.body_->object() != &self.object()) targets[1] = &self.body_->object();
            for (Object* target : targets) {
                if (!target) continue;
                Handle<Object> targetHandle(target);
                // A snapshot of handles, because a callback may add or remove components while the
                // loop runs. Removed ones are skipped, and ones added meanwhile do not hear this
                // event.
                std::vector<Handle<Component>> receivers;
                for (Component* c : target->getComponents<Component>()) receivers.emplace_back(c);
                for (auto& h : receivers) {
                    if (!targetHandle || !alive()) break;
                    Component* c = h.get();
                    if (!c || !c->created()) continue;
                    switch (e.kind) {
                        case EventKind::TriggerEnter:
                            c->onTriggerEnter(other);
                            break;
                        case EventKind::TriggerExit:
                            c->onTriggerExit(other);
                            break;
                        case EventKind::CollisionEnter:
                            c->onCollisionEnter(collision);
                            break;
                        case EventKind::CollisionExit:
                            c->onCollisionExit(collision);
                            break;
                    }
                }
            }
        }
    }
}

}  // namespace vel
