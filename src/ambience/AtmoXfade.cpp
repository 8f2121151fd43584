/*
 * Fades sky tint, sun light and optional fog between a bright and a dark set of values as the
 * player enters and leaves the trigger. The trigger hooks record the wanted direction in fadeState
 * and start a routine; fade() then takes one fadeStep() per frame. fadeState also stops the
 * opposite routine, and curIntensity, refreshed from the light in each step, tells the loop when
 * to end.
 */
#include "ambience/AtmoXfade.h"

#include <algorithm>
#include <glm/common.hpp>

#include "platform/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/render/MaterialField.h"
#include "platform/render/RenderSettings.h"

namespace vel {

template <>
struct EnumNames<FadeState> {
    static constexpr std::pair<FadeState, const char*> list[] = {
        {FadeState::FadeDark, "FadeDark"},
        {FadeState::FadeBright, "FadeBright"},
    };
};

VEL_REFLECT(AtmoXfade) {
    r.field("skyMat", &AtmoXfade::skyMat)
        .field("skyBright", &AtmoXfade::skyBright)
        .field("skyDark", &AtmoXfade::skyDark)
        .field("dirLight", &AtmoXfade::dirLight)
        .field("lightBright", &AtmoXfade::lightBright)
        .field("lightDark", &AtmoXfade::lightDark)
        .field("minLightIntensity", &AtmoXfade::minLightIntensity)
        .field("maxLightIntensity", &AtmoXfade::maxLightIntensity)
        .field("useRenderFog", &AtmoXfade::useRenderFog)
        .field("fogBright", &AtmoXfade::fogBright)
        .field("fogDark", &AtmoXfade::fogDark)
        .field("minFog", &AtmoXfade::minFog)
        .field("maxFog", &AtmoXfade::maxFog)
        .field("fadeState", &AtmoXfade::fadeState)
        .field("fadeTime", &AtmoXfade::fadeTime);
}

namespace {

constexpr const char* kTint = "_Tint";
constexpr const char* kPlayerMaterial = "Player";

bool isPlayer(const Collider& c) {
    return c.hasMaterial() && c.material == kPlayerMaterial;
}

glm::vec4 blend(glm::vec4 a, glm::vec4 b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

}  // namespace

// The ease starts and ends gently: t = 0.25 gives u = 0.15625 and t = 0.5 gives u = 0.5, so going
// from 0.85 to 0.2 the halfway value is 0.525.
float AtmoXfade::smoothStep(float a, float b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float u = -2.0f * t * t * t + 3.0f * t * t;
    return a + (b - a) * u;
}

void AtmoXfade::onStart() {
    if (Material* sky = skyMat.get(engine())) sky->setColor(kTint, skyBright);
    if (Light* light = dirLight.get()) light->color = lightBright;
    if (RenderSettings* rs = RenderSettings::current(engine())) {
        rs->fog = useRenderFog;
        if (useRenderFog) rs->fogColor = fogBright;
    }
    // The first dark fade needs this: with curIntensity still 0, the test against
    // minLightIntensity (0.2 by default) would end it before its first step.
    curIntensity = maxLightIntensity;
}

void AtmoXfade::onTriggerEnter(Collider& other) {
    if (!isPlayer(other)) return;
    // Set before the routine starts, because fade() leaves as soon as fadeState differs from its
    // own direction. The same write ends a bright fade still running.
    fadeState = FadeState::FadeDark;
    startRoutine(FadeDark());
}

void AtmoXfade::onTriggerExit(Collider& other) {
    if (!isPlayer(other)) return;
    fadeState = FadeState::FadeBright;
    startRoutine(FadeBright());
}

Routine AtmoXfade::FadeDark() {
    return fade(FadeState::FadeDark, {skyDark, lightDark, fogDark, minLightIntensity, maxFog});
}

Routine AtmoXfade::FadeBright() {
    return fade(FadeState::FadeBright, {skyBright, lightBright, fogBright, maxLightIntensity, minFog});
}

Routine AtmoXfade::fade(FadeState direction, Targets targets) {
    double t = 0.00001;  // double: 4,800 small steps must add up to 1 without drift
    for (;;) {
        const bool goOn = direction == FadeState::FadeDark ? curIntensity > minLightIntensity
                                                           : curIntensity < maxLightIntensity;
        if (fadeState != direction || !goOn) co_return;
        fadeStep(targets, static_cast<float>(t));
        co_await nextFrame();
        // With the default 80 seconds at 60 frames per second, t grows by 1/4800 a frame. Each
        // step blends from the value already reached, so the effect compounds: after 100 frames t
        // is only about 0.02, yet colours have covered roughly 65% of the way.
        t += static_cast<double>(engine().time().deltaTime) / fadeTime;
    }
}

void AtmoXfade::fadeStep(const Targets& targets, float t) {
    if (Material* sky = skyMat.get(engine()))
        sky->setColor(kTint, blend(sky->getColor(kTint), targets.sky, t));
    if (Light* light = dirLight.get()) {
        light->color = blend(light->color, targets.light, t);
        // Read before the light is eased, so the loop in fade() sees the light's progress one step
        // late.
        curIntensity = light->intensity;
        light->intensity = smoothStep(curIntensity, targets.intensity, t);
    }
    if (useRenderFog) {
        if (RenderSettings* rs = RenderSettings::current(engine())) {
            rs->fogColor = blend(rs->fogColor, targets.fog, t);
            rs->fogDensity = smoothStep(rs->fogDensity, targets.fogDensity, t);
        }
    }
}

}  // namespace vel
