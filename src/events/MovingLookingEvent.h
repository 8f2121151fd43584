#pragma once
// Moves its object towards a destination and turns it towards something to look at, in the
// physics step. Move and look steps of a scripted event add it to their target and set it up; on
// arrival it tells the waiting step once (stopSending), then keeps following unless stopWhenReach.
#include <glm/vec3.hpp>
#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace vel {

class EventSetting;

class MovingLookingEvent : public Component {
    VEL_COMPONENT(MovingLookingEvent)
  public:
    glm::vec3 destinationPosition{0.0f};
    Handle<Object> destinationObject;
    float moveSpeed = 5.0f;
    glm::vec3 lookToRotation{0.0f};
    Handle<Object> lookAtObject;
    float lookSpeed = 5.0f;
    bool onMoving = false;
    bool onLooking = false;
    bool useCharacterController = false;
    bool lockYAngle = false;
    float reachDistance = 0.1f;
    std::string sendMsgWhenReact;
    bool stopWhenReach = false;
    bool stopSending = false;
    Handle<EventSetting> source;

    // One character-mover move towards `target`, or arrival when within reachDistance.
    void MoveTowardsTarget(glm::vec3 target);

    void onFixedUpdate() override;

  private:
    void arrive();
};

}  // namespace vel
