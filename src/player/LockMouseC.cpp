/*
 * Locks and hides the pointer through the engine's input when the component starts.
 */
#include "player/LockMouseC.h"

#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"

namespace vel {

VEL_REFLECT(LockMouseC) {}

void LockMouseC::onStart() {
    Input& input = engine().input();
    input.setPointerLocked(true);
    input.setPointerVisible(false);
}

}  // namespace vel
