#pragma once
// Turns a collider's volume into a Bullet shape. Physics sources only.
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "platform/physics/Collider.h"

class btCollisionShape;

namespace vel::physics {

// The shape for `shape` under the transform's `scale`. A terrain copies its samples into `heights`
// (which must outlive the shape) and reports in `offset` where the shape's middle lies from the
// grid's corner.
std::unique_ptr<btCollisionShape> buildShape(const ColliderShape& shape, glm::vec3 scale,
                                             std::vector<float>& heights, glm::vec3& offset);

}  // namespace vel::physics
