#pragma once
// How the corner minimap maps the world: a square of the ground around the followed target, seen
// from above, `unitsAcross` world units from the map's top edge to its bottom. North (+Z) is up,
// or, for a map that turns with its target, the target's heading is up. Plain math, no drawing.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/gui/Rect.h"

namespace vel {

class MiniMap;

namespace ui {

struct MinimapView {
    static constexpr float kDefaultSide = 220.0f;  // reference pixels, for a minimap without a UI rectangle
    static constexpr float kDefaultMargin = 20.0f;

    Rect area;               // window pixels
    glm::vec2 centre{0.0f};  // world x, z at the middle of the map
    float unitsAcross = 60.0f;
    float headingDegrees = 0.0f;  // the world direction shown as up, clockwise from +Z seen from above

    // A world point on the map, window pixels (anywhere, also outside the area).
    glm::vec2 toScreen(glm::vec3 world) const;
    // The world x, z under a window point.
    glm::vec2 toWorld(glm::vec2 screen) const;
    float pixelsPerUnit() const { return unitsAcross > 0.0f ? area.height / unitsAcross : 0.0f; }

    // Clockwise degrees from +Z of a direction seen from above (a transform's forward).
    static float headingOf(glm::vec3 forward);

    // The view of `map` in a window of `screenSize`: its UI rectangle if it has one, else its
    // camera's viewport, else the top right corner.
    static MinimapView of(const MiniMap& map, glm::vec2 screenSize);
};

}  // namespace ui
}  // namespace vel
