/*
 * Turns a thumb position into dead-zoned axes and a knob position kept within the rim.
 */
#include "platform/sdl/TouchJoystick.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace vel::ui {

glm::vec2 TouchJoystick::axes(glm::vec2 point) const {
    if (radius <= 0.0f) return glm::vec2(0.0f);
    const glm::vec2 offset = (point - centre) / radius;
    const float length = glm::length(offset);
    // The cap of 0.95 keeps the divisor 1 - zone above zero.
    const float zone = std::clamp(deadZone, 0.0f, 0.95f);
    if (length <= zone) return glm::vec2(0.0f);
    // With zone 0.15, a thumb at 0.575 of the radius reads 0.425 / 0.85 = 0.5.
    const float strength = std::min((length - zone) / (1.0f - zone), 1.0f);
    const glm::vec2 dir = offset / length;
    return {dir.x * strength, -dir.y * strength};
}

glm::vec2 TouchJoystick::knob(glm::vec2 point) const {
    const glm::vec2 offset = point - centre;
    const float length = glm::length(offset);
    return length > radius && length > 0.0f ? centre + offset * (radius / length) : point;
}

}  // namespace vel::ui
