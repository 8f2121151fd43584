#pragma once
// A view into the world. The main camera is the first enabled camera on an active object tagged
// "MainCamera"; other cameras (the minimap's) draw into their own part of the screen.
// Conventions: the camera looks along its object's forward (+Z), up is its +Y.
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/Component.h"
#include "platform/gui/Rect.h"

namespace vel {

enum class CameraClearFlags { Skybox, SolidColor, DepthOnly };

class Camera : public Component {
    VEL_COMPONENT(Camera)
  public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height in world units
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    // Part of the screen drawn into, as fractions: x, y (from the top left), width, height.
    glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};
    float depth = 0.0f;  // cameras draw in increasing depth; later ones on top

    static Camera* main(Engine& engine);

    // The viewport in pixels for a screen of `screenSize`, origin top left.
    Rect pixelRect(glm::vec2 screenSize) const;
    // A world point in screen pixels with the origin at the BOTTOM left (y upward), and z the
    // distance in front of the camera along its forward axis (z <= 0: behind, not visible).
    glm::vec3 worldToScreenPoint(glm::vec3 world, glm::vec2 screenSize) const;
    // The same point in GUI pixels: origin at the top left, y downward (ready for Gui calls).
    glm::vec3 worldToGuiPoint(glm::vec3 world, glm::vec2 screenSize) const;
    // Fractions of the viewport, (0, 0) bottom left to (1, 1) top right; z as above.
    glm::vec3 worldToViewportPoint(glm::vec3 world, float aspect) const;

    // For the renderer: world to view (OpenGL eye space, looking down -Z) and view to clip.
    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix(float aspect) const;
};

}  // namespace vel
