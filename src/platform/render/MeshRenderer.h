#pragma once
// Draws one of the game's meshes with a material at its object's transform. The mesh is named by
// kind ("box", "sphere", "plane", "quadruped", "bird", "tree", "rock", "terrain"); the windowed
// renderer builds each kind once. Disabling the component hides the object.
#include <string>

#include "platform/Component.h"
#include "platform/render/Material.h"

namespace vel {

class MeshRenderer : public Component {
    VEL_COMPONENT(MeshRenderer)
  public:
    std::string mesh = "box";
    MaterialRef material;  // assign another reference to reskin (shared, see Material.h)
    bool castShadows = true;

    // The material drawn; nullptr when none is set.
    Material* currentMaterial() const { return material.get(engine()); }
};

}  // namespace vel
