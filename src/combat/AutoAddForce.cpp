/*
 * A target set in the template wins over the object's own rigid body, and the local direction is
 * rotated into world space before the single push.
 */
#include "combat/AutoAddForce.h"

#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"
#include "platform/physics/Rigidbody.h"

namespace vel {

VEL_REFLECT(AutoAddForce) {
    r.field("force", &AutoAddForce::force)
        .field("target", &AutoAddForce::target)
        .field("direction", &AutoAddForce::direction);
}

void AutoAddForce::onStart() {
    if (!target) target = getComponent<Rigidbody>();
    if (Rigidbody* body = target.get())
        body->addForce(transform().rotation() * direction * force, ForceMode::Force);
}

}  // namespace vel
