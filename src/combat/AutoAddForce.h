#pragma once
// Gives a rigid body one push when its object first becomes active: `direction`, turned by the
// object's rotation, times `force`, acting during the next physics step. The body is the object's
// own unless `target` names another; with neither nothing happens.
#include <glm/vec3.hpp>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace vel {

class Rigidbody;

class AutoAddForce : public Component {
    VEL_COMPONENT(AutoAddForce)
  public:
    float force = 3500.0f;
    Handle<Rigidbody> target;
    glm::vec3 direction{0, 0, -1};  // in the object's own axes

    void onStart() override;
};

}  // namespace vel
