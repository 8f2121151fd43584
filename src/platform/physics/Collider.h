#pragma once
// Base of every collision volume. A collider on an object without a Rigidbody (on itself or a parent)
// is static; with one it moves with that body. It joins the physics world when it becomes enabled
// and leaves when it is disabled or destroyed.
//
// Contacts: a trigger reports onTriggerEnter/onTriggerExit when it overlaps another collider and at
// least one of the two moves by physics (a Rigidbody, kinematic or not, or a CharacterMover). Two solid
// colliders report onCollisionEnter/onCollisionExit when at least one of them has a dynamic Rigidbody.
// Surfaces closer than a centimetre count as touching.
// A collider that leaves the world while it overlaps something gets no exit call, and neither does the
// other side: the pair is simply forgotten (it enters again if it comes back while still overlapping).
#include <glm/vec3.hpp>
#include <string>

#include "platform/Component.h"

namespace vel {

class PhysicsWorld;
class PhysicsWorldImpl;
class Rigidbody;
class TerrainCollider;
namespace physics {
struct Proxy;
struct Surroundings;
}  // namespace physics

// The volume of a collider in the object's own units, before the transform's scale.
struct ColliderShape {
    enum class Type { Box, Sphere, Capsule, Terrain };
    Type type = Type::Box;
    glm::vec3 size{1.0f};   // Box: edge lengths
    float radius = 0.5f;    // Sphere, Capsule
    float height = 2.0f;    // Capsule: end to end, caps included
    int axis = 1;           // Capsule: 0 = X, 1 = Y, 2 = Z
    unsigned revision = 0;  // Terrain: changes whenever the height samples change
    const TerrainCollider* terrain = nullptr;

    bool operator==(const ColliderShape&) const = default;
};

class Collider : public Component {
    VEL_COMPONENT(Collider)
  private:
    // The physics world's bookkeeping comes first, so that the settings each physics step checks
    // (center here, a mover's capsule right after) share one cache line.
    friend class PhysicsWorldImpl;
    unsigned long long id_;
    PhysicsWorldImpl* world_ = nullptr;  // set while in the world
    physics::Proxy* proxy_ = nullptr;    // the Bullet object carrying this collider (a body's for its solids)
    Rigidbody* body_ = nullptr;          // attached body while in the world
    int part_ = -1;                      // index among the body's solid colliders
    unsigned generation_ = 0;            // bumped on every join, so stale contact pairs are recognised

  public:
    ~Collider() override;

    // Designer settings. Changes at run time take effect at the next physics step.
    std::string material;  // name of the physics material; empty when the collider has none
    bool isTrigger = false;
    glm::vec3 center{0.0f};  // offset of the volume in the object's local space

    // Order of creation; the physics queries list colliders in this order.
    unsigned long long id() const { return id_; }
    bool hasMaterial() const { return !material.empty(); }
    // The body this collider moves with, or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    bool inWorld() const { return world_ != nullptr; }

    virtual ColliderShape shape() const = 0;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  protected:
    Collider();
    PhysicsWorldImpl* worldImpl() const { return world_; }
    physics::Proxy* proxy() const { return proxy_; }
};

}  // namespace vel
