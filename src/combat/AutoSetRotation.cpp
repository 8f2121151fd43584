/*
 * Writes the rotation once, at start, and does not hold it against later changes.
 */
#include "combat/AutoSetRotation.h"

#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"

namespace vel {

VEL_REFLECT(AutoSetRotation) {
    r.field("rotationSet", &AutoSetRotation::rotationSet);
}

void AutoSetRotation::onStart() {
    transform().setEulerAngles(rotationSet);
}

}  // namespace vel
