/*
 * Lists the clip settings that reflection can reach by name, such as the name, length and wrapMode
 * keys of a scene's clip entries.
 */
#include "platform/animation/AnimationClip.h"

#include "platform/ReflectionBuilder.h"

namespace vel {

void AnimationClip::reflect(RecordBuilder<AnimationClip>& b) {
    b.field("name", &AnimationClip::name)
        .field("length", &AnimationClip::length)
        .field("wrapMode", &AnimationClip::wrapMode)
        .field("speed", &AnimationClip::speed)
        .field("layer", &AnimationClip::layer)
        .field("mixingTransforms", &AnimationClip::mixingTransforms);
}

}  // namespace vel
