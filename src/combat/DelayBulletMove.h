#pragma once
// A projectile that hovers where it appeared for `delay` seconds, then flies straight ahead like
// BulletShotC for `duration` seconds. A "Wall" stops it in either state; its carrier already
// strikes while it hovers.
//  - Needs a damage carrier and a rigid body on its object (the body is made kinematic).
#include <glm/vec3.hpp>
#include <string>

#include "platform/Component.h"
#include "platform/scene/Template.h"

namespace vel {

class DelayBulletMove : public Component {
    VEL_COMPONENT(DelayBulletMove)
  public:
    float delay = 1.0f;
    float speed = 20.0f;
    glm::vec3 relativeDirection{0, 0, 1};
    float duration = 1.0f;
    std::string shooterTag = "Player";  // the carrier decides the side; kept for the templates
    TemplateRef hitEffect;              // taken from the carrier

    bool isMoving() const { return moving; }

    void onStart() override;
    void onUpdate() override;
    void onTriggerEnter(Collider& other) override;

  private:
    Routine DelayTime();

    bool moving = false;
};

}  // namespace vel
