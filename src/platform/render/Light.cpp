/*
 * Lists the light types' names and the light's fields for reflection, and holds no lighting logic.
 */
#include "platform/render/Light.h"

#include "platform/ReflectionBuilder.h"

namespace vel {

template <>
struct EnumNames<LightType> {
    static constexpr std::pair<LightType, const char*> list[] = {
        {LightType::Directional, "Directional"},
        {LightType::Point, "Point"},
        {LightType::Spot, "Spot"},
    };
};

// A member is reached through reflection only if it is listed here, so a new setting needs an
// entry too.
VEL_REFLECT(Light) {
    r.field("lightType", &Light::type)  // "type" names the component in scene files
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("bounceIntensity", &Light::bounceIntensity)
        .field("shadowStrength", &Light::shadowStrength)
        .field("shadows", &Light::shadows)
        .field("range", &Light::range)
        .field("spotAngle", &Light::spotAngle);
}

}  // namespace vel
