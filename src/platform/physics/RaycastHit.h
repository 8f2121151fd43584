#pragma once
// Result of a ray or line cast. Pointers stay valid until the end of the frame.
#include <glm/vec3.hpp>

namespace vel {

class Collider;
class Object;
class Rigidbody;

// Whether a query sees trigger volumes.
enum class QueryTriggers { Ignore, Collide };

struct RaycastHit {
    Collider* collider = nullptr;
    Object* object = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's body, null when it is static
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // surface normal at the hit, facing the ray
    float distance = 0.0f;   // from the ray's origin
};

}  // namespace vel
