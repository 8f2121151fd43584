/*
 * Makes the mesh kind, material and shadow flag of a renderer fields that can be set by name.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/render/MaterialField.h"

namespace vel {

VEL_REFLECT(MeshRenderer) {
    r.field("mesh", &MeshRenderer::mesh)
        .field("material", &MeshRenderer::material)
        .field("castShadows", &MeshRenderer::castShadows);
}

}  // namespace vel
