/*
 * Sends the key press and the on-screen control through the same flip of the camera object's own
 * active flag, which is skipped when the object is gone.
 */
#include "menus/MinimapOnOffC.h"

#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"

namespace vel {

VEL_REFLECT(MinimapOnOffC) {
    r.field("minimapCam", &MinimapOnOffC::minimapCam);
    r.op("OnOffCamera", &MinimapOnOffC::OnOffCamera);
}

void MinimapOnOffC::OnOffCamera() {
    if (Object* cam = minimapCam.get()) cam->setActive(!cam->activeSelf());
}

void MinimapOnOffC::onUpdate() {
    if (engine().input().pressed("m") && minimapCam) OnOffCamera();
}

}  // namespace vel
