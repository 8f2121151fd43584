#pragma once
// The physics of one engine: rigid bodies, colliders, contacts and queries, simulated by Bullet in
// fixed steps driven by the frame loop.
//
// Each physics step, after the components' physics-step hooks:
//   1. colliders and bodies whose transforms or settings changed are brought up to date,
//   2. the simulation advances by exactly one fixed step,
//   3. dynamic bodies write their new placement into their transforms,
//   4. contacts are compared with the last step and reported: every exit first, then every enter,
//      each in the order of the colliders' creation, to every component of both objects (and of the
//      body's object when the collider sits on a child of it).
// Queries see the world as of the last step, plus every CharacterMover move since then and every
// collider that joined since; transforms written by game code reach the physics at the next step.
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/physics/RaycastHit.h"

namespace vel {

class Collider;
class Engine;
class PhysicsWorldImpl;

class PhysicsWorld : public EngineSystem {
  public:
    // The engine's world, created on first use.
    static PhysicsWorld& of(Engine& engine);

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    glm::vec3 gravity() const;
    void setGravity(glm::vec3 g);

    // Closest collider along the ray within maxDistance (a direction of any length is normalised).
    // Rays starting inside a collider do not hit that collider.
    bool raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit& hit,
                 QueryTriggers triggers = QueryTriggers::Ignore) const;
    // Closest collider on the segment from `from` to `to`.
    bool linecast(glm::vec3 from, glm::vec3 to, RaycastHit& hit,
                  QueryTriggers triggers = QueryTriggers::Ignore) const;
    // Every collider touching the sphere, each once, in creation order.
    std::vector<Collider*> overlapSphere(glm::vec3 center, float radius,
                                         QueryTriggers triggers = QueryTriggers::Collide) const;
    // Whether overlapSphere would list `collider`: the question about a few known colliders,
    // answered without testing everything else in the sphere (in a herd, dozens of bodies).
    bool touchesSphere(const Collider& collider, glm::vec3 center, float radius,
                       QueryTriggers triggers = QueryTriggers::Collide) const;
    // Stops (or restarts) contacts between the two colliders, until either is destroyed. Where a
    // collider is one of several solids of one body, the whole body ignores the other collider.
    // Queries are not affected.
    void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
    bool collisionIgnored(const Collider& a, const Collider& b) const;

    int colliderCount() const;

    void physicsStep(float fixedDeltaTime) override;
    void objectDestroyed(Object& object) override;

    PhysicsWorldImpl& impl() { return *impl_; }

  private:
    std::unique_ptr<PhysicsWorldImpl> impl_;
};

}  // namespace vel
