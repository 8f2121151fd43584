#pragma once
// Gives a model the skin of the chosen animal: the material of the stored "PlayerIndex", once,
// when it first becomes active. An index without a material leaves the model as it is.
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/render/Material.h"

namespace vel {

class MeshRenderer;

class mySkin : public Component {
    VEL_COMPONENT(mySkin)
  public:
    std::vector<MaterialRef> myMaterials;  // one per animal index
    Handle<MeshRenderer> mesh;             // the renderer whose material is replaced

    void onStart() override;
};

}  // namespace vel
