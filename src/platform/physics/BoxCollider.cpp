/*
 * Supplies the box's shape description and registers its size after the inherited collider fields.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/ReflectionBuilder.h"

namespace vel {

VEL_REFLECT(BoxCollider) {
    r.base<Collider>();
    r.field("size", &BoxCollider::size);
}

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.type = ColliderShape::Type::Box;
    s.size = size;
    return s;
}

}  // namespace vel
