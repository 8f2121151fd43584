/*
 * Makes a scene's fog, ambient light, sky material and sun fields that can be set by name, and
 * finds the settings in force by taking the first enabled component, so a second one has no effect
 * meanwhile.
 */
#include "platform/render/RenderSettings.h"

#include "platform/Engine.h"
#include "platform/render/MaterialField.h"

namespace vel {

VEL_REFLECT(RenderSettings) {
    r.field("fog", &RenderSettings::fog)
        .field("fogColor", &RenderSettings::fogColor)
        .field("fogDensity", &RenderSettings::fogDensity)
        .field("ambientLight", &RenderSettings::ambientLight)
        .field("ambientIntensity", &RenderSettings::ambientIntensity)
        .field("skybox", &RenderSettings::skybox)
        .field("sun", &RenderSettings::sun);
}

RenderSettings* RenderSettings::current(Engine& engine) {
    return engine.enabledComponents<RenderSettings>().front();
}

}  // namespace vel
