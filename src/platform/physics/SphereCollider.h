#pragma once
// A sphere volume; a non-uniform scale uses its largest axis, so the volume stays a sphere.
#include "platform/physics/Collider.h"

namespace vel {

class SphereCollider : public Collider {
    VEL_COMPONENT(SphereCollider)
  public:
    float radius = 0.5f;

    ColliderShape shape() const override;
};

}  // namespace vel
