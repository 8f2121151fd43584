/*
 * Converts between the ground plane and window pixels. The static of() fills a view from a map's
 * rectangle, camera or default corner plus its target's position; toScreen and toWorld then work
 * from those fields alone and undo each other.
 */
#include "platform/sdl/MinimapView.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/minimap/MiniMap.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"

namespace vel::ui {

namespace {
constexpr float kDegrees = 57.2957795f;
}

// Projects the offset from the centre onto the map's right and up axes. With heading 90, up is (1,
// 0), so a point 10 units east lands 10 * k pixels above the centre.
glm::vec2 MinimapView::toScreen(glm::vec3 world) const {
    const float a = headingDegrees / kDegrees;
    const glm::vec2 d{world.x - centre.x, world.z - centre.y};
    const glm::vec2 right{std::cos(a), -std::sin(a)}, up{std::sin(a), std::cos(a)};  // as world x, z
    const float k = pixelsPerUnit();
    return glm::vec2(area.center()) +
           glm::vec2(d.x * right.x + d.y * right.y, -(d.x * up.x + d.y * up.y)) * k;
}

glm::vec2 MinimapView::toWorld(glm::vec2 screen) const {
    const float k = pixelsPerUnit();
    // A scale of zero can't be inverted, so the answer falls back to the centre.
    if (k <= 0.0f) return centre;
    const float a = headingDegrees / kDegrees;
    const glm::vec2 m = (screen - area.center()) / k;  // m.x along right, -m.y along up
    const glm::vec2 right{std::cos(a), -std::sin(a)}, up{std::sin(a), std::cos(a)};
    return centre + right * m.x + up * -m.y;
}

float MinimapView::headingOf(glm::vec3 forward) {
    // Looking straight up or down has no heading; north stands in.
    if (forward.x == 0.0f && forward.z == 0.0f) return 0.0f;
    return std::atan2(forward.x, forward.z) * kDegrees;
}

MinimapView MinimapView::of(const MiniMap& map, glm::vec2 screen) {
    MinimapView v;
    v.unitsAcross = map.viewSize;
    if (const UiRect* rect = map.getComponent<UiRect>()) {
        v.area = rect->screenRect(screen);
    } else if (const Camera* cam = map.getComponent<Camera>()) {
        v.area = cam->pixelRect(screen);
    } else {
        // The default square scales with the canvas, like the rest of the UI.
        const float s = Canvas().scaleFactor(screen);
        const float side = kDefaultSide * s, margin = kDefaultMargin * s;
        v.area = {screen.x - margin - side, margin, side, side};
    }
    if (const Object* target = map.target.get()) {
        const glm::vec3 p = target->transform().position();
        v.centre = {p.x, p.z};
        if (map.rotateWithTarget) v.headingDegrees = headingOf(target->transform().forward());
    }
    return v;
}

}  // namespace vel::ui
