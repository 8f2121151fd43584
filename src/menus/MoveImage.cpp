/*
 * Moves the rectangle's position and size one step nearer their targets each frame, both through
 * one helper whose step is speed times frame time.
 */
#include "menus/MoveImage.h"

#include <glm/geometric.hpp>

#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"
#include "platform/ui/UiRect.h"

namespace vel {

VEL_REFLECT(MoveImage) {
    r.field("onMoving", &MoveImage::onMoving)
        .field("onScaling", &MoveImage::onScaling)
        .field("destinationPosition", &MoveImage::destinationPosition)
        .field("size", &MoveImage::size)
        .field("speed", &MoveImage::speed)
        .field("scalingSpeed", &MoveImage::scalingSpeed);
}

namespace {
// At most `step` along the straight line from `from` to `to`, never past it.
template <class V>
V moveTowards(V from, V to, float step) {
    const V d = to - from;
    const float distance = glm::length(d);
    // A target within reach is returned as it is, which stops overshoot and avoids dividing by a
    // zero distance. At speed 5 and 0.1 s the step is 0.5: a gap of 0.3 closes, a gap of 2 shrinks
    // to 1.5.
    if (distance <= step || distance == 0.0f) return to;
    return from + d / distance * step;
}
}  // namespace

void MoveImage::onUpdate() {
    UiRect* picture = getComponent<UiRect>();
    if (!picture) return;
    const float dt = engine().time().deltaTime;
    if (onMoving) {
        const glm::vec3 p =
            moveTowards(glm::vec3(picture->anchoredPosition, 0.0f), destinationPosition, speed * dt);
        picture->anchoredPosition = {p.x, p.y};
    }
    if (onScaling) picture->sizeDelta = moveTowards(picture->sizeDelta, size, scalingSpeed * dt);
}

}  // namespace vel
