/*
 * Each frame the object moves by its velocity times the frame time, and the velocity changes sign
 * when a leg is over.
 */
#include "combat/UpDownObjectC.h"

#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"

namespace vel {

VEL_REFLECT(UpDownObjectC) {
    r.field("moveX", &UpDownObjectC::moveX)
        .field("moveY", &UpDownObjectC::moveY)
        .field("moveZ", &UpDownObjectC::moveZ)
        .field("duration", &UpDownObjectC::duration);
}

void UpDownObjectC::onUpdate() {
    const float dt = engine().time().deltaTime;
    transform().translate(glm::vec3(moveX, moveY, moveZ) * dt, false);
    // `wait` is tested before it grows, so the turning frame still moves the old way.
    if (wait >= duration) {
        moveX = -moveX;
        moveY = -moveY;
        moveZ = -moveZ;
        wait = 0.0f;
    } else {
        wait += dt;
    }
}

}  // namespace vel
