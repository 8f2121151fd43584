/*
 * Holds the list of pass factories.
 */
#include "platform/sdl/OverlayPass.h"

#include <utility>
#include <vector>

#include "platform/sdl/OverlayRegistry.h"

namespace vel {

// Being function-local, the list exists before the first registration, whatever order files
// initialise in.
std::vector<RegisteredPass>& registeredPasses() {
    static std::vector<RegisteredPass> passes;
    return passes;
}

bool registerOverlayPass(OverlayPassFactory factory, int layer) {
    registeredPasses().push_back({std::move(factory), layer});
    return true;
}

}  // namespace vel
