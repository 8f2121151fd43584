#pragma once
// The third-person camera of the gameplay scenes, on the object tagged "MainCamera". After all
// frame steps it orbits its target: yaw and pitch from the pointer's device axes, distance from
// the scroll axis, pulled in front of anything tagged "Wall" between the target and itself.
//  - It reads the device axes ("Mouse X", "Mouse Y", "Mouse ScrollWheel", "Horizontal",
//    "Vertical"), never the on-screen joystick's virtual axes.
//  - While the event state's freezeCam is set it holds still (a running shake then adds up);
//    while the game is paused (time scale 0) it holds still entirely.
//  - Its object survives scene loads; a newer camera retires an older kept one, so a scene never
//    ends up with two.
#include <glm/gtc/quaternion.hpp>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/physics/RaycastHit.h"

namespace vel {

class ARPGcameraC : public Component {
    VEL_COMPONENT(ARPGcameraC)
  public:
    static constexpr float kAxisFactor = 0.02f;  // fixed, not the frame time
    static constexpr float kShakeFactor = 0.2f;
    static constexpr float kWallOffset = 0.1f;  // how far in front of a wall the camera stays

    Handle<Object> target;
    float targetHeight = 1.2f;
    float targetSide = -0.15f;  // sideways offset as a fraction of distance
    float distance = 4.0f;
    float maxDistance = 6.0f;
    float minDistance = 1.0f;
    float xSpeed = 250.0f;
    float ySpeed = 120.0f;
    float yMinLimit = -10.0f;
    float yMaxLimit = 70.0f;
    float zoomRate = 80.0f;
    glm::quat aim{1.0f, 0.0f, 0.0f, 0.0f};  // the view raised by aimAngle, for aimed attacks
    float aimAngle = 8.0f;
    float shakeValue = 0.0f;  // the vertical offset of this frame's shake
    bool onShaking = false;
    bool lockOn = false;  // keep the target turned to the camera's heading without input

    void SetNewTarget(Object* p) { target = p; }
    // Starts a vertical shake of amplitude `val` for `dur` seconds, unless one is running.
    void Shake(float val, float dur);
    // Into -360..360 by one turn at most, then clamped to [min, max]. Not normalised to -180..180.
    static float ClampAngle(float angle, float min, float max);

    float yaw() const { return x; }
    float pitch() const { return y; }
    float shakeAmplitude() const { return shakingv; }

    void onCreate() override;
    void onEnable() override;
    void onLateUpdate() override;

  private:
    Routine Shaking(float dur);
    float shakeOffset();

    float x = 20.0f;
    float y = 0.0f;
    RaycastHit hit;
    float shakingv = 0.0f;
};

}  // namespace vel
