#pragma once
// Shakes the main camera once, when it first becomes active (an explosion, a heavy landing).
#include "platform/Component.h"

namespace vel {

class ShakeCameraC : public Component {
    VEL_COMPONENT(ShakeCameraC)
  public:
    float shakeValue = 0.3f;
    float shakeDuration = 0.3f;  // seconds

    void onStart() override;
};

}  // namespace vel
