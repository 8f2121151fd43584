#pragma once
// A projectile that flies straight ahead from the moment it appears, `Speed` units a second along
// its own `relativeDirection`, and is gone after `duration` seconds or at the first "Wall".
//  - Needs a damage carrier and a rigid body on its object (the body is made kinematic).
//  - Everything that is not a wall is left to the carrier; targets it ignores are flown through.
#include <glm/vec3.hpp>
#include <string>

#include "platform/Component.h"
#include "platform/scene/Template.h"

namespace vel {

class BulletShotC : public Component {
    VEL_COMPONENT(BulletShotC)
  public:
    float Speed = 20.0f;
    glm::vec3 relativeDirection{0, 0, 1};
    float duration = 1.0f;
    std::string shooterTag = "Player";  // the carrier decides the side; kept for the templates
    TemplateRef hitEffect;              // taken from the carrier

    void onStart() override;
    void onUpdate() override;
    void onTriggerEnter(Collider& other) override;
};

}  // namespace vel
