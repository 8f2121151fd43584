#pragma once
// An atmosphere zone: while the player is inside its trigger volume the sky tint, the sun light and
// (optionally) the scene fog fade slowly to their dark values, and back to bright once they leave.
//  - The player is recognised by the physics material "Player" on its collider, not by its tag.
//  - Each fade blends from the values the previous step reached, so a fade in one direction can be
//    interrupted by the other at any moment. Sky, sun and fog are shared: the last fade to run wins.
#include <glm/vec4.hpp>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"

namespace vel {

enum class FadeState { FadeDark = 0, FadeBright = 1 };

class AtmoXfade : public Component {
    VEL_COMPONENT(AtmoXfade)
  public:
    MaterialRef skyMat;  // the sky material whose "_Tint" is faded
    glm::vec4 skyBright{0.5f, 0.5f, 0.5f, 1.0f};
    glm::vec4 skyDark{0.0f, 0.0f, 0.0f, 1.0f};
    Handle<Light> dirLight;  // the sun
    glm::vec4 lightBright{0.5f, 0.5f, 0.5f, 1.0f};
    glm::vec4 lightDark{0.0f, 0.0f, 0.0f, 1.0f};
    float minLightIntensity = 0.2f;
    float maxLightIntensity = 0.85f;
    bool useRenderFog = true;
    glm::vec4 fogBright{0.5f, 0.5f, 0.5f, 1.0f};
    glm::vec4 fogDark{0.0f, 0.0f, 0.0f, 1.0f};
    float minFog = 0.004f;  // density outside
    float maxFog = 0.02f;   // density inside
    FadeState fadeState = FadeState::FadeBright;
    float fadeTime = 80.0f;  // seconds for the fade parameter to run from 0 to 1

    Routine FadeDark();
    Routine FadeBright();

    // The light intensity read in the last fade step.
    float currentIntensity() const { return curIntensity; }

    void onStart() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    // a + (b - a) * u with u the cubic ease of t held within 0..1.
    static float smoothStep(float a, float b, float t);

  private:
    struct Targets {
        glm::vec4 sky, light, fog;
        float intensity, fogDensity;
    };
    Routine fade(FadeState direction, Targets targets);
    void fadeStep(const Targets& targets, float t);

    float curIntensity = 0.0f;
};

}  // namespace vel
