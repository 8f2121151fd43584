#pragma once
// Removes its object `duration` seconds after it first becomes active (effects, short attacks).
#include "platform/Component.h"

namespace vel {

class DestroyObjectC : public Component {
    VEL_COMPONENT(DestroyObjectC)
  public:
    float duration = 1.5f;

    void onStart() override;
};

}  // namespace vel
