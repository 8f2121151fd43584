#pragma once
// A box volume, `size` edge lengths around the collider's center, turned and scaled with the object.
#include "platform/physics/Collider.h"

namespace vel {

class BoxCollider : public Collider {
    VEL_COMPONENT(BoxCollider)
  public:
    glm::vec3 size{1.0f};

    ColliderShape shape() const override;
};

}  // namespace vel
