/*
 * Keeps a body's settings and passes velocities, forces and wake-ups to its Bullet body. Enabling
 * adds the body to the physics world; disabling or destroying it takes it out. While there is a
 * proxy, Bullet's velocities are the ones read and written; without one, the members velocity_ and
 * angularVelocity_ stand in.
 */
#include "platform/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace vel {

template <>
struct EnumNames<RigidbodyConstraints> {
    static constexpr std::pair<RigidbodyConstraints, const char*> list[] = {
        {RigidbodyConstraints::None, "None"},
        {RigidbodyConstraints::FreezePositionX, "FreezePositionX"},
        {RigidbodyConstraints::FreezePositionY, "FreezePositionY"},
        {RigidbodyConstraints::FreezePositionZ, "FreezePositionZ"},
        {RigidbodyConstraints::FreezeRotationX, "FreezeRotationX"},
        {RigidbodyConstraints::FreezeRotationY, "FreezeRotationY"},
        {RigidbodyConstraints::FreezeRotationZ, "FreezeRotationZ"},
        {RigidbodyConstraints::FreezePosition, "FreezePosition"},
        {RigidbodyConstraints::FreezeRotation, "FreezeRotation"},
        {RigidbodyConstraints::FreezeAll, "FreezeAll"},
    };
};

VEL_REFLECT(Rigidbody) {
    r.field("mass", &Rigidbody::mass);
    r.field("drag", &Rigidbody::drag);
    r.field("angularDrag", &Rigidbody::angularDrag);
    r.field("useGravity", &Rigidbody::useGravity);
    r.field("isKinematic", &Rigidbody::isKinematic);
    r.field("constraints", &Rigidbody::constraints);
}

namespace {
// A null result is how the methods below tell that the body has no proxy. The cast is unchecked,
// so the proxy must hold a btRigidBody.
btRigidBody* rigid(physics::Proxy* p) {
    return p ? static_cast<btRigidBody*>(p->object.get()) : nullptr;
}
}  // namespace

Rigidbody::~Rigidbody() {
    if (world_) world_->removeBody(*this, false);
}

void Rigidbody::onEnable() {
    PhysicsWorld::of(engine()).impl().addBody(*this);
}

void Rigidbody::onDisable() {
    if (world_) world_->removeBody(*this, true);
}

void Rigidbody::onDestroy() {
    if (world_) world_->removeBody(*this, true);
}

glm::vec3 Rigidbody::velocity() const {
    if (auto* rb = rigid(proxy_)) return physics::toGlm(rb->getLinearVelocity());
    return velocity_;
}

void Rigidbody::setVelocity(glm::vec3 v) {
    if (auto* rb = rigid(proxy_)) {
        // A kinematic body in the world ignores the call, yet without a proxy the value is stored
        // whatever the flag says.
        if (isKinematic) return;
        rb->setLinearVelocity(physics::toBt(v));
        // Setting a velocity doesn't wake a sleeping Bullet body, and a sleeping one isn't moved
        // by the step.
        rb->activate(true);
        return;
    }
    velocity_ = v;
}

glm::vec3 Rigidbody::angularVelocity() const {
    if (auto* rb = rigid(proxy_)) return physics::toGlm(rb->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::setAngularVelocity(glm::vec3 w) {
    if (auto* rb = rigid(proxy_)) {
        if (isKinematic) return;
        rb->setAngularVelocity(physics::toBt(w));
        rb->activate(true);
        return;
    }
    angularVelocity_ = w;
}

void Rigidbody::addForce(glm::vec3 force, ForceMode mode) {
    if (isKinematic) return;
    btRigidBody* rb = rigid(proxy_);
    if (!rb) {
        // Outside the world only the velocity can be kept.
        if (mode == ForceMode::VelocityChange) velocity_ += force;
        // An impulse of 10 on mass 2 adds 5; the floor avoids dividing by a zero mass. Force and
        // Acceleration act over a time step, so here they are dropped.
        if (mode == ForceMode::Impulse) velocity_ += force / std::max(mass, 1e-4f);
        return;
    }
    world_->applySettings(*proxy_);  // the impulse uses the current mass
    btVector3 f = physics::toBt(force);
    switch (mode) {
        case ForceMode::Force:
            rb->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides forces by mass when it steps, so multiplying by mass first cancels
            // that: acceleration 3 on mass 4 becomes force 12.
            rb->applyCentralForce(f * (1.0f / rb->getInvMass()));
            break;
        case ForceMode::Impulse:
            rb->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            // Mass plays no part here. Setting the velocity skips the linear factor that Bullet
            // applies to forces and impulses, so it is multiplied in by hand; an axis with factor
            // 0 gains nothing.
            rb->setLinearVelocity(rb->getLinearVelocity() + f * rb->getLinearFactor());
            break;
    }
    rb->activate(true);
}

bool Rigidbody::freezeRotation() const {
    int bits = static_cast<int>(RigidbodyConstraints::FreezeRotation);
    // True only when every bit of the mask is set, so a partly frozen rotation reports false.
    return (static_cast<int>(constraints) & bits) == bits;
}

void Rigidbody::setFreezeRotation(bool freeze) {
    int bits = static_cast<int>(RigidbodyConstraints::FreezeRotation);
    int c = static_cast<int>(constraints);
    // Only the rotation mask's bits change; the other constraints keep their state.
    constraints = static_cast<RigidbodyConstraints>(freeze ? (c | bits) : (c & ~bits));
    if (proxy_) world_->applySettings(*proxy_);
}

bool Rigidbody::isSleeping() const {
    auto* rb = rigid(proxy_);
    // A body without a proxy, or a kinematic one, is reported as awake.
    return rb && !isKinematic && !rb->isActive();
}

void Rigidbody::wakeUp() {
    if (auto* rb = rigid(proxy_)) rb->activate(true);
}

}  // namespace vel
