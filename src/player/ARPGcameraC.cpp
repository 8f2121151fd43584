/*
 * Orbits a target by adding pointer movement to a yaw (x) and a pitch (y) and rebuilding the
 * camera's rotation and position from them in the late update. The steps build on each other:
 * angles and distance first, then the view, the target's heading, the spot behind the target, the
 * wall test and last the shake. A shake is a routine that only holds a flag and an amplitude for
 * its duration; the late update draws a random offset from them.
 */
#include "player/ARPGcameraC.h"

#include <algorithm>
#include <cmath>

#include "combat/StatusC.h"
#include "events/GlobalConditionC.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/ReflectionBuilder.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace vel {

VEL_REFLECT(ARPGcameraC) {
    r.field("target", &ARPGcameraC::target)
        .field("targetHeight", &ARPGcameraC::targetHeight)
        .field("targetSide", &ARPGcameraC::targetSide)
        .field("distance", &ARPGcameraC::distance)
        .field("maxDistance", &ARPGcameraC::maxDistance)
        .field("minDistance", &ARPGcameraC::minDistance)
        .field("xSpeed", &ARPGcameraC::xSpeed)
        .field("ySpeed", &ARPGcameraC::ySpeed)
        .field("yMinLimit", &ARPGcameraC::yMinLimit)
        .field("yMaxLimit", &ARPGcameraC::yMaxLimit)
        .field("zoomRate", &ARPGcameraC::zoomRate)
        .field("aimAngle", &ARPGcameraC::aimAngle)
        .field("lockOn", &ARPGcameraC::lockOn);
}

void ARPGcameraC::onCreate() {
    Engine& e = engine();
    // The camera belongs to its scene: the menus have their own camera and listener.
    if (!target) target = e.findWithTag("Player");
    const glm::vec3 angles = transform().eulerAngles();
    // The orbit starts from the camera's present rotation; x holds the angle about the y axis, and
    // y the one about the x axis.
    x = angles.y;
    y = angles.x;
    if (auto* body = getComponent<Rigidbody>()) body->setFreezeRotation(true);
    e.input().setPointerLocked(true);
    e.input().setPointerVisible(false);
}

// Clears the shake state, because a flag left set would make Shake() ignore every new request.
void ARPGcameraC::onEnable() {
    shakingv = 0.0f;
    shakeValue = 0.0f;
    onShaking = false;
}

// With limits -10 and 70, 370 wraps to 10, while 300 is not wrapped and clamps to 70.
float ARPGcameraC::ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return std::clamp(angle, min, max);
}

void ARPGcameraC::Shake(float val, float dur) {
    if (onShaking) return;
    shakingv = val;
    startRoutine(Shaking(dur));
}

Routine ARPGcameraC::Shaking(float dur) {
    onShaking = true;
    co_await wait(dur);
    shakingv = 0.0f;
    shakeValue = 0.0f;
    onShaking = false;
}

float ARPGcameraC::shakeOffset() {
    // Sorting the bounds lets a negative amplitude work too. An amplitude of 0.5 gives offsets
    // between -0.1 and 0.1.
    const float a = std::min(-shakingv, shakingv), b = std::max(-shakingv, shakingv);
    return Random::of(engine()).range(a, b) * kShakeFactor;
}

void ARPGcameraC::onLateUpdate() {
    Engine& e = engine();
    Transform& cam = transform();
    if (onShaking && GlobalConditionC::freezeCam) {
        shakeValue = shakeOffset();
        cam.setPosition(cam.position() + glm::vec3(0.0f, shakeValue, 0.0f));
    }
    Object* followed = target.get();
    if (!followed || GlobalConditionC::freezeCam || e.time().timeScale == 0.0f) return;

    const Input& input = e.input();
    x += input.deviceAxis("Mouse X") * xSpeed * kAxisFactor;
    y -= input.deviceAxis("Mouse Y") * ySpeed * kAxisFactor;
    // Zoom grows with the present distance: an axis value of 0.1, a 0.02 s frame, rate 80 and
    // distance 4 take off 0.64.
    distance -= input.deviceAxis("Mouse ScrollWheel") * e.time().deltaTime * zoomRate * std::abs(distance);
    distance = std::clamp(distance, minDistance, maxDistance);
    y = ClampAngle(y, yMinLimit, yMaxLimit);

    const glm::quat view = Transform::fromEuler({y, x, 0.0f});
    cam.setRotation(view);
    aim = Transform::fromEuler({y - aimAngle, x, 0.0f});

    // Moving on the device's own keys (or being locked on) turns the target to the camera's heading.
    const bool steering = input.deviceAxis("Horizontal") != 0.0f || input.deviceAxis("Vertical") != 0.0f;
    // Only the yaw is passed on, so the target stays upright. A target without a StatusC is not
    // turned.
    if ((steering || lockOn) && followed->getComponent<StatusC>() && !GlobalConditionC::freezeAll &&
        !GlobalConditionC::freezePlayer)
        followed->transform().setRotation(Transform::fromEuler({0.0f, x, 0.0f}));

    const glm::vec3 targetAt = followed->transform().position();
    // With the default side and height, distance 4, zero yaw and pitch and the target at the
    // origin, this gives (0.6, 1.2, -4).
    glm::vec3 placed =
        targetAt - view * glm::vec3(targetSide, 0.0f, 1.0f) * distance + glm::vec3(0.0f, targetHeight, 0.0f);
    const glm::vec3 lookFrom = targetAt + glm::vec3(-targetSide, targetHeight, 0.0f);
    if (PhysicsWorld::of(e).linecast(lookFrom, placed, hit) && hit.object && hit.object->compareTag("Wall"))
        placed = hit.point + hit.normal * kWallOffset;
    cam.setPosition(placed);

    // The position was just rebuilt, so offsets do not add up from frame to frame here.
    if (onShaking) {
        shakeValue = shakeOffset();
        cam.setPosition(cam.position() + glm::vec3(0.0f, shakeValue, 0.0f));
    }
}

}  // namespace vel
