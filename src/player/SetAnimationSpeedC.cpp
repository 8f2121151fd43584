#include "player/SetAnimationSpeedC.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ReflectionBuilder.h"
#include "platform/animation/Animation.h"

namespace vel {

VEL_REFLECT(SetAnimationSpeedC) {
    r.field("model", &SetAnimationSpeedC::model)
        .field("animations", &SetAnimationSpeedC::animations)
        .field("speed", &SetAnimationSpeedC::speed);
}

void SetAnimationSpeedC::onStart() {
    Object* m = model.get();
    if (!m) {
        Log::info("Please assign the model");
        return;
    }
    auto* animation = m->getComponent<Animation>();
    if (!animation) return;
    // An empty entry or a clip the model lacks is a set-up error: the clips after it keep their speed.
    for (const AnimationClip& clip : animations) {
        AnimationState* state = animation->state(clip.name);
        if (!state) return;
        state->speed = speed;
    }
}

}  // namespace vel
