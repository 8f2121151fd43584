#pragma once
// A light: the sun (directional, shining along its object's forward) or a point or spot light.
#include <glm/vec4.hpp>

#include "platform/Component.h"

namespace vel {

enum class LightType { Directional, Point, Spot };

class Light : public Component {
    VEL_COMPONENT(Light)
  public:
    LightType type = LightType::Directional;
    glm::vec4 color{1.0f, 0.96f, 0.84f, 1.0f};
    float intensity = 1.0f;
    float bounceIntensity = 1.0f;  // strength of the light it lends to the ambient term
    float shadowStrength = 1.0f;   // 0 no shadow .. 1 full shadow
    bool shadows = false;
    float range = 10.0f;      // point and spot
    float spotAngle = 30.0f;  // spot, full cone angle in degrees
};

}  // namespace vel
