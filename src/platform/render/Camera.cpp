/*
 * Finds the main camera, converts world points to viewport, screen and GUI positions, and builds
 * the matrices for drawing. The conversions are chained: GUI positions come from screen positions,
 * which scale viewport fractions by the pixel rectangle. They work out the projection themselves
 * instead of using the matrices, so a change to the projection has to be made in both places.
 */
#include "platform/render/Camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"

namespace vel {

template <>
struct EnumNames<CameraClearFlags> {
    static constexpr std::pair<CameraClearFlags, const char*> list[] = {
        {CameraClearFlags::Skybox, "Skybox"},
        {CameraClearFlags::SolidColor, "SolidColor"},
        {CameraClearFlags::DepthOnly, "DepthOnly"},
    };
};

VEL_REFLECT(Camera) {
    r.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("clearFlags", &Camera::clearFlags)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("viewport", &Camera::viewport)
        .field("depth", &Camera::depth);
}

Camera* Camera::main(Engine& engine) {
    // Searches afresh at each call, so switching a camera or its object off takes effect at once;
    // the order of the tagged objects decides between several candidates.
    for (Object* o : engine.findAllWithTag("MainCamera"))
        if (o->activeInHierarchy())
            for (Camera* c : o->getComponents<Camera>())
                if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

Rect Camera::pixelRect(glm::vec2 screen) const {
    return {viewport.x * screen.x, viewport.y * screen.y, viewport.z * screen.x, viewport.w * screen.y};
}

glm::vec3 Camera::worldToViewportPoint(glm::vec3 world, float aspect) const {
    const Transform& t = transform();
    // The conjugate undoes a unit rotation and leaves the point in the camera's axes, z ahead. The
    // object's scale plays no part.
    const glm::vec3 local = glm::conjugate(t.rotation()) * (world - t.position());
    const float depthAhead = local.z;
    float halfHeight = orthographicSize;
    float scale = 1.0f;
    if (!orthographic) {
        halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f);
        // A point level with the camera gets scale 0 and lands in the middle instead of dividing
        // by zero. Behind the camera the negative scale mirrors the point, so callers must check z
        // before using x and y.
        scale = depthAhead != 0.0f ? 1.0f / depthAhead : 0.0f;
    }
    const float halfWidth = halfHeight * aspect;
    // With a 90 degree field of view and aspect 1, the local point (5, 0, 10) gives ndcX = 0.5 and
    // a viewport x of 0.75.
    const float ndcX = local.x * scale / halfWidth;
    const float ndcY = local.y * scale / halfHeight;
    return {(ndcX + 1.0f) * 0.5f, (ndcY + 1.0f) * 0.5f, depthAhead};
}

glm::vec3 Camera::worldToScreenPoint(glm::vec3 world, glm::vec2 screen) const {
    const Rect r = pixelRect(screen);
    const float aspect = r.height > 0.0f ? r.width / r.height : 1.0f;
    const glm::vec3 v = worldToViewportPoint(world, aspect);
    // On a screen 1000 pixels high, a viewport covering the top 250 has its lower edge at 750.
    const float bottom = screen.y - r.yMax();  // the viewport's lower edge, counted from the bottom
    return {r.x + v.x * r.width, bottom + v.y * r.height, v.z};
}

glm::vec3 Camera::worldToGuiPoint(glm::vec3 world, glm::vec2 screen) const {
    glm::vec3 p = worldToScreenPoint(world, screen);
    p.y = screen.y - p.y;
    return p;
}

glm::mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    // Our cameras look along +Z; OpenGL's eye looks along -Z, hence the mirrored Z.
    const glm::mat4 rotation = glm::mat4_cast(glm::conjugate(t.rotation()));
    // Read from right to left: the point is moved first, then turned, and mirrored last.
    const glm::mat4 worldToCamera = rotation * glm::translate(glm::mat4(1.0f), -t.position());
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * worldToCamera;
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
    if (orthographic) {
        const float h = orthographicSize, w = orthographicSize * aspect;
        return glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspective(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

}  // namespace vel
