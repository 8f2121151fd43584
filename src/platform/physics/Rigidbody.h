#pragma once
// A body moved by physics: gravity, forces, collisions. The colliders on its object and on child
// objects without a body of their own move with it. A kinematic body is moved only by writing its
// transform; it pushes dynamic bodies and sets off triggers but nothing pushes it.
//
// The settings below take effect at the next physics step. Writing the transform of a dynamic body
// moves it there at the next step and keeps its velocity.
#include <glm/vec3.hpp>

#include "platform/Component.h"

namespace vel {

class PhysicsWorldImpl;
namespace physics {
struct Proxy;
}

// How addForce's vector is applied.
enum class ForceMode {
    Force,           // newtons, acting over the next physics step
    Impulse,         // newton-seconds, at once: velocity changes by force / mass
    VelocityChange,  // the velocity changes by the vector, whatever the mass
    Acceleration,    // metres per second squared over the next physics step, whatever the mass
};

// Axes the solver may not move or turn the body along; combine the values as bits.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

class Rigidbody : public Component {
    VEL_COMPONENT(Rigidbody)
  public:
    ~Rigidbody() override;

    float mass = 1.0f;
    float drag = 0.0f;  // slows the velocity by about drag x velocity per second
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    glm::vec3 velocity() const;
    void setVelocity(glm::vec3 v);
    glm::vec3 angularVelocity() const;  // radians per second
    void setAngularVelocity(glm::vec3 w);
    // One push; Force and Acceleration act during the next physics step only. Kinematic bodies ignore it.
    void addForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    bool freezeRotation() const;
    void setFreezeRotation(bool freeze);
    bool isSleeping() const;
    void wakeUp();
    bool inWorld() const { return world_ != nullptr; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    friend class PhysicsWorldImpl;
    PhysicsWorldImpl* world_ = nullptr;
    physics::Proxy* proxy_ = nullptr;
    // Kept while the body is outside the world, handed over when it joins.
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
};

}  // namespace vel
