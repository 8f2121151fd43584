#pragma once
// An attack that sticks to its shooter: on its first activation it becomes a child of the
// carrier's shooter, moved onto the shooter's z, and follows it for `duration` seconds. A "Wall"
// ends it unless it penetrates; as a child it also ends with its shooter.
//  - Needs a damage carrier on its object, armed (shooter set) before it first becomes active.
#include <glm/vec3.hpp>

#include "platform/Component.h"
#include "platform/scene/Template.h"

namespace vel {

class BulletSetParentC : public Component {
    VEL_COMPONENT(BulletSetParentC)
  public:
    float duration = 1.0f;
    bool penetrate = false;  // walls change nothing
    bool setRotation = false;
    glm::vec3 rotationSetTo{0.0f};  // world Euler angles, used with setRotation

    void onStart() override;
    void onTriggerEnter(Collider& other) override;

  private:
    TemplateRef hitEffect;  // taken from the carrier
};

}  // namespace vel
