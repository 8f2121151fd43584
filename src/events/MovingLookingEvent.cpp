/*
 * Turns and moves an object a little on each physics step, and reports when it gets within reach
 * of its destination. Turning comes first and does not depend on moving; the move then either sets
 * the position directly or goes through a CharacterMover. Both ways end in arrive, which sends the
 * optional message and lets the source step continue its event.
 */
#include "events/MovingLookingEvent.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "events/EventSetting.h"
#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"
#include "platform/physics/CharacterMover.h"

namespace vel {

VEL_REFLECT(MovingLookingEvent) {
    r.field("destinationPosition", &MovingLookingEvent::destinationPosition)
        .field("destinationObject", &MovingLookingEvent::destinationObject)
        .field("moveSpeed", &MovingLookingEvent::moveSpeed)
        .field("lookToRotation", &MovingLookingEvent::lookToRotation)
        .field("lookAtObject", &MovingLookingEvent::lookAtObject)
        .field("lookSpeed", &MovingLookingEvent::lookSpeed)
        .field("onMoving", &MovingLookingEvent::onMoving)
        .field("onLooking", &MovingLookingEvent::onLooking)
        .field("useCharacterController", &MovingLookingEvent::useCharacterController)
        .field("lockYAngle", &MovingLookingEvent::lockYAngle)
        .field("reachDistance", &MovingLookingEvent::reachDistance)
        .field("sendMsgWhenReact", &MovingLookingEvent::sendMsgWhenReact)
        .field("stopWhenReach", &MovingLookingEvent::stopWhenReach)
        .field("stopSending", &MovingLookingEvent::stopSending);
}

void MovingLookingEvent::onFixedUpdate() {
    const float dt = engine().time().deltaTime;
    if (onLooking && lookAtObject) {
        glm::vec3 dir = lookAtObject->transform().position() - transform().position();
        // Dropping the height difference keeps the turn level.
        if (lockYAngle) dir.y = 0.0f;
        // A zero direction cannot be normalized, so the rotation is left alone when both objects
        // share a spot.
        if (glm::length(dir) > 0.0f) {
            const glm::quat facing = glm::quatLookAtLH(glm::normalize(dir), glm::vec3(0, 1, 0));
            // Turns by a share of the remaining angle: lookSpeed 5 and a 0.02 second step give a
            // tenth each time, so the turn slows as it nears its goal.
            transform().setRotation(
                glm::slerp(transform().rotation(), facing, glm::clamp(dt * lookSpeed, 0.0f, 1.0f)));
        }
    }
    if (!onMoving) return;
    if (!useCharacterController) {
        // Read again each step, so a moving object is followed; this overwrites any position set
        // by hand.
        if (destinationObject) destinationPosition = destinationObject->transform().position();
        const glm::vec3 here = transform().position();
        const float d = glm::distance(here, destinationPosition);
        if (d >= reachDistance) {
            const float step = moveSpeed * dt;
            // Lands exactly on the destination when the step would pass it: with a step of 0.2, a
            // distance of 0.15 snaps there and a distance of 1 moves by 0.2.
            transform().setPosition(d <= step ? destinationPosition
                                              : here + (destinationPosition - here) / d * step);
        }
        // Uses the distance from before the move, so coming into range is normally reported on the
        // following step.
        if (d <= reachDistance) arrive();
        return;
    }
    if (destinationObject) destinationPosition = destinationObject->transform().position();
    MoveTowardsTarget(destinationPosition);
}

void MovingLookingEvent::MoveTowardsTarget(glm::vec3 target) {
    const glm::vec3 v = target - transform().position();
    if (glm::length(v) > reachDistance) {
        // Without a mover there is nothing to move through; the set-up needs one.
        if (auto* mover = getComponent<CharacterMover>())
            mover->move(glm::normalize(v) * moveSpeed * engine().time().deltaTime);
        return;
    }
    arrive();
}

void MovingLookingEvent::arrive() {
    // Cleared before the message and NextEvent, so flags that either of them sets here for a new
    // movement are not wiped afterwards.
    if (stopWhenReach) onMoving = onLooking = false;
    if (!sendMsgWhenReact.empty()) object().sendMessage(sendMsgWhenReact);
    if (EventSetting* s = source.get(); s && !stopSending) {
        stopSending = true;
        s->NextEvent();
    }
}

}  // namespace vel
