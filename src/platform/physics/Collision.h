#pragma once
// What onCollisionEnter/onCollisionExit receive: the other collider of the pair, seen from the
// component's own object. Pointers are valid for the duration of the call.
#include <glm/vec3.hpp>
#include <vector>

namespace vel {

class Collider;
class Object;
class Rigidbody;

struct ContactPoint {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};   // surface normal of the other collider, pointing towards this one
    float separation = 0.0f;  // negative while the two overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;  // the other collider
    Collider* thisCollider = nullptr;
    Rigidbody* rigidbody = nullptr;      // the other collider's body, null when it is static
    Object* object = nullptr;            // the other collider's object
    glm::vec3 relativeVelocity{0.0f};    // other's velocity minus this one's, just before the contact
    glm::vec3 impulse{0.0f};             // total impulse the solver applied to this side in the step
    std::vector<ContactPoint> contacts;  // empty on exit
};

}  // namespace vel
