/*
 * Ties a collider's enabled life to the physics world. Enabling joins it; disabling, destroying
 * and the destructor each take it out if world_ is still set, so whichever runs first does the
 * work and the rest do nothing.
 */
#include "platform/physics/Collider.h"

#include <atomic>

#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

namespace vel {

namespace {
std::atomic<unsigned long long> gNextColliderId{1};
}

VEL_REFLECT(Collider) {
    r.field("isTrigger", &Collider::isTrigger);
    r.field("center", &Collider::center);
    r.field("material", &Collider::material);
}

Collider::Collider() : id_(gNextColliderId++) {}

Collider::~Collider() {
    if (world_) world_->removeCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // In the world the body chosen on joining answers; outside it the nearest enabled body is
    // searched for.
    if (world_) return body_;
    for (const Object* o = &object(); o; o = o->parent())
        for (Rigidbody* r : o->getComponents<Rigidbody>())
            if (r->isActiveAndEnabled()) return r;
    return nullptr;
}

void Collider::onEnable() {
    PhysicsWorld::of(engine()).impl().addCollider(*this);
}

void Collider::onDisable() {
    if (world_) world_->removeCollider(*this);
}

void Collider::onDestroy() {
    if (world_) world_->removeCollider(*this);
}

}  // namespace vel
