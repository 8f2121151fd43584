#pragma once
// Spins its object forever: (rotateX, rotateY, rotateZ) degrees a second about its own axes.
#include "platform/Component.h"

namespace vel {

class RotateObjectC : public Component {
    VEL_COMPONENT(RotateObjectC)
  public:
    float rotateX = 0.0f;
    float rotateY = 5.0f;
    float rotateZ = 0.0f;

    void onUpdate() override;
};

}  // namespace vel
