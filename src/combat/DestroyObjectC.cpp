/*
 * Leaves the whole wait to the engine's delayed destroy, so no countdown is kept here.
 */
#include "combat/DestroyObjectC.h"

#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"

namespace vel {

VEL_REFLECT(DestroyObjectC) {
    r.field("duration", &DestroyObjectC::duration);
}

void DestroyObjectC::onStart() {
    engine().destroy(&object(), duration);
}

}  // namespace vel
