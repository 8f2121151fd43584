#pragma once
// What one view can see: its six clip planes, pointing inward, and where it looks from.
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace vel {

struct ViewVolume {
    glm::vec4 planes[6];
    static ViewVolume of(const glm::mat4& viewProjection);
    bool touches(glm::vec3 centre, float radius) const;
    // Whether any of the box [lo, hi] may be inside.
    bool touchesBox(glm::vec3 lo, glm::vec3 hi) const;
};

}  // namespace vel
