#pragma once
// Shuttles its object back and forth along one line: (moveX, moveY, moveZ) units a second along
// its own axes, turning round after each leg of about `duration` seconds.
#include "platform/Component.h"

namespace vel {

class UpDownObjectC : public Component {
    VEL_COMPONENT(UpDownObjectC)
  public:
    float moveX = 0.0f;
    float moveY = 5.0f;
    float moveZ = 0.0f;
    float duration = 1.0f;  // seconds per leg

    void onUpdate() override;

  private:
    float wait = 0.0f;
};

}  // namespace vel
