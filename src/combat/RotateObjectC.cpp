/*
 * Scales the turn by the frame time, so the speed does not depend on the frame rate: 5 degrees a
 * second over 0.02 seconds is 0.1 degrees.
 */
#include "combat/RotateObjectC.h"

#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"

namespace vel {

VEL_REFLECT(RotateObjectC) {
    r.field("rotateX", &RotateObjectC::rotateX)
        .field("rotateY", &RotateObjectC::rotateY)
        .field("rotateZ", &RotateObjectC::rotateZ);
}

void RotateObjectC::onUpdate() {
    transform().rotate(glm::vec3(rotateX, rotateY, rotateZ) * engine().time().deltaTime, false);
}

}  // namespace vel
