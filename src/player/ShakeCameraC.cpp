/*
 * Finds the object tagged "MainCamera" and hands both values to its ARPGcameraC; without that
 * object or component, nothing shakes.
 */
#include "player/ShakeCameraC.h"

#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"
#include "player/ARPGcameraC.h"

namespace vel {

VEL_REFLECT(ShakeCameraC) {
    r.field("shakeValue", &ShakeCameraC::shakeValue).field("shakeDuration", &ShakeCameraC::shakeDuration);
}

void ShakeCameraC::onStart() {
    Object* cam = engine().findWithTag("MainCamera");
    if (auto* follow = cam ? cam->getComponent<ARPGcameraC>() : nullptr)
        follow->Shake(shakeValue, shakeDuration);
}

}  // namespace vel
