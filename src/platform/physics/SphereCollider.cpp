/*
 * Exposes the radius to reflection beside the base collider's fields and passes it on, unscaled,
 * in a shape description.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/ReflectionBuilder.h"

namespace vel {

VEL_REFLECT(SphereCollider) {
    r.base<Collider>();
    r.field("radius", &SphereCollider::radius);
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.type = ColliderShape::Type::Sphere;
    s.radius = radius;
    return s;
}

}  // namespace vel
