#pragma once
// Restricts some clips of a model to its upper body (a bone and everything below it), once, when
// it first becomes active, so that they play over the clips that move the rest of the body.
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/animation/AnimationClip.h"

namespace vel {

class UpperBodyAnimationMixC : public Component {
    VEL_COMPONENT(UpperBodyAnimationMixC)
  public:
    Handle<Object> mainModel;  // carries the Animation; empty: the character status's mainModel
    Handle<Object> upperBody;  // the bone the clips are limited to
    std::vector<AnimationClip> animationFile{AnimationClip{}};

    void onStart() override;
};

}  // namespace vel
