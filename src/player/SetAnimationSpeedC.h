#pragma once
// Sets the playback speed of some clips of a model once, when it first becomes active.
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/animation/AnimationClip.h"

namespace vel {

class SetAnimationSpeedC : public Component {
    VEL_COMPONENT(SetAnimationSpeedC)
  public:
    Handle<Object> model;  // carries the Animation
    std::vector<AnimationClip> animations{AnimationClip{}};
    float speed = 1.5f;

    void onStart() override;
};

}  // namespace vel
