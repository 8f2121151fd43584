/*
 * Reads the index from the progress store, checks it against the list before using it as a
 * subscript, and replaces the renderer's material only if that entry is filled.
 */
#include "player/mySkin.h"

#include "platform/Engine.h"
#include "platform/render/MaterialField.h"
#include "platform/render/MeshRenderer.h"

namespace vel {

VEL_REFLECT(mySkin) {
    r.field("myMaterials", &mySkin::myMaterials).field("mesh", &mySkin::mesh);
}

void mySkin::onStart() {
    const int index = engine().store().getInt("PlayerIndex");
    MeshRenderer* renderer = mesh.get();
    if (!renderer || index < 0 || index >= static_cast<int>(myMaterials.size())) return;
    const MaterialRef& skin = myMaterials[static_cast<size_t>(index)];
    if (skin) renderer->material = skin;
}

}  // namespace vel
