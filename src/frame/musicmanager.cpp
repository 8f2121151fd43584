/*
 * Asks the engine at start to keep this object across scene loads.
 */
#include "frame/musicmanager.h"

#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"

namespace vel {

VEL_REFLECT(musicmanager) {}

void musicmanager::onStart() {
    engine().keepAcrossLoads(&object());
}

}  // namespace vel
