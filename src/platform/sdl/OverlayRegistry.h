#pragma once
// The overlay passes registered with VEL_OVERLAY_PASS, in registration order (the backend sorts
// them by layer when it makes its instances).
#include <vector>

#include "platform/sdl/OverlayPass.h"

namespace vel {

struct RegisteredPass {
    OverlayPassFactory factory;
    int layer = 0;
};

std::vector<RegisteredPass>& registeredPasses();

}  // namespace vel
