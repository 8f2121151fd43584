#pragma once
// The on-screen joystick's reading: where the thumb is relative to the stick's centre, as the two
// virtual axes the game reads ("Horizontal" right positive, "Vertical" up positive).
//  - Within the dead zone (a fraction of the radius, measured radially) both axes are exactly 0,
//    so a resting thumb never creeps the animal forward and the idle clip plays.
//  - Beyond it the reading grows from 0 at the zone's edge to 1 at the rim, and stays 1 outside.
#include <glm/vec2.hpp>

namespace vel::ui {

struct TouchJoystick {
    static constexpr float kDeadZone = 0.15f;

    glm::vec2 centre{0.0f};
    float radius = 1.0f;  // thumb travel in pixels
    float deadZone = kDeadZone;

    // Axes for a thumb at `point` (window pixels, y downward).
    glm::vec2 axes(glm::vec2 point) const;
    // Where to draw the knob for a thumb at `point`: held within the rim.
    glm::vec2 knob(glm::vec2 point) const;
};

}  // namespace vel::ui
