#pragma once
// A capsule volume along one local axis. `height` is end to end, caps included; a height below
// twice the radius gives a sphere.
#include "platform/physics/Collider.h"

namespace vel {

class CapsuleCollider : public Collider {
    VEL_COMPONENT(CapsuleCollider)
  public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;  // 0 = X, 1 = Y, 2 = Z

    ColliderShape shape() const override;
};

}  // namespace vel
