#pragma once
// Sets the object's world Euler angles to `rotationSet` when it first becomes active, whatever
// rotation it was spawned with.
#include <glm/vec3.hpp>

#include "platform/Component.h"

namespace vel {

class AutoSetRotation : public Component {
    VEL_COMPONENT(AutoSetRotation)
  public:
    glm::vec3 rotationSet{0.0f};  // degrees

    void onStart() override;
};

}  // namespace vel
