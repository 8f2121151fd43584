#pragma once
// Glides an on-screen picture towards a position and resizes it towards a size, at steady speeds
// in reference pixels per second of game time, stopping exactly on the target.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/Component.h"

namespace vel {

class MoveImage : public Component {
    VEL_COMPONENT(MoveImage)
  public:
    bool onMoving = false;
    bool onScaling = false;
    glm::vec3 destinationPosition{0.0f};  // the anchored position to reach; z has no effect
    glm::vec2 size{100.0f, 100.0f};
    float speed = 5.0f;
    float scalingSpeed = 5.0f;

    void onUpdate() override;
};

}  // namespace vel
