/*
 * Registers its object with the engine at creation, so scene loads spare it.
 */
#include "frame/DontDestroyOnloadC.h"

#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"

namespace vel {

VEL_REFLECT(DontDestroyOnloadC) {}

void DontDestroyOnloadC::onCreate() {
    engine().keepAcrossLoads(&object());
}

}  // namespace vel
