/*
 * Adds the upper-body bone as a mixing transform to the animation state of each listed clip, in
 * list order, stopping at the first entry it cannot use.
 */
#include "player/UpperBodyAnimationMixC.h"

#include "combat/StatusC.h"
#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"
#include "platform/animation/Animation.h"

namespace vel {

VEL_REFLECT(UpperBodyAnimationMixC) {
    r.field("mainModel", &UpperBodyAnimationMixC::mainModel)
        .field("upperBody", &UpperBodyAnimationMixC::upperBody)
        .field("animationFile", &UpperBodyAnimationMixC::animationFile);
}

void UpperBodyAnimationMixC::onStart() {
    // The fallback is written into the field itself, so mainModel names the status's model from
    // then on.
    if (!mainModel)
        if (auto* status = getComponent<StatusC>()) mainModel = status->mainModel;
    Object* model = mainModel.get();
    Object* bone = upperBody.get();
    if (!model || !bone) return;
    auto* animation = model->getComponent<Animation>();
    if (!animation) return;
    for (const AnimationClip& clip : animationFile) {
        // An empty entry ends the list, and clips after it are not restricted.
        if (clip.empty()) break;
        AnimationState* state = animation->state(clip.name);
        if (!state) return;  // a clip the model lacks: set-up error, the rest stay whole-body
        state->addMixingTransform(bone->transform());
    }
}

}  // namespace vel
