#pragma once
// The look of one scene as a whole: fog, ambient light, the sky material and the sun. One per
// scene, on any scene object; RenderSettings::current finds it.
#include <glm/vec4.hpp>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"

namespace vel {

class RenderSettings : public Component {
    VEL_COMPONENT(RenderSettings)
  public:
    bool fog = false;
    glm::vec4 fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogDensity = 0.01f;  // exponential-squared fog
    glm::vec4 ambientLight{0.21f, 0.23f, 0.26f, 1.0f};
    float ambientIntensity = 1.0f;
    MaterialRef
        skybox;  // its "_Tint" colour and "_Rotation" (degrees about the vertical) turn and tint the sky
    Handle<Light> sun;

    // The settings of the loaded scene: the first enabled one on an active object; nullptr if none.
    static RenderSettings* current(Engine& engine);
    // The sky material, or nullptr when none is set.
    Material* skyMaterial() const { return skybox.get(engine()); }
};

}  // namespace vel
