/*
 * Registers the capsule's three settings for reflection and hands them out, unscaled, as the
 * ColliderShape that the physics world builds from and later compares against.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/ReflectionBuilder.h"

namespace vel {

VEL_REFLECT(CapsuleCollider) {
    r.base<Collider>();
    r.field("radius", &CapsuleCollider::radius);
    r.field("height", &CapsuleCollider::height);
    r.field("direction", &CapsuleCollider::direction);
}

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.type = ColliderShape::Type::Capsule;
    s.radius = radius;
    s.height = height;
    s.axis = direction;
    return s;
}

}  // namespace vel
